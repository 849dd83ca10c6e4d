/*
 * Tests the event and analytics streams that a camera gives to the host, from end to end. A
 * simulated device sends lines of text over its event channel, CChattyCamera parses them for the
 * handlers, and a listener or tap at the end of a stream shows what a host would get. Tests attach
 * their streams first and then call Send, which waits for the attachments and the channel before
 * it sends. Further tests cover profile options, refusals, renewal, threads, blocked consumers and
 * the release of the camera.
 */
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

#include "framework/camera/events/analytics_streams.h"
#include "framework/services/events/event_service.h"
#include "framework/services/events/meta_handlers.h"
#include "framework/services/events/state_handlers.h"
#include "platform/handlerapi/messages.h"
#include "platform/handlerimpl/asio_curl.h"
#include "tests/support/event_listener.h"
#include "tests/support/event_loop.h"
#include "tests/support/profiled_camera.h"
#include "tests/support/system_log.h"
#include "tests/support/waiting.h"
#include "tools/camsim/http_server.h"

namespace plenvar::test {
namespace {

using namespace brisq_camera_base;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Matrix = boost::shared_ptr<CMatrix<unsigned char>>;

const CError kOk = CError::Success();

// Its device sends a handler's id, then a state and a name, or a width and the cells of a matrix.
class CChattyCamera : public CProfiledCamera {
 public:
  using CProfiledCamera::CProfiledCamera;

  bool ParseEventDc(CBrisqEventHandlerDc* handler, const std::string& text, DCState& state) override {
    return Read(*handler, text, state).has_value();
  }
  bool ParseEventBlur(CBrisqEventHandlerBlur* handler, const std::string& text, BlurDetectState& state) override {
    const auto name = Read(*handler, text, state);
    // The parser has no output argument for the name, so it goes to the handler, and from there
    // into the event as its last word.
    if (name) handler->SetName(*name);
    return name.has_value();
  }
  bool ParseEventFace(CBrisqEventHandlerFace* handler, const std::string& text, FaceDetectState& state,
                      boost::optional<Box>& region) override {
    // A fixed box, which the tests find again in each face event as [0.25 0.25 0.5 0.5].
    region = Box{0.25F, 0.25F, 0.5F, 0.5F};
    return Read(*handler, text, state).has_value();
  }
  bool ParseEventMotion(CBrisqEventHandlerMotion* handler, const std::string& text, MotionDetectState& state,
                        boost::optional<Box>& /*region*/) override {
    // Leaves the region alone; motion events then come out with the whole picture, [0 0 1 1].
    return Read(*handler, text, state).has_value();
  }
  bool ParseMetaMotion(CBrisqMetaHandlerMotion* handler, const std::string& text, gst::ref_gptr<GstCaps>& caps,
                       Matrix& matrix) override {
    // Made only when the handler has none yet. xfer takes over the reference that
    // gst_caps_from_string returns, so it isn't counted twice.
    if (!caps) caps = gst::ref_gptr<GstCaps>::xfer(gst_caps_from_string("video/x-raw,format=GRAY8"));
    return ReadMatrix(*handler, text, matrix);
  }
  bool ParseMetaFace(CBrisqMetaHandlerFace* handler, const std::string& text, gst::ref_gptr<GstCaps>& /*caps*/,
                     Matrix& matrix) override {
    // Sets no caps, so the face stream keeps the default ones that the picture test spells out.
    return ReadMatrix(*handler, text, matrix);
  }

 private:
  // Shared by all the parsers. The text "0/Blur_Event/0 1 lens" gives the id, the number 1 and the
  // word "lens". Handlers share a channel, so text for another one is normal: it gives none and
  // leaves `number` as it was. A text without a word still gives an empty string, which counts as
  // success; that is why callers test for a value and not for content.
  template <typename Number>
  static boost::optional<std::string> Read(const CBrisqEventHandler& handler, const std::string& text, Number& number) {
    std::string id, word;
    int value = 0;
    std::istringstream(text) >> id >> value >> word;
    if (id != handler.GetId().toString()) return boost::none;
    number = static_cast<Number>(value);
    return word;
  }

