#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/support/waiting.h"
#include "tests/vendor/vendor_device.h"

namespace plenvar::test {
namespace {

using namespace talvo_camera;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

// Shows what the operations of derived cameras see.
class COpenCamera : public CTalvoCamera {
 public:
  using CTalvoCamera::CTalvoCamera;
  using CTalvoCamera::m_audioChannelIds;
  using CTalvoCamera::m_imageChannelIds;
  using CTalvoCamera::m_ioInputIds;
  using CTalvoCamera::m_ptzChannelIds;
  using CTalvoCamera::m_ptzCtrlChannelIds;
  using CTalvoCamera::m_resourceCache;
  using CTalvoCamera::m_videoInputIds;
};

std::vector<std::string> Targets(const CVendorDevice& device) {
  std::vector<std::string> targets;
  for (const camsim::SRequest& request : device.Requests()) {
    targets.push_back(request.target);
  }
  return targets;
}

std::string ListOf(const std::string& element, const std::vector<std::string>& ids) {
  std::string list = "<List>";
  for (const std::string& id : ids) {
    list += '<' + element + "><id>" + id + "</id></" + element + '>';
  }
  return list + "</List>";
}

TEST(VendorBringUp, ReadsTheIdentityAndEachListOnce) {
  CVendorDevice device("encoder");
  const auto camera = device.NewCamera<COpenCamera>();
  ASSERT_TRUE(camera->initialize());

  EXPECT_THAT(Targets(device),
              ElementsAre("/System/deviceInfo", "/Video/inputs/channels", "/Streaming/channels", "/Audio/channels",
                          "/IO/inputs", "/PTZ/channels", "/PTZCtrl/channels", "/Image/channels"));
  EXPECT_THAT(camera->m_videoInputIds.All(), ElementsAre(2, 3, 5, 8));
  EXPECT_THAT(camera->m_audioChannelIds.All(), ElementsAre(12, 13, 15, 18));
  EXPECT_THAT(camera->m_ioInputIds.All(), ElementsAre(31, 32, 35, 38));
  EXPECT_THAT(camera->m_ptzChannelIds.All(), ElementsAre(22, 23, 25, 28));
  EXPECT_THAT(camera->m_ptzCtrlChannelIds.All(), IsEmpty());
  EXPECT_THAT(camera->m_imageChannelIds.All(), ElementsAre(2, 3, 5, 8));
}

TEST(VendorBringUp, AListThatIsRefusedOrUnreadableCostsOnlyItsOwnChannels) {
  CVendorDevice device;
  device.FailWith(camsim::kHttpServerError, "/Audio/channels");
  device.AnswerGarbage("/Image/channels");
  device.Documents().Set("/IO/inputs", ListOf("IOInputPort", {"7", "3", "third", "9"}));
  const auto camera = device.BringUp<COpenCamera>();

  EXPECT_THAT(camera->m_audioChannelIds.All(), IsEmpty());
  EXPECT_THAT(camera->m_imageChannelIds.All(), IsEmpty());
  EXPECT_THAT(camera->m_ioInputIds.All(), ElementsAre(7, 3));
  EXPECT_THAT(camera->m_videoInputIds.All(), ElementsAre(1));
}

TEST(VendorBringUp, ADeviceThatGoesAwayHalfWayIsRetriedAndLosesNoChannel) {
  CVendorDevice device("dome");
  device.HangUp("/IO/inputs");
  const auto camera = device.NewCamera<COpenCamera>();
  ASSERT_FALSE(camera->initialize());

  device.Recover();
  // Meanwhile the host asks from its own thread, which the thread sanitizer watches.
  ASSERT_TRUE(Eventually([&] {
    SDiscoveryInfo info;
    EXPECT_EQ(camera->GetDiscoveryInfoBrief(info), CError::Success());
    EXPECT_EQ(info.cameraCount.value_or(0), 1);
    EXPECT_TRUE(camera->talIsIPDome());
    EXPECT_EQ(camera->m_videoInputIds.At(0), 2);
    return camera->initialize();
  }));

  EXPECT_THAT(camera->m_ioInputIds.All(), ElementsAre(4, 9));
  CVector<CString> ptzProperties;
  camera->GetPtzProperties(0, ptzProperties);
  EXPECT_THAT(ptzProperties, testing::Not(IsEmpty()));
}

TEST(VendorBringUp, NeedsTheDeviceDescription) {
  CVendorDevice device;
  device.Documents().RemoveElement(kDeviceInfoPath, "deviceDescription");
  const auto camera = device.NewCamera();

  EXPECT_FALSE(camera->initialize());
  EXPECT_EQ(camera->TalCustomInitialize(),
            CError(kNotSupported, kFromDevice, "Can not find node: //deviceDescription"));
  EXPECT_THAT(Targets(device), ElementsAre(kDeviceInfoPath));
}

TEST(VendorBringUp, TheDescriptionTellsTheKindOfDevice) {
  const std::pair<const char*, const char*> cases[] = {
      {"Outdoor ipcamera", "camera"}, {"IP Camera", ""}, {"IPDOME", "dome"}, {"4ch dvs", "encoder"}, {"DVR", "encoder"},
  };
  CVendorDevice device;
  for (const auto& [description, kind] : cases) {
    device.Documents().SetValue("/System/deviceInfo/deviceDescription", description);
    const auto camera = device.BringUp();
    EXPECT_EQ(std::string(camera->talIsIPCamera() ? "camera" : "") + (camera->talIsIPDome() ? "dome" : "") +
                  (camera->talIsEncoder() ? "encoder" : ""),
              kind);
    EXPECT_EQ(camera->GetDeviceClass(), camera->talIsEncoder() ? DeviceClass_Encoder : DeviceClass_Camera);
    EXPECT_FALSE(camera->talIsFisheye());
  }
  EXPECT_TRUE(CVendorDevice("fisheye").BringUp()->talIsFisheye());
}

TEST(VendorBringUp, ACameraWithoutPtzLosesTheProfilesPtzListsAndOthersKeepThem) {
  const auto ptzNames = [](CTalvoCamera& camera) {
    CVector<CString> names;
    camera.GetPtzProperties(0, names);
    camera.GetPtzMethods(0, names);
    return names;
  };
  CVendorDevice device("dome");
  const auto withPtz = device.BringUp();
  device.Documents().Remove("/PTZCtrl/channels");
  const auto withoutPtz = device.BringUp();

  EXPECT_THAT(ptzNames(*withPtz), testing::IsSupersetOf({"PtzPresetCount", "PtzAddPreset"}));
  EXPECT_THAT(ptzNames(*withoutPtz), IsEmpty());
}

TEST(VendorBringUp, StreamsBelongToTheInputInTheirHundreds) {
  CVendorDevice device;
  device.Documents().Set("/Video/inputs/channels", ListOf("VideoInputChannel", {"2", "1", "4"}));
  device.Documents().Set("/Streaming/channels", ListOf("StreamingChannel", {"202", "101", "99", "201", "2", "301"}));
  const auto camera = device.BringUp();

  EXPECT_THAT(camera->TalGetAssociateStreamIds(0), ElementsAre(202, 201));
  EXPECT_THAT(camera->TalGetAssociateStreamIds(1), ElementsAre(101, 99, 2));
  EXPECT_THAT(camera->TalGetAssociateStreamIds(2), IsEmpty());
  EXPECT_THROW(camera->TalGetAssociateStreamIds(3), std::out_of_range);
  EXPECT_THROW(camera->TalGetAssociateStreamIds(-1), std::out_of_range);
}

TEST(VendorCache, DroppingAGroupRefetchesExactlyItsDocuments) {
  constexpr int kNoGroup = 0;
  const std::map<int, std::vector<std::string>> groups = {
      {kNoGroup, {"/System/deviceInfo", "/ISAPI/System/fisheye", "/PTZCtrl/channels", "/Image/channels/1"}},
      {1,
       {"/IO", "/IO/status", "/IO/inputs", "/IO/inputs/4", "/IO/inputs/4/status", "/IO/inputs/9",
        "/IO/inputs/9/status"}},
      {2, {"/Video/inputs", "/Video/inputs/channels", "/Video/inputs/channels/2"}},
      {3, {"/Audio/channels", "/Audio/channels/5"}},
      {4,
       {"/Streaming/channels", "/Streaming/channels/201", "/Streaming/channels/201/capabilities",
        "/Streaming/channels/202", "/Streaming/channels/202/capabilities"}},
      {7,
       {"/Image/channels", "/Image/channels/2", "/Image/channels/2/capabilities", "/Image/channels/2/WDR",
        "/Image/channels/2/Color", "/Image/channels/2/Sharpness", "/Image/channels/2/powerLineFrequency"}},
  };
  CVendorDevice device("dome");
  const auto camera = device.BringUp<COpenCamera>();
  device.Intercept([](const camsim::SRequest&) { return camsim::SReply::Ok("<any/>"); });
  const auto fetchedByReadingAll = [&] {
    device.Http().ClearRequests();
    for (const auto& group : groups) {
      for (const std::string& path : group.second) {
        camera->m_resourceCache[path];
      }
    }
    return Targets(device);
  };
  fetchedByReadingAll();

  for (const auto& [group, paths] : groups) {
    if (group == kNoGroup) continue;
    camera->m_resourceCache.EraseGroup(group);
    EXPECT_THAT(fetchedByReadingAll(), UnorderedElementsAreArray(paths));
  }
}

}  // namespace
}  // namespace plenvar::test
