#include "framework/services/events/event_service.h"

#include <atomic>
#include <sstream>

#include <boost/lexical_cast.hpp>
#include <gmock/gmock.h>

#include "framework/services/events/event_connection.h"
#include "framework/services/events/event_factory.h"
#include "framework/services/events/state_handlers.h"
#include "platform/handlerimpl/asio_curl.h"
#include "tests/support/event_listener.h"
#include "tests/support/event_loop.h"
#include "tests/support/simulated_camera.h"
#include "tests/support/system_log.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using namespace brisq_utility;
using namespace camsim;
using namespace std::chrono_literals;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(EventTypes, AreReadByTheFragmentsOfAWord) {
  const std::pair<const char*, BrisqEventType> known[] = {
      {"DRY", Dry_Contact},          {"dry_motion_event", Dry_Contact}, {"motion_event", Motion_Event},
      {"FaceBlurEvent", Blur_Event}, {"FaceMeta", Face_MetaStream},     {"MotionMetaEvent", Motion_Event},
  };
  for (const auto& [word, type] : known) {
    EXPECT_EQ(boost::lexical_cast<BrisqEventType>(word), type) << word;
  }
  for (const char* word : {"", "eventmeta", "metadata", "motion", "BlurMeta"}) {
    EXPECT_THROW(boost::lexical_cast<BrisqEventType>(word), boost::bad_lexical_cast) << word;
  }
}

TEST(EventStreamId, ReadsBackItsOwnTextAndNoOther) {
  for (int type = Dry_Contact; type <= Face_MetaStream; ++type) {
    const SEventStreamId id(1, static_cast<BrisqEventType>(type), 12);
    EXPECT_TRUE(SEventStreamId::FromString(id.toString()) == id) << id;
    SEventStreamId read(0, No_Event, 0);
    std::istringstream(id.toString()) >> read;
    EXPECT_EQ(read, id);
  }
  EXPECT_EQ(SEventStreamId(0, Dry_Contact, 3).toString(), "0/Dry_Contact/3");
  EXPECT_EQ(SEventStreamId(0, No_Event, 3).toString(), "0//3");
  for (const char* text : {"1/Motion_Event", "1/Motion_Event/2/3", "x/Motion_Event/2", "1/speed/2"}) {
    EXPECT_FALSE(SEventStreamId::FromString(text).has_value()) << text;
  }
}

// A dry contact whose level is the text's first digit, and which throws on a text without one.
boost::shared_ptr<CBrisqEventHandler> Contact(const boost::shared_ptr<CEventLines>& lines, int index = 0,
                                              DCState activeState = DCState_Any) {
  const auto parse = [](CBrisqEventHandlerDc*, const std::string& text, DCState& state) {
    state = static_cast<DCState>(std::stoi(text.substr(0, 1)));
    return true;
  };
  auto handler =
      boost::make_shared<CBrisqEventHandlerDc>(index, SBrisqEventDcProperties{DCState_Unknown, activeState}, parse);
  handler->SetOutlet({.eventSink = [lines](GstEvent* event) {
    lines->Add(Describe(event));
    gst_event_unref(event);
  }});
  return handler;
}

void Feed(CBrisqEventHandler& handler, const std::string& levels) {
  for (const char level : levels) {
    if (handler.ParseEvent({level})) handler.OnState();
  }
}

TEST(DryContactHandler, ReportsEachChangeByTheLevelThatCountsAsActive) {
  const std::pair<DCState, std::vector<std::string>> cases[] = {
      {DCState_Any, {"active", "inactive", "inactive"}},
      {DCState_High, {"active", "inactive", "inactive", "inactive"}},
      {DCState_Low, {"inactive", "active", "inactive", "active"}},
  };
  for (const auto& [activeState, expected] : cases) {
    const auto lines = boost::make_shared<CEventLines>();
    Feed(*Contact(lines, 0, activeState), "22131");
    EXPECT_EQ(lines->Unread(), expected) << activeState;
  }
}

TEST(DryContactHandler, KeepsOnlyTheLatestEventsForTheRenewalOfAStreamThatHasEnded) {
  const auto old = Contact(boost::make_shared<CEventLines>());
  old->SendEOS();
  for (std::size_t i = 0; i < CBrisqEventHandler::kMaxMissedEvents; ++i) {
    Feed(*old, "12");
    old->SendPing();
  }

  const auto lines = boost::make_shared<CEventLines>();
  const auto renewed = Contact(lines);
  renewed->TakeOverFrom(*old);
  Feed(*renewed, "2");
  EXPECT_EQ(lines->Unread().size(), CBrisqEventHandler::kMaxMissedEvents);
  EXPECT_EQ(lines->Unread().back(), "active");
  EXPECT_EQ(lines->Pings(), 0);
}

