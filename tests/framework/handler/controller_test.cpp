/*
 * Drives the device controller through its public interface and compares what reaches the
 * recording camera, what the host gets back and what is logged. Commands are queued to a worker
 * thread, while streams and brief discovery are answered directly in the calling thread, and many
 * tests turn on this difference. To examine the queue, a test holds the worker inside a reboot,
 * arranges its commands and then sets the promise that lets the reboot return. The last tests
 * cover the creation of PTZ controllers, which depends on the camera, the input and the
 * configuration database.
 */
#include <future>
#include <stdexcept>
#include <thread>

#include "framework/handler/ptz/ptz_controller.h"
#include "tests/framework/handler/controller_fixture.h"

namespace plenvar::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class DeviceController : public CControllerFixture {
 protected:
  // One row of the table below: how to run an operation, the name it is logged under and the
  // camera calls it must cause.
  struct SOperation {
    std::string body;  // empty for a stream, whose failure isn't logged
    boost::function<CError()> run;
    std::vector<std::string> calls;
  };

  // Every operation that comes down to one of the camera's.
  std::vector<SOperation> Operations() {
    using C = IDeviceController;
    // The arguments are copied into the closure, so a row can run after this function has
    // returned. It is mutable because some operations write their results into these copies, which
    // nobody reads.
    const auto bind = [this](auto operation, auto... arguments) {
      return [=, this]() mutable { return Run(operation, arguments...); };
    };
    IStreamController* stream = nullptr;
    IEventStreamController* events = nullptr;
    return {
        {"GetSerialNumAsync", bind(&C::getSerialNum, COptional<CSerialId>()), {"GetUnitSerial()"}},
        {"InitializeInputAsync", bind(&C::initializeInput, InputClass_Video, 1), {"InitializeVideoInput(1)"}},
        {"InitializeInputAsync", bind(&C::initializeInput, InputClass_Audio, 2), {"InitializeAudioInput(2)"}},
        {"InitializeInputAsync", bind(&C::initializeInput, InputClass_Event, 3), {"InitializeEventInput(3)"}},
        {"RebootDeviceAsync", bind(&C::rebootDevice, true), {"RebootDevice()"}},
        {"ResetToFactoryDefaultsAsync", bind(&C::resetToFactoryDefaults), {"ResetToFactoryDefaults()"}},
        {"PowerOffDeviceAsync", bind(&C::powerOffDevice), {"PowerOffDevice()"}},
        {"GetLogAsync", bind(&C::getLog, CString(), 10U), {"GetLog()"}},
        {"SetRelayOutputPulseAsync",
         bind(&C::setRelayOutputPulse, 2, 3, true, &m_pulseDuration),
         {"SetRelayOutputPulse(2, 3, 1, 250)"}},
        {"", bind(&C::createVideoStream, stream, "0/h264/1"), {"CheckTcpConnection(0)", "CreateVideoStream(0/h264/1)"}},
        {"", bind(&C::createAudioStream, stream, "0/aac"), {"CreateAudioStream(0/aac)"}},
        {"", bind(&C::createEventStream, stream, 2), {"CreateEventStream(2)"}},
        {"", bind(&C::createMultiEventStream, events), {"CreateMultiEventStream()"}},
        {"", bind(&C::createVideoAnalyticsStream, stream, "faces"), {"CreateVideoAnalyticsStream(faces)"}},
    };
  }

  // Keeps the worker inside a reboot until `m_release` is set.
  CAsyncOp OccupyWorker() {
    // The future is shared because a stored function has to be copyable, which a plain future is
    // not. A promise gives out its future once, so this function can be called once in a test.
    m_camera->outcomes["RebootDevice"] = [released = m_release.get_future().share()] {
      released.wait();
      return kOk;
    };
    CAsyncOp reboot = m_controller->rebootDevice(false, m_completions.Callback("running"));
    // Waits until the worker is inside the reboot, so that whatever the test queues next really
    // has to wait. Taking the calls also keeps the reboot out of later comparisons.
    EXPECT_TRUE(Eventually([this] { return !m_camera->TakeCalls().empty(); }));
    return reboot;
  }

  CAsyncOp QueueInput(int input) {
    return m_controller->initializeInput(InputClass_Video, input, m_completions.Callback("input " + ToText(input)));
  }

