// Properties and maintenance, from the host's call to the camera and back.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/plugin/loaded_plugin.h"
#include "tests/support/system_log.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using host::Await;
using host::ReadProperty;
using host::WriteProperty;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr char kIdentity[] = "/System/deviceInfo";
const CVector<CParameter> kFirstCamera{{"camera", "0"}};

// The first value, or "error CODE".
std::string Outcome(const CPropertyResponse& response) {
  if (response.getError()) return "error " + std::to_string(response.getError().getCode());
  return response.getValues().at(0).str();
}

std::vector<std::string> ReadAll(IDeviceController& controller, const CVector<CProperty>& properties) {
  CVector<CPropertyResponse> responses;
  EXPECT_EQ(Await([&](const CCallback& done) { controller.getProperties(PropReq_Value, properties, responses, done); }),
            CError::Success());
  std::vector<std::string> outcomes;
  for (const CPropertyResponse& response : responses) {
    outcomes.push_back(Outcome(response));
  }
  return outcomes;
}

bool Supports(IDeviceController& controller, CtlFunc feature) {
  bool supported = false;
  EXPECT_EQ(Await([&](const CCallback& done) { controller.queryFeature(feature, supported, done); }),
            CError::Success());
  return supported;
}

TEST(DeviceControl, ReadsAndWritesUnderEachKindOfLogin) {
  const CLoadedPlugin plugin;
  for (const SCameraSetup& setup : {SCameraSetup{.auth = camsim::Auth::Basic},
                                    {.auth = camsim::Auth::Digest},
                                    {.auth = camsim::Auth::Basic, .tls = true},
                                    {.auth = camsim::Auth::Digest, .tls = true}}) {
    CHostedCamera camera("fixed", setup);
    SCOPED_TRACE(camera.record.authentication.getSecure());
    const auto controller = plugin.Open(camera);

    EXPECT_EQ(Outcome(ReadProperty(*controller, "CameraName", kFirstCamera)), "Front door");
    EXPECT_EQ(WriteProperty(*controller, "CameraName", "R&D gate", kFirstCamera), CError::Success());
    EXPECT_EQ(camera.Documents().Value("/System/deviceInfo/deviceName"), "R&D gate");
    EXPECT_EQ(Outcome(ReadProperty(*controller, "CameraName", kFirstCamera)), "R&D gate");

    for (const camsim::SRequest& request : camera.Requests()) {
      EXPECT_EQ(request.auth, setup.auth) << request.target;
    }
  }
}

TEST(DeviceControl, ReadingAllUnitPropertiesTwiceFetchesTheIdentityOnce) {
  const CHostedCamera camera;
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  const CVector<CProperty> unit{CProperty("UnitProperties"), CProperty("UnitOemName"), CProperty("UnitModelName"),
                                CProperty("UnitSerial"), CProperty("UnitFirmwareVersion")};

  for (int round = 0; round < 2; ++round) {
    EXPECT_THAT(ReadAll(*controller, unit), ElementsAre(HasSubstr("Unit"), HasSubstr("Corvel"), "CBX-F210",
                                                        "02:cb:00:00:00:01", "V3.1.0 2024-01-15"));
  }
  EXPECT_EQ(camera.Requests(kIdentity).size(), 1U);
}

TEST(DeviceControl, ABadPropertyFailsAlone) {
  CHostedCamera camera;
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  ASSERT_TRUE(Supports(*controller, CtlFunc_Video));
  camera.AnswerGarbage(kIdentity);  // only the name is read afresh

  EXPECT_THAT(ReadAll(*controller, {CProperty("NoSuchProperty"), CProperty("CameraName"),
                                    CProperty("CameraName", {{"camera", "first"}}),
                                    CProperty("CameraName", kFirstCamera), CProperty("UnitModelName")}),
              ElementsAre("error 3", "error 12", "error 13", "error 2", "CBX-F210"));

  camera.Recover();
  EXPECT_EQ(Outcome(ReadProperty(*controller, "CameraName", kFirstCamera)), "Front door");
}