  static bool ReadMatrix(const CBrisqEventHandler& handler, const std::string& text, Matrix& matrix) {
    int width = 0;
    const auto cells = Read(handler, text, width);
    if (!cells) return false;
    // The height follows from the cells: width 2 with "abcd" makes 2 by 2, and width 3 with
    // "efghij" makes 3 by 2.
    matrix = boost::make_shared<CMatrix<unsigned char>>(width, static_cast<int>(cells->size()) / width);
    // The letters themselves are the pixel bytes, so a listener can show the picture as text.
    std::copy(cells->begin(), cells->end(), matrix->GetData());
    return true;
  }
};

// An empty `base` leaves a URL element that has only its protocol, for the refusal test.
std::string EventStreamWith(const std::map<std::string, std::string>& parameters,
                            const std::string& base = "<Base>/events</Base>") {
  std::string text = "<EventStream><ValidValues><URL><Protocol>http</Protocol>" + base + "</URL><ExtParams>";
  for (const auto& [name, value] : parameters) {
    text += "<Param name='" + name + "'>" + value + "</Param>";
  }
  return text + "</ExtParams></ValidValues></EventStream>";
}

// The count is text, so that a test can pass one that is no number. The two state values make the
// inputs read differently: the tests see 2 as active on input 0, and 1 as active on input 1.
std::string DryContacts(const std::string& count) {
  return "<DryContactInputProperties><DryContactInputCount><DefaultValue>" + count +
         R"(</DefaultValue></DryContactInputCount>
      <DryContactInputState>
        <DefaultValue conditions="input=0">1</DefaultValue><DefaultValue conditions="input=1">0</DefaultValue>
      </DryContactInputState>
    </DryContactInputProperties>)";
}

// Two motion events mean the indexes 0 and 1. The count for Face_MetaStream is no number, yet the
// tests can still make that stream.
constexpr char kVideoEvents[] = R"(<VideoEventProperties><VideoEventCount>
    <DefaultValue>1</DefaultValue>
    <DefaultValue conditions="type=Motion_Event">2</DefaultValue>
    <DefaultValue conditions="type=Face_MetaStream">many</DefaultValue>
  </VideoEventCount></VideoEventProperties>)";

class EventStreams : public testing::Test {
 protected:
  EventStreams() {
    rig.device.authentication = {"operator", "top/secret", nullptr, std::to_string(server.Port()).c_str()};
    camera = rig.BringUp<CChattyCamera>();
  }

  // Waits for the attachments so far, and for the channel.
  void Send(const std::vector<std::string>& texts) {
    // An empty task behind the attachments in the loop's queue: once it has run, they have too.
    RunOn(CBrisqEventService::GetService()->GetCurlLoop(), [] {});
    // A failure here leaves only Send, not the test that called it.
    ASSERT_TRUE(server.WaitForStreams(1));
    for (const std::string& text : texts) {
      server.Send(text);
    }
  }

  // The caller owns the stream. An error is thrown, so a test ends there instead of going on with
  // a null pointer. The two helpers below work the same way.
  IStreamController* Contact(int input) {
    IStreamController* stream = nullptr;
    if (const CError error = camera->CreateEventStream(stream, input)) throw error;
    return stream;
  }

  IStreamController* Analytics(const char* type) {
    IStreamController* stream = nullptr;
    if (const CError error = camera->CreateVideoAnalyticsStream(stream, type)) throw error;
    return stream;
  }

  IEventStreamController* MultiEvent() {
    IEventStreamController* stream = nullptr;
    if (const CError error = camera->CreateMultiEventStream(stream)) throw error;
    return stream;
  }

