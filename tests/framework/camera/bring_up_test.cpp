/*
 * Tests how a camera comes up: how it learns its model from the device, chooses a profile, keeps
 * trying after a failure and judges whether the device can be reached. The BringUp fixture runs a
 * simulated device and writes the model list and profiles to the rig's directory; its tests change
 * the answers, files or server between steps. The RetryThread tests put a script in place of the
 * camera's own initialisation, to decide when an attempt fails, throws or blocks. What happens on
 * other threads is awaited with Eventually, a future or the server's own waiting calls.
 */
#include <atomic>
#include <filesystem>
#include <future>

#include <gmock/gmock.h>

#include "framework/camera/brisq_camera.h"
#include "framework/services/exit_delay.h"
#include "tests/support/profiled_camera.h"
#include "tests/support/system_log.h"
#include "tests/support/waiting.h"
#include "tools/camsim/http_server.h"

namespace plenvar::test {
namespace {

using namespace brisq_camera_base;
using camsim::SReply;
using camsim::SRequest;
using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;

// The OEM name serves as a marker: asking a camera for it tells which profile was loaded.
std::string ProfileOf(const std::string& oem, const std::string& version = "2.0") {
  return "<Camera version=\"" + version + "\"><UnitProperties><UnitOemName><DefaultValue>" + oem +
         "</DefaultValue></UnitOemName></UnitProperties></Camera>";
}

// The base camera against a device that answers the model list's queries with key=value text.
class BringUp : public testing::Test {
 protected:
  // Twin's equivalent, Own, is in the model list; Orphan's, None, is not.
  BringUp() {
    WriteModelList(R"(<Model name="--Generic" profile="generic.xml"/>)");
    rig.directory.Write(
        "eq_model_map.xml",
        R"(<EQModelMap><Model actual="Twin" eq="Own"/><Model actual="Orphan" eq="None"/></EQModelMap>)");
    rig.directory.Write("own.xml", ProfileOf("own"));
    rig.directory.Write("generic.xml", ProfileOf("generic"));
    rig.device.authentication = {"operator", "secret", nullptr, std::to_string(device.Port()).c_str()};
  }

  // Replaces the whole list. Own and Box share a profile and differ only in type, so a test can
  // tell them apart by device class.
  void WriteModelList(const std::string& moreModels) const {
    rig.directory.Write("brisq_model_list.xml", R"(<ModelList version="1.1.000"><Family name="Tests">
        <QueryFamily><BaseURL>/model</BaseURL><Search>value=</Search></QueryFamily>
        <QuerySerialNum><BaseURL>/serial</BaseURL><Search>value=</Search></QuerySerialNum>
        <OEM short_name="T"><Model name="Own" profile="own.xml"/><Model name="Box" type="encoder" profile="own.xml"/>)" +
                                                    moreModels + "</OEM></Family></ModelList>");
  }

  // An error comes back as its text, so a failed comparison shows why the getter failed.
  static std::string Ask(CBrisqCamera& camera, CError (CBrisqCamera::*getter)(CString&)) {
    CString value;
    const CError error = (camera.*getter)(value);
    return error ? error.getDetails() : value.str();
  }

  // The server's handler reads these two while tests change them, hence atomic. They are declared
  // before the server so that they are destroyed after it.
  std::atomic<const char*> model = "Own";
  std::atomic<const char*> serial = "S1";
  camsim::CHttpServer device{
      [this](const SRequest& request) {
        // Each target other than /model gets the serial number.
        return SReply::Ok(std::string("value=") + (request.target == "/model" ? model : serial).load());
      },
      {.auth = camsim::Auth::Basic, .user = "operator", .password = "secret"}};
  CCameraRig rig;
};

TEST_F(BringUp, ChoosesTheModelsOwnProfileThenAnEquivalentThenTheGenericOne) {
  // Own and Box are listed, so no equivalent is needed. Twin gets its profile through the map.
  // Orphan and %s%n end at the generic entry, the first because its equivalent isn't listed, the
  // second because the map doesn't know it.
  const struct {
    const char *model, *profile, *equivalent;
    DeviceClass deviceClass;
  } cases[] = {
      {"Own", "own", "", DeviceClass_Camera},
      {"Box", "own", "", DeviceClass_Encoder},
      {"Twin", "own", "Own", DeviceClass_Camera},
      {"Orphan", "generic", "Generic", DeviceClass_Camera},
      {"%s%n", "generic", "Generic", DeviceClass_Camera},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.model);
    model = expected.model;
    const auto camera = rig.BringUp<CBrisqCamera>();
    EXPECT_EQ(Ask(*camera, &CBrisqCamera::GetUnitOemName), expected.profile);
    EXPECT_EQ(Ask(*camera, &CBrisqCamera::GetUnitModelName), expected.model);
    EXPECT_EQ(camera->GetEqModel(), expected.equivalent);
    EXPECT_EQ(camera->GetDeviceClass(), expected.deviceClass);
  }