TEST(DeviceControl, ACameraThatIsDownFailsAndRecoversByItself) {
  CHostedCamera camera;
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  const auto name = [&] { return Outcome(ReadProperty(*controller, "CameraName", kFirstCamera)); };

  for (const char* when : {"before bring-up", "after bring-up"}) {
    camera.GoDown();
    EXPECT_EQ(name(), "error 7") << when;
    EXPECT_EQ(WriteProperty(*controller, "CameraName", "Lost", kFirstCamera).getCode(), kAccessFailure) << when;
    camera.ComeBack();
    EXPECT_TRUE(Eventually([&] { return name() == "Front door"; })) << when;
    EXPECT_EQ(WriteProperty(*controller, "CameraName", "Front door", kFirstCamera), CError::Success()) << when;
  }
}

TEST(DeviceControl, RebootsAndResets) {
  CHostedCamera camera;
  camera.Documents().SetValue("/System/deviceInfo/deviceName", "Changed");
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);

  EXPECT_TRUE(Supports(*controller, CtlFunc_Reboot));
  EXPECT_TRUE(Supports(*controller, CtlFunc_FactoryDefaults));
  EXPECT_FALSE(Supports(*controller, CtlFunc_PowerOff));
  EXPECT_EQ(Await([&](const CCallback& done) { controller->rebootDevice(false, done); }), CError::Success());
  EXPECT_EQ(Await([&](const CCallback& done) { controller->resetToFactoryDefaults(done); }), CError::Success());

  EXPECT_THAT(camera.WriteLines(), ElementsAre("PUT /System/reboot", "PUT /System/factoryDefault"));
  EXPECT_EQ(camera.Documents().Value("/System/deviceInfo/deviceName"), "Front door");
}

TEST(DeviceControl, NoLogOrErrorShowsThePassword) {
  CHostedCamera camera("fixed", {.user = "me", .password = "hunter2"});
  const CSystemLog systemLog;
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  std::string errors;
  const auto exercise = [&] {
    errors += Await([&](const CCallback& done) {
                plugin.Handler().testAuthentication(camera.Address().c_str(), camera.record.authentication, done);
              }).getDetails();
    errors += ReadProperty(*controller, "CameraName", kFirstCamera).getError().getDetails();
    errors += Await([&](const CCallback& done) { controller->rebootDevice(false, done); }).getDetails();
  };

  exercise();
  camera.Http().SetCredentials("me", "another");
  exercise();
  camera.GoDown();
  exercise();

  const std::string everything = errors + camera.DeviceLog() + systemLog.Text();
  EXPECT_THAT(systemLog.Text(), HasSubstr("talPutResource, url{"));
  EXPECT_THAT(everything, Not(HasSubstr("hunter2")));
  EXPECT_THAT(everything, Not(HasSubstr("bWU6aHVudGVyMg"))) << "as Basic sends it";
}

TEST(OemPtzRule, DomesNeedAPtzChannelAndOtherCamerasOneOfTwoModelNumbers) {
  const struct {
    const char* device;
    const char* model;
    bool ptzChannels;
    bool supported;
  } cases[] = {
      {"dome", "CBX-D420", true, true},        {"dome", "PQM4120-K307", false, false},
      {"fixed", "PQM4120-K307", false, true},  {"fixed", "TRV08H2KXLAS", false, true},
      {"fixed", "pqm4120-k307", false, false}, {"fixed", "PQM4120-K307A", false, false},
      {"fixed", "CBX-F210", false, false},     {"encoder", "CBX-E004", true, false},
  };
  const CLoadedPlugin plugin;
  for (const auto& test : cases) {
    CHostedCamera camera(test.device);
    camera.Documents().SetValue("/System/deviceInfo/model", test.model);
    if (!test.ptzChannels) camera.Documents().Remove("/PTZCtrl/channels");
    const auto controller = plugin.Open(camera);

    SCOPED_TRACE(std::string(test.device) + ' ' + test.model);
    EXPECT_EQ(Supports(*controller, CtlFunc_Ptz), test.supported);
    EXPECT_EQ(!ReadProperty(*controller, "PtzMethods", kFirstCamera).getValues().empty(), test.supported);
    COptional<CError> error;
    EXPECT_EQ(std::unique_ptr<CBasePtzController>(controller->createPtzController(0, error)) != nullptr,
              test.supported);
  }
}

}  // namespace
}  // namespace plenvar::test
