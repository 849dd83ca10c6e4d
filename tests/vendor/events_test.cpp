#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "framework/services/events/event_factory.h"
#include "framework/services/events/event_service.h"
#include "framework/services/events/state_handlers.h"
#include "framework/services/url_text.h"
#include "platform/handlerimpl/asio_curl.h"
#include "tests/support/event_listener.h"
#include "tests/support/event_loop.h"
#include "tests/support/system_log.h"
#include "tests/support/waiting.h"
#include "tests/vendor/vendor_device.h"
#include "vendor/talvo_event_connection.h"

namespace plenvar::test {
namespace {

using namespace camsim;
using namespace talvo_camera;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const CError kOk = CError::Success();

// The ids of the fixed camera's two dry contacts and of its video input.
constexpr int kFirstPort = 3;
constexpr int kSecondPort = 7;
constexpr int kVideoInput = 1;

std::string Active(int port = kFirstPort) { return IoAlert(port, "active"); }
std::string Inactive(int port = kFirstPort) { return IoAlert(port, "inactive"); }

std::string AlertOfSize(std::size_t size) {
  const std::string opening = "<EventNotificationAlert>", closing = "</EventNotificationAlert>";
  return opening + std::string(size - opening.size() - closing.size(), ' ') + closing;
}

TEST(AlertAssembler, FindsTheSameDocumentsWhereverTheStreamIsCut) {
  constexpr std::size_t kLimit = CAlertAssembler::kMaxAlertSize;
  const std::string small = AlertOfSize(60);
  const std::string stream = std::string(kLimit - 5, '<') + small + "</EventNotificationAlert>" + small.substr(0, 30) +
                             AlertOfSize(kLimit) + AlertOfSize(kLimit + 1) + small + small.substr(0, 59);
  for (const std::size_t cut : {std::size_t{1}, std::size_t{7}, kLimit, stream.size()}) {
    CAlertAssembler assembler;
    std::vector<std::size_t> sizes;
    for (std::size_t at = 0; at < stream.size(); at += cut) {
      for (const std::string& document : assembler.Feed(std::string_view(stream).substr(at, cut))) {
        sizes.push_back(document.size());
      }
    }
    EXPECT_THAT(sizes, ElementsAre(small.size(), kLimit, small.size())) << "cut every " << cut;
  }
}

TEST(AlertParser, TakesTheFirstAlertForItsOwnPort) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  const std::tuple<int, std::string, DCState> cases[] = {
      {0, "text" + Active() + Inactive(), DCState_High},
      {1, Active() + MotionAlert(kSecondPort, "active") + Inactive(kSecondPort), DCState_Low},
      {0, IoAlert(kFirstPort, "unknown") + Active(), DCState_Unknown},
      {0, "<EventNotificationAlert></EventNotificationAlert>" + Active(), DCState_High},
      {0, Active().substr(0, Active().rfind('>')), DCState_Unknown},
      {2, Active(), DCState_Unknown},
  };
  for (const auto& [input, text, expected] : cases) {
    CBrisqEventHandlerDc handler(input, {}, {});
    DCState state = DCState_Unknown;
    EXPECT_EQ(camera->ParseEventDc(&handler, text, state), expected != DCState_Unknown) << text;
    EXPECT_EQ(state, expected) << text;
  }
}

TEST(DryContacts, AreReadAndWrittenByTheirPortIds) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  CString value;
  CRanged range;
  EXPECT_TRUE(camera->IsDryContactSupported());
  EXPECT_EQ(camera->GetDryContactInputCount(value), kOk);
  EXPECT_EQ(value, "2");
  for (const bool active : {true, false}) {
    device.SetDryContact(kSecondPort, active);
    EXPECT_EQ(camera->GetDryContactInputState(1, value), kOk);
    EXPECT_EQ(value, active ? "1" : "0");
  }
  for (const char* level : {"High", "Low"}) {
    EXPECT_EQ(camera->SetDryContactInputActiveState(1, level), kOk);
    EXPECT_EQ(camera->GetDryContactInputActiveState(1, value, range), kOk);
    EXPECT_EQ(value, level);
  }
  EXPECT_THAT(std::get<CVector<CString>>(range.getRange()), ElementsAre("High", "Low"));
  EXPECT_THAT(device.WriteLines(), ElementsAre("PUT /IO/inputs/7", "PUT /IO/inputs/7"));