  // Takes the generic entry away. The device still gives the name of the last case, so the log
  // line has to show its printf conversions unchanged.
  WriteModelList("");
  EXPECT_FALSE(rig.Make<CBrisqCamera>()->initialize());
  EXPECT_THAT(rig.DeviceLog(), ElementsAre("<1>InitializeEx: model %s%n not in model list; Generic undefined; "));
}

TEST_F(BringUp, FailsOnAnUnusableProfileAndAnswersNothingUntilItIsMended) {
  const std::string whole = ProfileOf("own");
  // In turn: an empty file, text that is no XML, a document cut in half, version 1.0 instead of
  // 2.0, and a root without content.
  for (const std::string& profile : {std::string(), std::string("no XML"), whole.substr(0, whole.size() / 2),
                                     ProfileOf("own", "1.0"), std::string("<Camera/>")}) {
    rig.directory.Write("own.xml", profile);
    EXPECT_FALSE(rig.Make<CBrisqCamera>()->initialize()) << profile;
  }

  std::filesystem::remove(rig.directory.Path() / "own.xml");
  const auto camera = rig.Make<CBrisqCamera>();
  EXPECT_FALSE(camera->initialize());
  CVector<CString> names;
  CString text;
  std::string url;
  // A CError is true when it holds a failure, so each of these calls is expected to fail.
  EXPECT_TRUE(camera->GetUnitProperties(names));
  EXPECT_TRUE(camera->GetUnitOemName(text));
  EXPECT_TRUE(camera->GetVideoResourceCapabilities(0, 0, text));
  EXPECT_TRUE(camera->GetVideoStreamUrl({}, 0, VideoCodec_H264, {0}, {0}, url));
  EXPECT_FALSE(camera->IsAudioSupported() || camera->IsPtzSupported() || camera->IsPtzPresetSupported());

  rig.directory.Write("own.xml", whole);
  // The same object is used again. Attempts go on in the background, so the call is repeated until
  // one has read the mended file.
  ASSERT_TRUE(Eventually([&] { return camera->initialize(); }));
  EXPECT_EQ(Ask(*camera, &CBrisqCamera::GetUnitOemName), "own");
}

TEST_F(BringUp, RecoversByItselfAndRemembersTheIdentityForTheNextOutage) {
  device.Stop();
  const auto camera = rig.Make<CBrisqCamera>();
  EXPECT_FALSE(camera->initialize());
  EXPECT_THAT(rig.DeviceLog(),
              ElementsAre(StartsWith("<2>PreInitGetUnitModelName:: device IP: 127.0.0.1, model query failed")));

  EXPECT_FALSE(camera->initialize());
  device.Start();
  ASSERT_TRUE(device.WaitForRequests(1, "/serial"));  // with no further call
  ASSERT_TRUE(Eventually([&] { return camera->initialize(); }));

  // New cameras in the same rig must still know what an earlier one learned: first the serial
  // number, when the device gives an empty one, then the model that leads to the profile, when it
  // gives no answer.
  serial = "";
  EXPECT_EQ(Ask(*rig.BringUp<CBrisqCamera>(), &CBrisqCamera::GetUnitSerial), "S1");
  device.Stop();
  EXPECT_EQ(Ask(*rig.BringUp<CBrisqCamera>(), &CBrisqCamera::GetUnitOemName), "own");
}