  // The order of these members counts. The rig's login needs the server's port, and destruction
  // runs backwards: camera, rig, server, then the log.
  CSystemLog log;
  camsim::CHttpServer server{[](const camsim::SRequest&) { return camsim::SReply::Stream(); }};
  // Pings come at 10 instead of the default 1000, so a test that waits for one is soon done.
  CCameraRig rig{DryContacts("2") + kVideoEvents +
                 EventStreamWith({{"PingInterval", "10"}, {"TimeoutHeartbeat", "0"}})};
  boost::shared_ptr<CChattyCamera> camera;
};

// The pad gives a new reference and GStreamer allocates the text, so both have owners here. The
// text is copied into the result before it is freed.
std::string CapsOf(const CEventListener& listener) {
  const auto caps = gst::ref_gptr<GstCaps>::xfer(gst_pad_get_current_caps(listener.Stream().getPad()));
  const std::unique_ptr<gchar, decltype(&g_free)> text(gst_caps_to_string(caps.get()), g_free);
  return text.get();
}

TEST(EventChannelOptions, ComeFromTheProfile) {
  const auto optionsFor = [](const std::map<std::string, std::string>& parameters) {
    SBrisqEventConnectionOption option;
    EXPECT_EQ(CCameraRig(EventStreamWith(parameters)).BringUp()->GetEventConnectionOptions(0, Dry_Contact, option),
              kOk);
    // In these tuples -1 stands for an option that is not set.
    return std::tuple(option.XferType, option.SecureInUrl, option.RestartAfterChange, option.PingInterval,
                      option.PollingInterval.value_or(-1), option.TimeoutData.value_or(-1),
                      option.TimeoutConnect.value_or(-1), option.TimeoutHeartbeat.value_or(-1));
  };
  // "Poll" is not "poll" and "1" is not "true", so both options keep their defaults. An empty ping
  // interval gives 1000, an empty timeout stays unset.
  EXPECT_EQ(optionsFor({{"XferType", "Poll"}, {"SecureInUrl", "1"}, {"PingInterval", ""}, {"TimeoutData", ""}}),
            std::tuple(XferType_Stream, false, false, 1000, -1, -1, -1, -1));
  // Numbers are read from the front, so "200ms" gives 200. "none" gives 0, which differs from an
  // unset timeout.
  EXPECT_EQ(optionsFor({{"XferType", "poll"},
                        {"SecureInUrl", "true"},
                        {"RestartAfterChange", "true"},
                        {"PingInterval", "500"},
                        {"PollingInterval", "200ms"},
                        {"TimeoutData", "7"},
                        {"TimeoutConnect", "8"},
                        {"TimeoutHeartbeat", "none"}}),
            std::tuple(XferType_Poll, true, true, 500, 200, 7, 8, 0));
}

TEST(DryContactStream, IsRefusedForABadInputOrProfile) {
  // Inputs count from 0, so with two contacts 2 is the first one out of range. The fourth case
  // expects no particular text, since an empty string is found in any. The last two profiles lack
  // the event stream and the contacts.
  const std::tuple<std::string, int, RtnCode, const char*> cases[] = {
      {DryContacts("2") + EventStreamWith({}), 2, kOutOfRange, "event input out of range"},
      {DryContacts("2") + EventStreamWith({}), -1, kOutOfRange, "event input out of range"},
      {DryContacts("two") + EventStreamWith({}), 0, kFailed, "not a number"},
      {DryContacts("2") + EventStreamWith({}, ""), 0, kFailed, ""},
      {DryContacts("2"), 0, kNotSupported, "Could not read Event Stream Profile from xml!"},
      {EventStreamWith({}), 0, kNotSupported, "property not supported"},
  };
  for (const auto& [profile, input, code, text] : cases) {
    IStreamController* stream = nullptr;
    const CError result = CCameraRig(profile).BringUp()->CreateEventStream(stream, input);
    EXPECT_EQ(result.getCode(), code) << result;
    EXPECT_THAT(result.getDetails(), HasSubstr(text));
    EXPECT_EQ(stream, nullptr);
  }
}