  // Passed by address to the relay operation, which hands its value to the camera as the 250 in
  // the expected call.
  int m_pulseDuration = 250;
  // Set by each test that occupies the worker, once its commands are in place.
  std::promise<void> m_release;
};

TEST_F(DeviceController, HandsEachOperationToTheCameraAndItsResultToTheHost) {
  for (const SOperation& operation : Operations()) {
    // The operation proper comes last: for a video stream the connection is checked before it. The
    // part before the bracket is the key under which an outcome is set, such as
    // "InitializeVideoInput".
    const std::string& call = operation.calls.back();
    EXPECT_EQ(operation.run(), kOk) << call;
    EXPECT_EQ(m_camera->TakeCalls(), operation.calls);

    Refuse(call.substr(0, call.find('(')));
    EXPECT_EQ(operation.run(), kRefused) << call;
    // Drops the calls of the refused attempt, so the next row starts with an empty record.
    m_camera->TakeCalls();
  }
  // An input class that is neither video, audio nor event succeeds without any call to the camera.
  EXPECT_EQ(Run(&IDeviceController::initializeInput, InputClass{3}, 0),
            CError(kSuccess, kFromHandler, "InitializeInputAsync done"));
  EXPECT_THAT(m_camera->TakeCalls(), IsEmpty());
}

TEST_F(DeviceController, FailsOperationsUntilTheCameraIsUp) {
  const CError unreachable(kAccessFailure, kFromHandler, "unable to communicate with camera");
  m_camera->comesUp = false;
  std::vector<std::string> log;
  for (const SOperation& operation : Operations()) {
    // Streams and commands fail with different errors, and the empty log name in the table tells
    // which kind a row is.
    EXPECT_EQ(operation.run(), operation.body.empty() ? kNotInitialized : unreachable) << operation.calls.back();
    if (!operation.body.empty()) log.push_back("0 " + operation.body + ": unable to communicate with camera");
  }
  EXPECT_EQ(m_log->Lines(), log);

  bool supported = true;
  // The answer is overwritten with false even though the query failed.
  EXPECT_EQ(Run(&IDeviceController::queryFeature, CtlFunc_Video, supported), unreachable);
  EXPECT_FALSE(supported);
  CVector<CPropertyResponse> responses;
  EXPECT_EQ(
      Run(&IDeviceController::getProperties, PropReq_Value, CVector<CProperty>{CProperty("UnitSerial")}, responses),
      kNotInitialized);
  const CValueProperty name(CProperty("CameraName", {{"camera", "0"}}), {"gate"});
  EXPECT_EQ(Run(&IDeviceController::setProperties, CVector<CValueProperty>{name}, responses), kNotInitialized);
  // Neither the failed read nor the failed write leaves a response behind.
  EXPECT_THAT(responses, IsEmpty());
  COptional<CError> error;
  EXPECT_EQ(m_controller->createPtzController(0, error), nullptr);
  EXPECT_EQ(error.value(), CError(kAccessFailure, kFromDevice, "Unable to communicate with the camera"));
  // All the attempts above add up to this one call. It belongs to the video stream, which checks
  // the connection before it asks whether the camera is up.
  EXPECT_THAT(m_camera->TakeCalls(), ElementsAre("CheckTcpConnection(0)"));

  // Initializing reports success with the camera down. The problem is seen in the log and in the
  // operations that follow.
  EXPECT_EQ(Run(&IDeviceController::initializeDevice), kOk);
  EXPECT_EQ(m_log->Lines().back(), "2 InitializeDeviceAsync: unable to communicate with camera");

  m_camera->comesUp = true;
  // The controller recovers without another initializeDevice, but not necessarily at once, hence
  // the repeated attempts. An error tests true, so the negation means success.
  EXPECT_TRUE(Eventually([this] { return !Run(&IDeviceController::powerOffDevice); }));
}