TEST_F(BringUp, NeedsCredentialsAndADatabase) {
  std::string name;
  rig.device.database->SetFault(host::CConfigDatabase::Fault::NoProxy);
  EXPECT_EQ(rig.Make<CBrisqCamera>()->PreInitGetUnitModelName(name),
            CError(kGeneralFailure, kFromHandler, "unable to create device DB proxy"));

  // A model that can't be saved is logged, but the bring-up still succeeds.
  rig.device.database->SetFault(host::CConfigDatabase::Fault::WritesFail);
  const CSystemLog log;
  EXPECT_TRUE(rig.Make<CBrisqCamera>()->initialize());
  EXPECT_THAT(log.Lines(), Contains("<7>BRISQ::\"InitializeEx, unable to save Model(Own)\""));

  rig.device.authentication = {};
  EXPECT_EQ(rig.Make<CBrisqCamera>()->PreInitGetUnitSerial(name),
            CError(kBadAuthentication, kFromHandler, "Unable to get Authentication data"));
}

TEST_F(BringUp, AsksWithTheAcceptedMethodUntilAQueryFails) {
  const auto camera = rig.Make<CBrisqCamera>();
  // Gives the number of refused requests that one query costs.
  const auto challengesFor = [&](const std::string& key) {
    const std::size_t before = device.RefusedRequests().size();
    std::string value;
    camera->GetCamSingleValue({.protocol = {}, .port = {}, .base = "model", .params = {}, .responseKeys = {key}},
                              value);
    return device.RefusedRequests().size() - before;
  };
  // The first query is refused once before it is accepted. The second reuses the accepted method
  // and costs nothing, but the reply has no missing= in it, so the query fails and the method is
  // forgotten. The third therefore costs one refusal again.
  EXPECT_EQ(challengesFor("value="), 1);
  EXPECT_EQ(challengesFor("missing="), 0);
  EXPECT_EQ(challengesFor("value="), 1);
}

// Its own initialisation is whatever the test says.
class CScriptedCamera : public CProfiledCamera {
 public:
  using CProfiledCamera::CProfiledCamera;
  // Lets a test find out when the camera is really gone, whichever thread destroys it.
  ~CScriptedCamera() override { destroyed->set_value(); }
  bool CustomInitialize() override { return script(); }

  // Set this before initialize(): calling an empty std::function throws.
  std::function<bool()> script;
  const std::shared_ptr<std::promise<void>> destroyed = std::make_shared<std::promise<void>>();
};

// Linux lists each thread of the process in this directory. The braces make a default iterator,
// which is the end.
std::size_t ThreadCount() { return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}); }

TEST(RetryThread, OutlastsAThrowingAttemptWithoutLoadingTheProfileAgain) {
  const CCameraRig rig;
  const auto camera = rig.Make<CScriptedCamera>();
  std::atomic<int> attempts = 0;
  // Attempts 1 and 2 throw; the third gives true.
  camera->script = [&] { return ++attempts < 3 ? throw std::runtime_error("not yet") : true; };

  EXPECT_FALSE(camera->initialize());
  // The first attempt has loaded the profile by now. One that read it again would fail for want of
  // the file.
  std::filesystem::remove(rig.directory.Path() / "test.xml");
  ASSERT_TRUE(Eventually([&] { return camera->initialize(); }));
  EXPECT_EQ(attempts, 3);
}

TEST(RetryThread, HasTheProfileToItselfUntilTheCameraIsUp) {
  const CCameraRig rig(
      "<AudioInputProperties><AudioInputCount><DefaultValue>1</DefaultValue></AudioInputCount>"
      "</AudioInputProperties>");
  const auto camera = rig.Make<CScriptedCamera>();
  camera->script = [] { return false; };
  EXPECT_FALSE(camera->initialize());
  EXPECT_FALSE(camera->IsAudioSupported());

  // Runs inside an attempt. Another thread must still be told no, while the attempt's own thread
  // already sees the profile's one audio input. The script captures a bare pointer, because a
  // shared one would have the camera own itself.
  camera->script = [self = camera.get()] {
    EXPECT_FALSE(std::async(std::launch::async, [self] { return self->IsAudioSupported(); }).get());
    return self->IsAudioSupported();
  };
  ASSERT_TRUE(Eventually([&] { return camera->initialize(); }));
  EXPECT_TRUE(camera->IsAudioSupported());
}