  device.Http().ClearRequests();
  EXPECT_EQ(camera->GetDryContactInputState(2, value).getCode(), kFailed);
  EXPECT_EQ(camera->SetDryContactInputActiveState(-1, "Low").getCode(), kFailed);
  EXPECT_THAT(device.Requests(), IsEmpty());
  device.Documents().Set("/IO/inputs/3/status", "<IOPortStatus/>");
  EXPECT_EQ(camera->GetDryContactInputState(0, value),
            CError(kNotSupported, kFromDevice, "Can not find node: //ioState"));
}

TEST(VideoEvents, AreKnownForTheFirstCameraOnly) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  using Read = CError (CTalvoCamera::*)(int, CVector<CString>&);
  for (const Read read : {Read{&CTalvoCamera::GetVideoEventTypes}, Read{&CTalvoCamera::GetVideoEventProperties}}) {
    CVector<CString> values;
    EXPECT_EQ(((*camera).*read)(0, values), kOk);
    EXPECT_THAT(values, Not(IsEmpty()));
    EXPECT_EQ(((*camera).*read)(1, values), CError(kNotSupported, kFromUnspecified, "Not supported feature"));
  }
  EXPECT_THAT(device.Requests(), IsEmpty());
}

TEST(AlertStreamUrl, FollowsTheCredentialsAndHidesThemFromTheLog) {
  CVendorDevice device;
  const CSystemLog log;
  const std::pair<CAuthentication, std::string> cases[] = {
      {{"a b", "p@ss/#", "3", "8443"}, "https://a%20b:p%40ss%2F%23@127.0.0.1:8443/Event/notification/alertStream"},
      {{"a b", "", "2", "0"}, "http://a%20b:@127.0.0.1/Event/notification/alertStream"},
      {{}, ""},
  };
  for (const auto& [credentials, expected] : cases) {
    device.record.authentication = credentials;
    std::string url;
    EXPECT_EQ(device.NewCamera()->GetEventStreamUrl(0, url).getCode(),
              expected.empty() ? kBadAuthentication : kSuccess);
    EXPECT_EQ(url, expected);
  }
  EXPECT_TRUE(log.Holds("GetEventStreamUrl, streamUrl{https://127.0.0.1:8443/Event/notification/alertStream}"));
}

TEST(AlertConnection, IsInstalledByEveryFamilyButOne) {
  const auto service = CBrisqEventService::GetService();
  const auto installed = [&] {
    return dynamic_cast<CTalvoEventConnection*>(
               CBrisqEventObjFactory::createC(service, SBrisqEventConnectionOption{}).get()) != nullptr;
  };
  CBrisqEventObjFactory::createC = &CBrisqEventConnection::Create;
  CVendorDevice device;
  const std::pair<const char*, bool> steps[] = {{"TalEncoder", false}, {"talencoder", true}, {"TalEncoder", true}};
  for (const auto& [family, expected] : steps) {
    device.record.family = CFamilyId(family);
    device.NewCamera();
    EXPECT_EQ(RunOn(service->GetCurlLoop(), installed), expected) << family;
  }
}

TEST(AlertConnection, MayBeInstalledWhileTheLoopMakesChannels) {
  const auto service = CBrisqEventService::GetService();
  CVendorDevice device;
  std::atomic<bool> installing = true;
  const std::jthread constructors([&] {
    for (int round = 0; round < 20; ++round) {
      device.NewCamera();
    }
    installing = false;
  });
  do {
    ASSERT_TRUE(RunOn(service->GetCurlLoop(), [&] {
      return CBrisqEventObjFactory::createC(service, SBrisqEventConnectionOption{}) != nullptr;
    }));
  } while (installing);
}

