#include "tools/camsim/camera_simulator.h"

#include <future>

#include <gmock/gmock.h>

#include "tests/support/simulated_camera.h"
#include "tests/tools/camsim/transfer.h"

namespace plenvar::test {
namespace {

using namespace camsim;
using testing::HasSubstr;
using testing::Not;

SOutcome Ask(CCameraSimulator& camera, const std::string& method, const std::string& target,
             const std::string& body = "") {
  return Perform({camera.Http().Url(target), method, body, std::string(kCameraUser) + ":" + kCameraPassword});
}

auto HasStatus(int code) { return HasSubstr("<statusCode>" + std::to_string(code) + "</statusCode>"); }

TEST(CameraSimulator, PlaysEachDevice) {
  const std::pair<std::string, std::string> devices[] = {
      {"fixed", "CBX-F210"}, {"dome", "CBX-D420"}, {"fisheye", "CBX-P360"}, {"encoder", "CBX-E004"}};
  for (const auto& [device, model] : devices) {
    CSimulatedCamera camera(device);
    EXPECT_THAT(Ask(camera, "GET", "/System/deviceInfo").body, HasSubstr("<model>" + model + "</model>"));
    for (const int id : camera.Documents().Ids("/Streaming/channels")) {
      const std::string path = "/Streaming/channels/" + std::to_string(id);
      EXPECT_THAT(Ask(camera, "GET", path + "/capabilities").body, HasSubstr("<videoCodecType opt="));
      EXPECT_THAT(Ask(camera, "PUT", path, Ask(camera, "GET", path).body).body, HasStatus(kStatusOk));
    }
    EXPECT_EQ(Ask(camera, "GET", "/ISAPI/System/fisheye").status, device == "fisheye" ? kHttpOk : kHttpNotFound);
  }
}

TEST(CameraSimulator, ShowsAWriteInEveryDocumentUntilAFactoryReset) {
  CSimulatedCamera camera("encoder");
  EXPECT_THAT(Ask(camera, "PUT", "/Image/channels/3/Color", R"(<Color lns="x"><hueLevel>99</hueLevel></Color>)").body,
              HasStatus(kStatusOk));
  for (const char* path : {"/Image/channels/3/Color", "/Image/channels/3/capabilities", "/Image/channels"}) {
    EXPECT_THAT(Ask(camera, "GET", path).body, HasSubstr(">99</hueLevel>")) << path;
  }
  EXPECT_EQ(camera.Documents().Value("/Image/channels/2/Color/hueLevel"), "40");

  Ask(camera, "PUT", "/System/factoryDefault", "<factoryDefault><mode>basic</mode></factoryDefault>");
  EXPECT_EQ(camera.Documents().Value("/Image/channels/3/Color/hueLevel"), "40");
}

TEST(CameraSimulator, RefusesABadDocumentAndKeepsNoneOfIt) {
  const auto video = [](const std::string& settings) {
    return "<StreamingChannel><Video><fixedQuality>20</fixedQuality>" + settings + "</Video></StreamingChannel>";
  };
  const std::pair<std::string, int> cases[] = {
      {video("<maxFrameRate>"), kStatusMalformed},
      {"<Color/>", kStatusBadContent},
      {"<StreamingChannel><id>102</id></StreamingChannel>", kStatusBadContent},
      {video("<surprise>1</surprise>"), kStatusBadContent},
      {video("<videoCodecType/>"), kStatusBadContent},
      {video("<keyFrameInterval>251</keyFrameInterval>"), kStatusBadContent},
      {video("<videoResolutionHeight>720</videoResolutionHeight>"), kStatusBadContent},
  };
  CSimulatedCamera camera;
  const std::string path = "/Streaming/channels/101";
  const std::string before = Ask(camera, "GET", path).body;
  for (const auto& [document, status] : cases) {
    EXPECT_THAT(Ask(camera, "PUT", path, document).body, HasStatus(status)) << document;
  }
  EXPECT_EQ(Ask(camera, "GET", path).body, before);
}

TEST(CameraSimulator, TakesPtzCommandsOnItsOwnChannelsOnly) {
  CSimulatedCamera dome("dome");
  const std::string preset = "/ISAPI/PTZCtrl/channels/6/presets/2";
  EXPECT_THAT(Ask(dome, "PUT", preset, "<PTZPreset><id>2</id></PTZPreset>").body, HasStatus(kStatusOk));
  EXPECT_THAT(Ask(dome, "PUT", preset + "/goto").body, HasStatus(kStatusOk));
  EXPECT_THAT(Ask(dome, "DELETE", preset).body, HasStatus(kStatusOk));
  EXPECT_THAT(Ask(dome, "PUT", preset + "/goto").body, HasStatus(kStatusNotAllowed));
  EXPECT_EQ(Ask(dome, "DELETE", "/ISAPI/PTZCtrl/channels/1/presets/2").status, kHttpNotFound);

  CSimulatedCamera encoder("encoder");
  const std::string control = "/PTZ/channels/23/PTZControl?command=PAN_LEFT&mode=start&speed=";
  EXPECT_THAT(Ask(encoder, "PUT", control + "7").body, HasStatus(kStatusOk));
  EXPECT_THAT(Ask(encoder, "PUT", control + "8").body, HasStatus(kStatusBadContent));
}

TEST(CameraSimulator, ShowsADryContactInItsAlertsAndItsStatus) {
  CSimulatedCamera camera;
  auto listener = std::async(std::launch::async, [&] { return Ask(camera, "GET", kAlertStreamPath); });
  ASSERT_TRUE(camera.WaitForListeners());
  camera.SetDryContact(7, true);
  camera.HangUpListeners();

  EXPECT_THAT(listener.get().body, HasSubstr(IoAlert(7, "active")));
  EXPECT_THAT(Ask(camera, "GET", "/IO/inputs/7/status").body, HasSubstr(">active<"));
  EXPECT_THAT(Ask(camera, "GET", "/IO/inputs/3/status").body, HasSubstr(">inactive<"));
}

TEST(CameraSimulator, FailsOnlyWhereItIsToldAndUntilItRecovers) {
  CSimulatedCamera camera;
  camera.FailWith(kHttpServerError, "/IO");
  camera.RefuseWrites(kStatusBusy, "Busy");
  EXPECT_EQ(Ask(camera, "GET", "/IO/inputs").status, kHttpServerError);
  EXPECT_THAT(Ask(camera, "GET", "/System/deviceInfo").body, Not(HasSubstr("statusCode")));
  EXPECT_THAT(Ask(camera, "PUT", "/System/reboot").body, HasStatus(kStatusBusy));

  camera.Recover();
  EXPECT_EQ(Ask(camera, "GET", "/IO/inputs").status, kHttpOk);
}

}  // namespace
}  // namespace plenvar::test