TEST_F(EventStreams, DryContactsKeepTheirEventsUntilTheHostStartsThem) {
  // With false the listener doesn't start its stream, so the events have to wait.
  CEventListener late(Contact(0), false);
  CEventListener inverted(Contact(1));
  Send({"0/Dry_Contact/0 2", "0/Dry_Contact/0 1", "0/Dry_Contact/0 2", "0/Dry_Contact/1 1"});
  // The text for input 1 was sent last. Once it has arrived, those for input 0 have been through
  // the channel too, before their stream is started.
  EXPECT_THAT(inverted.Next(), ElementsAre("active"));

  late.Start();
  EXPECT_THAT(late.Next(3), ElementsAre("active", "inactive", "active"));
  EXPECT_TRUE(Eventually([&] { return late.Pings() > 0; }));
}

TEST_F(EventStreams, ARenewedStreamOutlivesTheOldOneAndTheLastReleasesTheCamera) {
  std::unique_ptr<IStreamController> oldContact(Contact(0));
  std::unique_ptr<IStreamController> oldFaces(Analytics("Face_MetaStream"));
  auto contact = std::make_unique<CEventListener>(Contact(0));
  auto faces = std::make_unique<CEventListener>(Analytics("Face_MetaStream"));
  // The second stream for an input makes the first invalid and tells it so on its bus. The pop
  // hands over the message, or null when there is none, so that is checked first.
  const auto message = gst::ref_gptr<GstMessage>::xfer(gst_bus_pop(oldContact->getBus()));
  EXPECT_TRUE(message && CNoLongerValidMessage::Matches(message.get()));
  oldContact.reset();
  oldFaces.reset();

  // From here on only the handlers hold the camera, so the event loop has to destroy it.
  const boost::weak_ptr<CBrisqCamera> released = std::exchange(camera, {});
  // Sent after the old streams are gone, to show that dropping them didn't detach the new ones.
  Send({"0/Dry_Contact/0 2", "0/Face_MetaStream/0 1 a"});
  EXPECT_THAT(contact->Next(), ElementsAre("active"));
  EXPECT_THAT(faces->Next(), ElementsAre("picture a"));

  contact.reset();
  faces.reset();
  // The channel closes when its last stream has gone.
  EXPECT_TRUE(server.WaitForStreams(0));
  EXPECT_TRUE(Eventually([&] { return released.expired(); }));
}

TEST_F(EventStreams, ADryContactStreamAnnouncesNoPingPeriodWhateverTheHostSet) {
  const std::unique_ptr<IStreamController> stream(Contact(0));
  stream->setPingPeriod(CTimeDiff(std::chrono::seconds(5)), {});
  // Starts with a value, so an empty period afterwards shows that the call cleared it.
  COptional<CTimeDiff> period = CTimeDiff(1);
  boost::optional<CError> result;
  const CAsyncOp operation = stream->getPingPeriod(period, [&](const CError& error) { result = error; });
  // The answer must have come before getPingPeriod returned, as nothing is awaited here. The
  // substitute error tells a missing call from a failed one.
  EXPECT_EQ(result.value_or(CError(kFailed, kFromHandler, "not called")), kOk);
  EXPECT_FALSE(period.has_value());
  EXPECT_FALSE(operation.isCancelable());
}