TEST(RetryThread, FinishesItsAttemptBeforeTheCameraGoesAndThenEnds) {
  const CCameraRig rig;
  auto camera = rig.Make<CScriptedCamera>();
  // Taken now, because the camera can't be asked once its pointer is reset.
  std::future<void> destroyed = camera->destroyed->get_future();
  camera->script = [] { return false; };
  EXPECT_FALSE(camera->initialize());

  std::promise<void> entered;
  std::promise<void> release;
  camera->script = [&] {
    entered.set_value();
    release.get_future().wait();
    return false;
  };
  EXPECT_FALSE(camera->initialize());
  entered.get_future().wait();
  // Counted while the attempt is held up, so the retry thread is included and its end shows as a
  // lower number.
  const std::size_t threads = ThreadCount();

  camera.reset();
  // A wait of zero only looks: the running attempt must still keep the camera alive.
  EXPECT_EQ(destroyed.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  release.set_value();
  destroyed.wait();
  EXPECT_TRUE(Eventually([&] { return ThreadCount() < threads; }));
}

// Exits with 0 when the attempt that was running had ended before the libraries were torn down.
[[noreturn]] void ExitDuringAnAttempt() {
  // Static, because the exit handler has to be a plain function and can't capture. The code it
  // passes to _Exit replaces the one given to std::exit, so 0 can come only from `ended`.
  static std::atomic<bool> started = false;
  static std::atomic<bool> ended = false;
  std::atexit([] { std::_Exit(ended ? 0 : 1); });  // registered first, so it runs last

  boost::shared_ptr<CScriptedCamera> camera;
  {
    // The rig goes at the end of this block; the camera lives on with the profile it has loaded.
    const CCameraRig rig;
    camera = rig.Make<CScriptedCamera>();
    camera->script = [] { return false; };
    camera->initialize();
  }
  camera->script = [] {
    started = true;
    // Keeps the attempt busy until DelayExit() gives false.
    ended = Eventually([] { return !DelayExit(); });
    return false;
  };
  camera->initialize();
  std::exit(Eventually([] { return started.load(); }) ? 1 : 2);
}

TEST(RetryThread, FinishesItsAttemptBeforeTheProcessExits) {
  // This style runs the test binary anew for the child, so the child doesn't start as a fork of a
  // process with threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitDuringAnAttempt(), testing::ExitedWithCode(0), "");
}

class CClockedCamera : public CBrisqCamera {
 public:
  using CBrisqCamera::CBrisqCamera;
  // Passes in the time, so that a test can move the clock without waiting.
  bool IsOnlineAt(std::time_t now) {
    return IsDeviceOnlineBy(0, [now] { return now; });
  }
};

TEST_F(BringUp, ProbesAnOfflineDeviceAgainOnlyAfterFiveSeconds) {
  const auto camera = rig.Make<CClockedCamera>();
  const std::time_t start = std::time(nullptr);
  CString state;
  EXPECT_FALSE(camera->CheckTcpConnection(0, state));
  EXPECT_EQ(state, "ONLINE");

  device.Stop();
  EXPECT_TRUE(camera->IsOnlineAt(start));  // nobody has probed yet
  EXPECT_EQ(camera->CheckTcpConnection(0, state), CError(kAccessFailure, kFromDevice, "The device is inaccessible."));
  // More than five seconds after the failed probe, so the device is probed again, and the wait now
  // counts from start + 6.
  EXPECT_FALSE(camera->IsOnlineAt(start + 6));

  device.Start();
  // Exactly five seconds after that probe is too soon, so the old answer stands though the device
  // is back. A second later it is probed and found.
  EXPECT_FALSE(camera->IsOnlineAt(start + 11));
  EXPECT_TRUE(camera->IsOnlineAt(start + 12));
}

TEST(Reachability, AnAddressThatConnectRefusesAtOnceIsOffline) {
  CCameraRig rig;
  // TCP can't go to a broadcast address: the kernel says "network unreachable", and sends nothing.
  rig.device.address = "127.255.255.255";
  CString state;
  EXPECT_TRUE(rig.Make()->GetInterfaceConnection(0, state));
  EXPECT_EQ(state, "OFFLINE");
}

}  // namespace
}  // namespace plenvar::test