TEST_F(DeviceController, AnswersEachFeatureFromItsOwnTest) {
  // The position in this list is cast to the feature's number below, so the order must be that of
  // CtlFunc. The last entry stands for a number without a feature.
  const std::vector<std::string> features{"video",  "audio",     "dry contact", "ptz", "factory defaults",
                                          "reboot", "power off", "unknown"};
  for (const std::string& only : features) {
    m_camera->onlyFeature = only;
    for (size_t i = 0; i < features.size(); ++i) {
      // Video is there on whatever camera, and the unknown feature on none, not even on the camera
      // set up with that name.
      const bool expected = features[i] == "video" || (features[i] == only && only != "unknown");
      // Starts as the wrong answer, so a query that writes nothing fails.
      bool supported = !expected;
      EXPECT_EQ(Run(&IDeviceController::queryFeature, static_cast<CtlFunc>(i), supported), kOk);
      EXPECT_EQ(supported, expected) << features[i] << " on a camera with " << only;
    }
  }
}

TEST_F(DeviceController, CutsTheSerialNumberAndKeepsItOnFailure) {
  COptional<CSerialId> serial;
  m_camera->texts["GetUnitSerial"] = std::string(40, '7');
  EXPECT_EQ(Run(&IDeviceController::getSerialNum, serial), kOk);
  // Of the 40 characters 32 are kept.
  EXPECT_EQ(serial.value().str(), std::string(32, '7'));

  // The camera supplies a text and refuses at the same time. That text must not replace the serial
  // number read before.
  m_camera->texts["GetUnitSerial"] = "rubbish";
  Refuse("GetUnitSerial");
  EXPECT_EQ(Run(&IDeviceController::getSerialNum, serial), kRefused);
  EXPECT_EQ(serial.value().str(), std::string(32, '7'));
}

TEST_F(DeviceController, RunsCommandsInOrderAndCancelsOnlyThoseThatWait) {
  const CAsyncOp running = OccupyWorker();
  QueueInput(1);
  const CAsyncOp second = QueueInput(2);
  QueueInput(3);
  // The reboot is already running, so cancelling it has no effect and it still completes with
  // success.
  running.cancel();
  second.cancel();
  m_release.set_value();

  // The cancelled command comes first, because its callback runs while the worker is still held.
  // The others follow in the order in which they were queued.
  EXPECT_THAT(m_completions.Lines(4), ElementsAre("input 2: 4 3 Operation Canceled from application", "running: ok",
                                                  "input 1: ok", "input 3: ok"));
  EXPECT_THAT(m_camera->TakeCalls(), ElementsAre("InitializeVideoInput(1)", "InitializeVideoInput(3)"));
}

TEST_F(DeviceController, CanBeDeletedFromACallbackAndCancelsWhatStillWaits) {
  OccupyWorker();
  // Queued ahead of the two inputs, so its callback deletes the controller from the worker's own
  // thread while both are still waiting.
  m_controller->powerOffDevice([this](const CError&) { m_controller.reset(); });
  const CAsyncOp waiting = QueueInput(1);
  QueueInput(2);
  m_release.set_value();

  // Each waiting command gets its callback exactly once, with a text that tells the destruction
  // from a cancellation by the application.
  EXPECT_THAT(m_completions.Lines(3),
              ElementsAre("running: ok", "input 1: 4 3 Operation Canceled due to object destroy",
                          "input 2: 4 3 Operation Canceled due to object destroy"));
  // The handle outlives the controller. Using it now must do nothing, and above all not complete
  // the command a second time.
  waiting.cancel();
  EXPECT_EQ(m_completions.Lines().size(), 3U);
}

TEST_F(DeviceController, IsNotGoneBeforeItsRunningCommandHasCompleted) {
  OccupyWorker();
  // Needs a thread of its own: here the reset would wait for a reboot that is released only
  // further down. The journal shows the same order even if the release comes before the reset.
  const std::jthread host([this] {
    m_controller.reset();
    m_completions.Add("deleted");
  });
  m_release.set_value();
  EXPECT_THAT(m_completions.Lines(2), ElementsAre("running: ok", "deleted"));
}