// As a host does: the device controller's worker makes the streams, and the host's own threads let go of them.
TEST_F(EventStreams, MayBeMadeOnOneThreadAndDroppedOnAnother) {
  constexpr int kStreams = 60;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<IStreamController>> made;
  {
    // A jthread joins when it is destroyed, so all sixty streams are gone at the end of the block.
    const std::jthread host([&] {
      for (int dropped = 0; dropped < kStreams; ++dropped) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !made.empty(); });
        auto stream = std::move(made.front());
        made.pop_front();
        // Unlocked first, so that a stream can be torn down while the other thread is making the
        // next one.
        lock.unlock();
        stream.reset();
      }
    });
    // The inputs alternate, 30 streams each, so a stream often replaces one that is just being
    // dropped.
    for (int round = 0; round < kStreams; ++round) {
      std::unique_ptr<IStreamController> stream(Contact(round % 2));
      const std::lock_guard lock(mutex);
      made.push_back(std::move(stream));
      changed.notify_one();
    }
  }
  // The last stream of each input went last, and took its handler with it.
  RunOn(CBrisqEventService::GetService()->GetCurlLoop(), [] {});
  EXPECT_TRUE(server.WaitForStreams(0));
}

TEST_F(EventStreams, DevicesThatDifferOnlyInTheirPortDoNotShareAChannel) {
  const std::unique_ptr<IStreamController> first(Contact(0));

  camsim::CHttpServer neighbour{[](const camsim::SRequest&) { return camsim::SReply::Stream(); }};
  rig.device.authentication = {"operator", "top/secret", nullptr, std::to_string(neighbour.Port()).c_str()};
  // The fixture lets go of the first camera here, but the first stream is still open and must keep
  // its own channel. Both servers run on this machine, so only the port tells them apart.
  camera = rig.BringUp<CChattyCamera>();
  const std::unique_ptr<IStreamController> second(Contact(0));

  EXPECT_TRUE(server.WaitForStreams(1));
  EXPECT_TRUE(neighbour.WaitForStreams(1));
}

TEST_F(EventStreams, ABlockedConsumerDelaysNoOther) {
  std::promise<void> unblock;
  std::atomic<bool> blocked = false;
  // share() makes the future copyable, and with it the lambda. Only the active event blocks;
  // others, such as pings, pass.
  const auto block = [&, unblocked = unblock.get_future().share()](GstEvent* event) {
    if (Describe(event) != "active") return;
    blocked = true;
    unblocked.wait();
  };
  host::CStreamTap stuck(std::unique_ptr<IStreamController>(Contact(0)), {.onEvent = block});
  ASSERT_EQ(stuck.Start(), kOk);
  CEventListener other(Contact(1));
  Send({"0/Dry_Contact/0 2"});
  // Nothing more is sent until the consumer is known to be stuck; otherwise the test might not
  // meet the case.
  EXPECT_TRUE(Eventually([&] { return blocked.load(); }));

  // A host that tries to stop such a pipeline can be stuck with this lock held.
  GstElement* const appsrc = GST_PAD_PARENT(stuck.Stream().getPad());
  GST_STATE_LOCK(appsrc);
  // The stuck stream gets its event first, so the other one's arrives only if delivery doesn't
  // wait for the first.
  server.Send("0/Dry_Contact/0 1");
  server.Send("0/Dry_Contact/1 1");
  EXPECT_THAT(other.Next(), ElementsAre("active"));
  // Lock and consumer are both released before `stuck` is destroyed, because a pipeline can't stop
  // while its streaming thread is blocked.
  GST_STATE_UNLOCK(appsrc);
  unblock.set_value();
}