// The vendor's connection, ticking fast on a clock that only the test moves.
class AlertStream : public testing::Test {
 protected:
  AlertStream() {
    CBrisqEventObjFactory::createC = [elapsed = elapsed, latest = latest](const auto& owner,
                                                                          SBrisqEventConnectionOption option) {
      option.PingInterval = 5;
      const auto clock = [elapsed] { return CBrisqEventConnection::TimePoint(elapsed->load()); };
      auto connection = boost::make_shared<CTalvoEventConnection>(owner, option, clock);
      *latest = connection;
      return connection;
    };
  }

  IStreamController* Contact(int input = 0) {
    IStreamController* stream = nullptr;
    if (const CError error = camera->CreateEventStream(stream, input)) throw error;
    RunOn(CBrisqEventService::GetService()->GetCurlLoop(), [] {});
    return stream;
  }

  // Breaks the connection, and waits for the next.
  void Reconnect() {
    ASSERT_TRUE(device.WaitForListeners());
    device.HangUpListeners();
    ASSERT_TRUE(device.WaitForListeners());
  }

  CSystemLog log;
  CVendorDevice device{"fixed", {.auth = Auth::Digest}};
  const boost::shared_ptr<CTalvoCamera> camera = device.BringUp();
  const boost::shared_ptr<std::atomic<std::chrono::microseconds>> elapsed =
      boost::make_shared<std::atomic<std::chrono::microseconds>>(0us);
  // The connection made last. For the event loop only.
  const boost::shared_ptr<boost::weak_ptr<CBrisqEventConnection>> latest =
      boost::make_shared<boost::weak_ptr<CBrisqEventConnection>>();
};

TEST_F(AlertStream, DeliversEveryTransitionHoweverTheBytesAreSplit) {
  CEventListener contact(Contact());
  ASSERT_TRUE(device.WaitForListeners());
  const std::string unfinished = Active().substr(0, Active().rfind("</"));
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, kWhole}) {
    device.SendAlerts({Inactive(), Active(), Active(), Inactive(), "just text", unfinished, IoAlert(99, "active"),
                       "<EventNotificationAlert><<&</EventNotificationAlert>", IoAlert(kFirstPort, "odd"), Inactive(),
                       Active(kSecondPort), unfinished, Active()},
                      chunk);
    EXPECT_THAT(contact.Next(4), ElementsAre("inactive", "active", "inactive", "active")) << "chunks of " << chunk;
  }
  EXPECT_EQ(device.Requests(kAlertStreamPath).size(), 1);
  EXPECT_EQ(contact.Pings(), 0);
  EXPECT_THAT(log.Text(), Not(HasSubstr(kCameraPassword)));
  EXPECT_THAT(log.Text(), Not(HasSubstr(PercentEncode(kCameraPassword))));
}

TEST_F(AlertStream, EndsAnAlarmThatHasNotBeenRepeatedForMoreThanASecond) {
  IEventStreamController* stream = nullptr;
  ASSERT_EQ(camera->CreateMultiEventStream(stream), kOk);
  CEventListener motion(stream);
  ASSERT_EQ(stream->addType("Motion_Event"), kOk);
  CEventListener first(Contact(0));
  CEventListener second(Contact(1));
  ASSERT_TRUE(device.WaitForListeners());
  device.SendAlerts({Active(), MotionAlert(kVideoInput, "active")});
  EXPECT_THAT(motion.Next(), ElementsAre("motion 0/0 high [0 0 1 1]"));

  *elapsed = 1us;
  device.SendAlerts({Active(), Active(kSecondPort)});
  EXPECT_THAT(second.Next(), ElementsAre("active"));
  *elapsed = 1s + 1us;
  EXPECT_THAT(motion.Next(), ElementsAre("motion 0/0 low [0 0 1 1]"));
  RunOn(CBrisqEventService::GetService()->GetCurlLoop(), [] {});
  EXPECT_FALSE(log.Holds("DCState_Low"));

  *elapsed = 1s + 2us;
  EXPECT_THAT(first.Next(2), ElementsAre("active", "inactive"));
  EXPECT_TRUE(log.Holds("PingTimerTimeout, DC{0} set state to DCState_Low"));
  EXPECT_EQ(stream->removeType("Motion_Event"), kOk);
}