TEST_F(DeviceController, TurnsExceptionsIntoFailuresAndGoesOn) {
  const CError problem(kFailed, kFromUnspecified, "Operation resulted in a problem");
  // The "%s" shows that the text of an exception is logged as it is and not taken for a format.
  m_camera->outcomes["RebootDevice"] = []() -> CError { throw std::runtime_error("100%s broken"); };
  // Throws a plain text, which a handler for std::exception doesn't catch.
  m_camera->outcomes["PowerOffDevice"] = m_camera->outcomes["CreateEventStream"] = []() -> CError { throw "a text"; };
  IStreamController* stream = nullptr;

  EXPECT_EQ(Run(&IDeviceController::rebootDevice, false), problem);
  EXPECT_EQ(Run(&IDeviceController::powerOffDevice), problem);
  EXPECT_EQ(Run(&IDeviceController::createEventStream, stream, 0), problem);
  // The worker has survived both exceptions and carries out the next command.
  EXPECT_EQ(Run(&IDeviceController::resetToFactoryDefaults), kOk);
  // Commands fail in the worker and are logged under its name. The event stream fails in the
  // calling thread and is logged under its own.
  EXPECT_THAT(m_log->Lines(), ElementsAre("2 ThreadRun: standard exception (100%s broken)",
                                          "2 ThreadRun: Unknown exception", "2 createEventStream: Unknown exception"));
}

TEST_F(DeviceController, AnswersDirectOperationsWhileTheWorkerIsBusy) {
  OccupyWorker();
  SDiscoveryInfo info;
  EXPECT_FALSE(m_controller->getDiscoveryInfoBrief(info, m_completions.Callback("info")).isCancelable());
  // The recording camera answers with the name of the method, so this shows that the information
  // came from it.
  EXPECT_EQ(info.model.value_or(""), "GetDiscoveryInfoBrief");

  IStreamController* stream = nullptr;
  // Asks for a second stream from within the callback of the first. This would block if the
  // controller still held a non-recursive lock while it calls back.
  const auto askAgain = [&](const CError&) {
    m_controller->createEventStream(stream, 1, m_completions.Callback("events"));
  };
  EXPECT_FALSE(m_controller->createEventStream(stream, 0, askAgain).isCancelable());

  // Both lines are there while the reboot is still held, so neither operation went through the
  // queue. "events" comes from the inner request, as the outer one has askAgain for its callback.
  EXPECT_THAT(m_completions.Lines(), ElementsAre("info: ok", "events: ok"));
  m_release.set_value();
}

TEST_F(DeviceController, BuildsNoEventStreamBetweenAChangeOfActiveStateAndItsInvalidation) {
  // Lives outside the outcome on purpose. The destructor of a future from std::async waits for its
  // task, and inside the outcome that would wait for a stream that can't be built until the write
  // is over.
  std::future<CError> created;
  m_camera->outcomes["SetDryContactInputActiveState"] = [&] {
    created = std::async(std::launch::async, [this] {
      IStreamController* stream = nullptr;
      return Run(&IDeviceController::createEventStream, stream, 1);
    });
    // Limited in time for the same reason: the request is expected to be still waiting when this
    // returns.
    created.wait_for(std::chrono::milliseconds(50));  // its chance to get in
    return kOk;
  };
  EXPECT_EQ(Write("DryContactInputActiveState", "1", {{"input", "1"}}), kOk);
  EXPECT_EQ(created.get(), kOk);
  // The stream is created after the invalidation, although it was asked for before, so it can't be
  // built on the old state.
  EXPECT_THAT(m_camera->TakeCalls(),
              ElementsAre("SetDryContactInputActiveState(1, 1)", "InvalidateEventStream(1)", "CreateEventStream(1)"));
}

TEST_F(DeviceController, EmptiesThePropertyCacheOnlyWhenTheCameraWasAskedForVideo) {
  IStreamController* stream = nullptr;
  // Fills the cache, so a later read that reaches the camera again proves that the cache was
  // emptied.
  Read("UnitSerial");
  m_camera->online = false;
  // The connection check fails, so the camera is never asked for the stream and the cache stays.
  EXPECT_EQ(Run(&IDeviceController::createVideoStream, stream, "0/h264/0"), kNotInitialized);
  m_camera->online = true;
  Read("UnitSerial");
  // A single GetUnitSerial for two reads: the second was answered from the cache.
  EXPECT_THAT(m_camera->TakeCalls(), ElementsAre("GetUnitSerial()", "CheckTcpConnection(0)"));

  Refuse("CreateVideoStream");
  EXPECT_EQ(Run(&IDeviceController::createVideoStream, stream, "0/h264/0"), kRefused);
  Read("UnitSerial");
  // Being asked is enough: the cache is emptied even though the camera refused the stream.
  EXPECT_THAT(m_camera->TakeCalls(), Contains("GetUnitSerial()"));
}