// The framework's own connection, on a clock that a test can put forward.
class EventChannel : public testing::Test {
 protected:
  EventChannel() {
    CBrisqEventObjFactory::createC = [skipped = skipped](const auto& owner, const auto& options) {
      const auto clock = [skipped] { return std::chrono::steady_clock::now() + skipped->load(); };
      return boost::make_shared<CBrisqEventConnection>(owner, options, clock);
    };
    option.url = "http://operator:hidden@127.0.0.1:9/events";
    option.auth.setPort(server.Port());
    option.auth.setUserName("the:operator");
    option.auth.setPassword(kCameraPassword);
    option.PingInterval = 10;
    option.TimeoutConnect = option.TimeoutHeartbeat = kLongMs;
  }

  ~EventChannel() override {
    for (const int index : {0, 1}) {
      service->DelEventDc(option.url, index, nullptr);
    }
    CBrisqEventObjFactory::createC = &CBrisqEventConnection::Create;
    Settle();
  }

  // Waits for what is queued on the loop, and for what that queues.
  void Settle() {
    RunOn(service->GetCurlLoop(), [] {});
    RunOn(service->GetCurlLoop(), [] {});
  }
  void SkipPastTimeouts() { *skipped = skipped->load() + std::chrono::milliseconds(kLongMs); }
  bool WaitForMorePings() {
    return Eventually([&, before = lines->Pings()] { return lines->Pings() > before + 2; });
  }

  static constexpr int kLongMs = 3'600'000;

  CSystemLog log;
  // One for each request; then the server stalls.
  boost::synchronized_value<std::deque<SReply>> replies;
  CHttpServer server{[this](const SRequest&) {
                       auto queue = replies.synchronize();
                       if (queue->empty()) return SReply::Stall();
                       SReply reply = queue->front();
                       queue->pop_front();
                       return reply;
                     },
                     {.auth = Auth::Digest, .user = "the:operator", .password = kCameraPassword}};
  const boost::shared_ptr<std::atomic<std::chrono::milliseconds>> skipped =
      boost::make_shared<std::atomic<std::chrono::milliseconds>>(0ms);
  const boost::shared_ptr<CBrisqEventService> service = CBrisqEventService::GetService();
  const boost::shared_ptr<CEventLines> lines = boost::make_shared<CEventLines>();
  SBrisqEventConnectionOption option;
};

TEST_F(EventChannel, IsSharedByItsHandlersAndClosesWithTheLast) {
  replies = {SReply::Stream()};
  const auto second = boost::make_shared<CEventLines>();
  service->AddEventHandler(option, Contact(lines, 0));
  service->AddEventHandler(option, Contact(second, 1));
  ASSERT_TRUE(server.WaitForStreams(1));
  Settle();
  server.Send("2x21", 1);
  EXPECT_THAT(lines->Next(2), ElementsAre("active", "inactive"));
  EXPECT_THAT(second->Next(2), ElementsAre("active", "inactive"));

  service->DelEventDc(option.url, 0, nullptr);
  service->DelEventDc(option.url, 5, nullptr);
  Settle();
  server.Send("2");
  EXPECT_THAT(second->Next(), ElementsAre("active"));
  EXPECT_THAT(lines->Unread(), IsEmpty());

  // One removal too many must not cancel the channel under a handler that is on its way.
  RunOn(service->GetCurlLoop(), [&] {
    service->DelEventDc(option.url, 1, nullptr);
    service->DelEventDc(option.url, 1, nullptr);
    service->AddEventHandler(option, Contact(lines, 0));
  });
  Settle();
  server.Send("2");
  EXPECT_THAT(lines->Next(), ElementsAre("active"));

  service->DelEventDc(option.url, 0, nullptr);
  EXPECT_TRUE(server.WaitForStreams(0));
  EXPECT_EQ(server.Requests().size(), 1);
  EXPECT_THAT(log.Text(),
              AllOf(HasSubstr("Setup url[" + server.Url("/events") + ']'),
                    HasSubstr("OnData ParseEvent caught exception: Event type[Dry_Contact] index[1] data[x]"),
                    Not(HasSubstr("hidden")), Not(HasSubstr(kCameraPassword))));
}