TEST_F(AlertStream, DoesNothingMoreOnceCancelled) {
  CEventListener contact(Contact());
  ASSERT_TRUE(device.WaitForListeners());
  device.SendAlerts({Active()});
  EXPECT_THAT(contact.Next(), ElementsAre("active"));

  RunOn(CBrisqEventService::GetService()->GetCurlLoop(), [&] {
    const auto connection = latest->lock();
    connection->Cancel();
    *elapsed = 2s;
    // As an expiry does that was already on its way to the loop.
    connection->PingTimerTimeout();
  });
  EXPECT_TRUE(log.Holds("CBrisqEventConnection wrong stata...[ConnectionState_Canceled]"));
  EXPECT_FALSE(log.Holds("set state to DCState_Low"));
  EXPECT_TRUE(device.WaitForListeners(0));
}

TEST_F(AlertStream, HandsARenewedStreamWhatCameSinceTheOldOneEnded) {
  auto old = std::make_unique<CEventListener>(Contact());
  ASSERT_TRUE(device.WaitForListeners());
  const std::string cut = Inactive();
  device.SendAlertBytes(cut.substr(0, cut.size() / 2));
  Reconnect();
  EXPECT_THAT(old->Next(), ElementsAre("end"));

  CEventListener witness(Contact(1));
  device.SendAlertBytes(cut.substr(cut.size() / 2));
  device.SendAlerts({Active(), Inactive(), Active(), Active(kSecondPort)});
  EXPECT_THAT(witness.Next(), ElementsAre("active"));

  CEventListener renewed(Contact());
  old.reset();
  device.SendAlerts({Active(), Inactive()});
  EXPECT_THAT(renewed.Next(4), ElementsAre("active", "inactive", "active", "inactive"));
}

TEST_F(AlertStream, EndsAnAlarmOnTheRenewedStreamWhenItStoppedDuringTheBreak) {
  CEventListener old(Contact());
  ASSERT_TRUE(device.WaitForListeners());
  device.SendAlerts({Active()});
  Reconnect();
  EXPECT_THAT(old.Next(2), ElementsAre("active", "end"));

  CEventListener renewed(Contact());
  *elapsed = 2s;
  EXPECT_THAT(renewed.Next(), ElementsAre("inactive"));
}

TEST_F(AlertStream, LeavesTheOldChannelWhenAStreamIsRenewedWithAnotherPassword) {
  class CMovingCamera : public CTalvoCamera {
   public:
    using CTalvoCamera::CTalvoCamera;
    CError GetEventStreamUrl(int input, std::string& url) override {
      CError result = CTalvoCamera::GetEventStreamUrl(input, url);
      url.insert(url.find('@'), std::to_string(++m_changes));
      return result;
    }

   private:
    int m_changes = 0;
  };
  auto moving = device.BringUp<CMovingCamera>();
  const boost::weak_ptr<CBrisqCamera> released = moving;
  {
    std::unique_ptr<IStreamController> streams[2];
    for (auto& owner : streams) {
      IStreamController* stream = nullptr;
      ASSERT_EQ(moving->CreateEventStream(stream, 0), kOk);
      owner.reset(stream);
    }
  }
  moving.reset();
  EXPECT_TRUE(Eventually([&] { return released.expired(); }));
}

}  // namespace
}  // namespace plenvar::test