TEST_F(DeviceController, CannotBeMadeWithoutACamera) {
  // The fixture's own controller already has its camera, so this affects only the one made in the
  // next line.
  m_factory.createCamera = [](const auto&...) { return nullptr; };
  EXPECT_THROW(brisq_controller::CBrisqController(new host::CDeviceContext(m_device), "", "", nullptr), CError);
}

// Replaces the factory's PTZ hook by one that notes its arguments, so a test can tell whether a
// controller was asked for, and with what, from a single line of text.
class PtzCreation : public CControllerFixture {
 protected:
  PtzCreation() {
    m_camera->texts["GetPtzPatternCount"] = "4";
    m_factory.createPtzController = [this](auto& context, int input, auto& address, auto& camera, unsigned patterns) {
      m_made = address + " input " + ToText(input) + " with " + ToText(patterns);
      // The PTZ controller must share the device controller's camera and not get a second one.
      EXPECT_EQ(camera.get(), m_camera);
      return new brisq_ptz_controller::CPtzController(context, input, address, camera, patterns);
    };
  }

  // What the factory was asked for, if anything, and the error record.
  std::string Create(int input) {
    // Stays "none" unless the factory is asked, and the check below ties that to a null result.
    m_made = "none";
    COptional<CError> error;
    const std::unique_ptr<CBasePtzController> ptz(m_controller->createPtzController(input, error));
    EXPECT_EQ(ptz == nullptr, m_made == "none");
    // An error doesn't rule out a controller, so both are shown.
    return m_made + (error.value() ? ": " + ToText(*error) : "");
  }

  std::string m_made;
};

TEST_F(PtzCreation, NeedsAValidInputAndAPtzCameraButNoPatternCount) {
  EXPECT_EQ(Create(-1), "none: 7 0 Invalid device input number");
  EXPECT_EQ(Create(2), "camera.test input 2 with 4");
  // One call for two attempts: the negative input is refused before the camera is asked.
  EXPECT_THAT(m_camera->TakeCalls(), ElementsAre("GetPtzPatternCount(2)"));
  // For a camera that isn't an encoder, the switch isn't written to the database.
  EXPECT_FALSE(m_device.database->InputProxy(m_device.address, InputClass_Video, 2)->hasKey("ptz_enabled"));

  m_camera->texts["GetPtzPatternCount"] = "";
  Refuse("GetPtzPatternCount");
  // Without a pattern count the controller is still made, with 0 patterns, and the refusal is
  // passed on beside it.
  EXPECT_EQ(Create(2), "camera.test input 2 with 0: 18 4 refused");

  m_camera->ptz = false;
  EXPECT_EQ(Create(2), "none: 3 3 this is not a PTZ camera");
}

TEST_F(PtzCreation, NeedsPtzToBeSwitchedOnForAnEncoderInput) {
  m_camera->deviceClass = DeviceClass_Encoder;
  const auto settings = m_device.database->InputProxy(m_device.address, InputClass_Video, 1);
  // An encoder input without the setting counts as switched off. The attempt also creates the key,
  // as the next line shows.
  EXPECT_EQ(Create(1), "none: 3 3 PTZ is not Enabled for this encoder");
  EXPECT_TRUE(settings->hasKey("ptz_enabled"));
  EXPECT_THAT(m_log->Lines(), Contains("1 createPtzController(1): not supported for this encoder"));

  // An empty value is reported as bad data, which is a different error from being switched off.
  settings->setString("ptz_enabled", "");
  EXPECT_EQ(Create(1), "none: 7 0 Invalid data from config DB");
  settings->setString("ptz_enabled", "1");
  EXPECT_EQ(Create(1), "camera.test input 1 with 4");
  // The switch alone isn't enough: the camera must have PTZ as well.
  m_camera->ptz = false;
  EXPECT_EQ(Create(1), "none: 3 3 this is not a PTZ camera");

  // The camera is still without PTZ, yet the error is about the database, so the setting is looked
  // up before the camera is asked.
  m_device.database->SetFault(host::CConfigDatabase::Fault::NoProxy);
  EXPECT_EQ(Create(1), "none: 2 0 failed to create input db proxy");
}

}  // namespace
}  // namespace plenvar::test