TEST_F(EventStreams, AMultiEventStreamCarriesTheKindsThatTheHostHasAdded) {
  IEventStreamController* const stream = MultiEvent();
  // The listener owns the stream from here on; the bare pointer is good for as long as `events`
  // lives.
  CEventListener events(stream);
  CEventListener contact(Contact(0));
  for (const char* type : {"Motion_Event", "Blur_Event", "Dry_Contact"}) {
    EXPECT_EQ(stream->addType(type), kOk);
  }
  EXPECT_EQ(stream->addVideoEventType(2, "face_event"), kOk);
  // Three of these six come through. The second is a repeat of the same state, the third has an
  // index beyond the two motion events, and the fourth is a face on input 0, while faces were
  // added for input 2 only.
  Send({"0/Motion_Event/1 3", "0/Motion_Event/1 3", "0/Motion_Event/2 3", "0/Face_Event/0 3", "2/Face_Event/0 3",
        "0/Blur_Event/0 1 lens"});
  EXPECT_THAT(events.Next(3),
              ElementsAre("motion 0/1 high [0 0 1 1]", "face 2/0 high [0.25 0.25 0.5 0.5]", "blur 0/0 low lens"));

  // Neither a removal nor the end of the channel touches what else the stream carries.
  EXPECT_EQ(stream->removeType("Motion_Event"), kOk);
  EXPECT_EQ(stream->removeType("Dry_Contact"), kOk);
  server.HangUpStreams();
  // The contact stream ends with the channel. The multi-event stream gets no end event and goes on
  // below.
  EXPECT_THAT(contact.Next(), ElementsAre("end"));
  // Send waits until the channel is open again. Motion has been removed, so the face event is the
  // next to arrive.
  Send({"0/Motion_Event/1 1", "2/Face_Event/0 1"});
  EXPECT_THAT(events.Next(), ElementsAre("face 2/0 low [0.25 0.25 0.5 0.5]"));
  // The contact streams ping at this interval; a multi-event stream doesn't.
  EXPECT_EQ(events.Pings(), 0);

  EXPECT_EQ(stream->removeType("Blur_Event"), kOk);
  // Added as "face_event": upper and lower case make no difference here.
  EXPECT_EQ(stream->removeVideoEventType(2, "Face_Event"), kOk);
  // This word is part of the fixture's password.
  EXPECT_THAT(log.Text(), Not(HasSubstr("secret")));
}

TEST_F(EventStreams, ASubscriptionThatWasLeftBehindGivesWayToTheNext) {
  // The stream is a temporary and is gone at the end of this statement, without removeType having
  // been called.
  EXPECT_EQ(std::unique_ptr<IEventStreamController>(MultiEvent())->addType("Blur_Event"), kOk);
  // Swaps in a new camera. The test holds the old one only weakly, so it lives on just through
  // what the subscription left behind.
  const boost::weak_ptr<CBrisqCamera> abandoned = std::exchange(camera, rig.BringUp<CChattyCamera>());

  const std::unique_ptr<IEventStreamController> stream(MultiEvent());
  EXPECT_EQ(stream->addType("Blur_Event"), kOk);
  EXPECT_TRUE(Eventually([&] { return abandoned.expired(); }));
  EXPECT_EQ(stream->removeType("Blur_Event"), kOk);
}

TEST_F(EventStreams, RefuseWhatTheyCannotCarry) {
  const std::unique_ptr<IEventStreamController> stream(MultiEvent());
  const CError unknown(kBadArgument, kFromHandler, "Unsupported Multi Event Type");
  EXPECT_EQ(stream->addType("speed"), unknown);
  EXPECT_EQ(stream->removeType("speed"), unknown);
  EXPECT_TRUE(log.Holds("<3>BRISQ::\"[RemoveMultiEventType] Unsupported Multi Event Type[speed]\""));
  // A known name, but not a kind that a multi-event stream carries, so the code differs from that
  // for an unknown one.
  EXPECT_EQ(stream->addType("Face_MetaStream").getCode(), kFailed);

  IStreamController* none = nullptr;
  // Case matters for analytics types: "Motion_MetaStream" is accepted elsewhere in these tests.
  EXPECT_EQ(camera->CreateVideoAnalyticsStream(none, "motion_metastream"),
            CError(kBadArgument, kFromHandler, "Analytics Stream only supports MOTION_METASTREAM/FACE_METASTREAM"));
  CString type;
  EXPECT_EQ(camera->GetVideoAnalyticsStreamType(0, "Face_MetaStream", type), kOk);
  EXPECT_EQ(camera->GetVideoAnalyticsStreamType(0, "Face_Event", type).getCode(), kNotSupported);
  // The refused call left the earlier result in place.
  EXPECT_EQ(type, "Face_MetaStream");

  camera.reset();
  // The stream doesn't keep its camera alive; without it, the stream answers with an error.
  EXPECT_EQ(stream->addType("Blur_Event"), CError(kGeneralFailure, kFromHandler, "CBrisqCamera ojbect not exist"));
  // Neither the refusals nor the bring-up sent the device a request.
  EXPECT_THAT(server.Requests(), IsEmpty());
}