TEST_F(EventChannel, EndsItsStreamsOnEveryFailureAndTakesNoErrorPageForAnEvent) {
  SReply endlessErrorPage = SReply::Stream();
  endlessErrorPage.status = kHttpServerError;
  endlessErrorPage.stream->Send("2");
  replies = {SReply::Status(kHttpNotFound, "2"), endlessErrorPage, SReply::Ok("1"), SReply::Stream()};
  service->AddEventHandler(option, Contact(lines));
  EXPECT_THAT(lines->Next(4), ElementsAre("end", "end", "inactive", "end"));
  EXPECT_TRUE(log.Holds("OnError: An error code 404 was detected in category http: HTTP status 404 "));

  ASSERT_TRUE(server.WaitForRequests(4));
  ASSERT_TRUE(Eventually([&] {
    server.Send("2");
    return !lines->Unread().empty();
  }));
  EXPECT_THAT(lines->Next(), ElementsAre("active"));
}

TEST_F(EventChannel, PingsUntilTheHeartbeatIsMissed) {
  replies = {SReply::Stream()};
  service->AddEventHandler(option, Contact(lines, 1));
  ASSERT_TRUE(server.WaitForStreams(1));
  ASSERT_TRUE(WaitForMorePings());
  EXPECT_THAT(lines->Unread(), IsEmpty());

  SkipPastTimeouts();
  EXPECT_THAT(lines->Next(2), ElementsAre("end", "end"));
  EXPECT_TRUE(log.Holds("<3>BRISQ::\"PingTimerTimeout DC[1] Heartbeat timeout, send EOS to pipeline..\""));
  server.Send("1");
  EXPECT_TRUE(WaitForMorePings());
}

TEST_F(EventChannel, PollsPastFailuresAndReissuesARequestThatHangs) {
  SReply cutOff = SReply::Stream();
  cutOff.stream->Send("2");
  cutOff.stream->HangUp();
  replies = {SReply::Ok("2"), SReply::Ok("2"), SReply::Ok("x"), cutOff, SReply::Ok("1")};
  option.XferType = XferType_Poll;
  option.PollingInterval = 10;
  option.TimeoutHeartbeat = 0;
  service->AddEventHandler(option, Contact(lines));
  EXPECT_THAT(lines->Next(3), ElementsAre("active", "end", "inactive"));
  EXPECT_TRUE(log.Holds("OnComplete : Event type[Dry_Contact] index[0] triggered"));

  ASSERT_TRUE(server.WaitForRequests(6));
  ASSERT_TRUE(WaitForMorePings());
  EXPECT_EQ(server.Requests().size(), 6);
  EXPECT_FALSE(log.Holds("was cancled"));
  SkipPastTimeouts();
  EXPECT_TRUE(server.WaitForRequests(7));
  EXPECT_TRUE(log.Holds("CurlCallback : CBrisqEventConnection was cancled"));
}

TEST_F(EventChannel, AsksAgainForEachFurtherHandlerWhenToldTo) {
  replies = {SReply::Ok("2"), SReply::Ok("1")};
  option.XferType = XferType_Once;
  option.RestartAfterChange = true;
  service->AddEventHandler(option, Contact(lines, 0));
  EXPECT_THAT(lines->Next(), ElementsAre("active"));
  ASSERT_TRUE(WaitForMorePings());
  EXPECT_EQ(server.Requests().size(), 1);

  service->AddEventHandler(option, Contact(lines, 1));
  EXPECT_THAT(lines->Next(2), ElementsAre("inactive", "inactive"));
}

TEST_F(EventChannel, SpeaksOnlyToACameraWhoseCertificateItTrusts) {
  for (const bool trusted : {false, true}) {
    CSimulatedCamera camera("fixed", {.auth = Auth::None, .tls = true, .trusted = trusted});
    option.url = std::string("http://127.0.0.1") + kAlertStreamPath;
    option.auth.setPort(camera.Port());
    option.auth.setSecure(brisq_http_utility::CHandlerAuth::SECURE_HIGH);
    const auto seen = boost::make_shared<CEventLines>();
    service->AddEventHandler(option, Contact(seen));
    if (trusted) {
      ASSERT_TRUE(camera.WaitForListeners());
      camera.SendAlertBytes("2");
    }
    EXPECT_THAT(seen->Next(), ElementsAre(trusted ? "active" : "end"));
    service->DelEventDc(option.url, 0, nullptr);
    Settle();
  }
}

TEST_F(EventChannel, MayGoAtAnyMomentOfItsTimersAndItsTransfer) {
  option.PingInterval = 1;
  option.XferType = XferType_Poll;
  option.PollingInterval = 1;
  for (int round = 0; round < 100; ++round) {
    const auto handler = Contact(lines);
    service->AddEventHandler(option, handler);
    if (round % 2) {
      ASSERT_TRUE(WaitForMorePings());
    }
    service->DelEventHandler(option.url, handler);
    Settle();
    EXPECT_EQ(handler.use_count(), 1);
  }
  EXPECT_THAT(log.Lines(), Each(Not(HasSubstr("Fatal"))));
}

}  // namespace
}  // namespace plenvar::test