TEST_F(EventStreams, AnalyticsStreamsCarryMatricesAsPictures) {
  CEventListener motion(Analytics("Motion_MetaStream"));
  CEventListener faces(Analytics("Face_MetaStream"));
  // The second motion picture has another size than the first, 3 by 2 after 2 by 2, and the caps
  // must follow it.
  Send({"0/Motion_MetaStream/0 2 abcd", "0/Face_MetaStream/0 1 xy", "0/Motion_MetaStream/0 3 efghij"});
  EXPECT_THAT(motion.Next(2), ElementsAre("picture abcd", "picture efghij"));
  EXPECT_THAT(faces.Next(), ElementsAre("picture xy"));
  EXPECT_EQ(CapsOf(motion), "video/x-raw, format=(string)GRAY8, width=(int)3, height=(int)2");
  // These keep their 40 by 30, although the matrix was 1 by 2.
  EXPECT_EQ(CapsOf(faces),
            "video/x-raw, width=(int)40, height=(int)30, framerate=(fraction)0/1, format=(string)GRAY8, "
            "objecttype=(string)faces");
}

TEST_F(EventStreams, PicturesAreStampedWithTheRunningTime) {
  std::promise<GstClockTime> stamp;
  host::CStreamTap tap(std::unique_ptr<IStreamController>(Analytics("Face_MetaStream")),
                       {.onBuffer = [&](GstBuffer* buffer) { stamp.set_value(GST_BUFFER_PTS(buffer)); }});
  ASSERT_EQ(tap.Start(), kOk);
  GstElement* const pipeline = GST_ELEMENT(tap.Stream().getPipeline());
  // Running time is clock time minus base time, so the source now runs a second ahead of its
  // pipeline. With the pipeline at 0.2 s, a stamp of about 1.2 s is right and stays below the
  // limit, which is read later. A raw clock time would normally lie far beyond it.
  gst_element_set_base_time(GST_PAD_PARENT(tap.Stream().getPad()), gst_element_get_base_time(pipeline) - GST_SECOND);
  Send({"0/Face_MetaStream/0 1 a"});

  auto result = stamp.get_future();
  // Waits with a limit, so a picture that never comes fails the test instead of hanging it.
  ASSERT_EQ(result.wait_for(kPatience), std::future_status::ready);
  const GstClockTime time = result.get();
  EXPECT_GT(time, 0);
  EXPECT_LT(time, gst_element_get_current_running_time(pipeline) + GST_SECOND);
}

TEST_F(EventStreams, AnAnalyticsStreamWatchesItsBusForAsLongAsItLives) {
  std::unique_ptr<IStreamController> stream(Analytics("Motion_MetaStream"));
  // Weak pointers, so the test itself doesn't keep the bus or the source alive.
  const gst::weak_gptr<GstBus> bus(stream->getBus());
  const gst::weak_gptr<GstElement> appsrc(GST_PAD_PARENT(stream->getPad()));
  gst_bus_post(stream->getBus(), gst_message_new_eos(nullptr));
  // One pass of the default main context, without blocking, lets the bus watch see the message
  // just posted.
  g_main_context_iteration(nullptr, FALSE);
  EXPECT_TRUE(log.Holds("Analytics stream pipeline eos..."));

  stream.reset();
  // A watch left behind would still hold the bus.
  EXPECT_TRUE(Eventually([&] { return !bus.lock() && !appsrc.lock(); }));
}

}  // namespace
}  // namespace plenvar::test
