#include <climits>
#include <regex>

#include <gmock/gmock.h>

#include "tests/support/system_log.h"
#include "tests/vendor/vendor_device.h"
#include "vendor/talvo_encoder.h"

namespace plenvar::test {
namespace {

using namespace talvo_camera;
using testing::ElementsAre;
using testing::IsEmpty;

struct SCase {
  boost::function<CError(CTalvoCamera&, int input)> operation;
  std::string request;
  std::string logged{};  // so that the cases may leave it out
};

// A camera operation with its arguments after the input.
template <typename Operation, typename... Arguments>
auto Op(Operation operation, Arguments... arguments) {
  return [=](CTalvoCamera& camera, int input) { return (camera.*operation)(input, arguments...); };
}

auto Move(int pan, int tilt, int zoom) { return Op(&CTalvoCamera::SetContinuousPtz, pan, tilt, zoom); }

// The requests since the last call, as "METHOD target body", without the XML declaration and the layout.
std::vector<std::string> TakeRequests(CVendorDevice& device) {
  static const std::regex kLayout(R"(<\?.*\?>|\n *)");
  std::vector<std::string> lines;
  for (const camsim::SRequest& request : device.Requests()) {
    const std::string body = std::regex_replace(request.body, kLayout, "");
    lines.push_back(request.method + ' ' + request.target + (body.empty() ? "" : ' ' + body));
  }
  device.Http().ClearRequests();
  return lines;
}

// Each case sends its one request, sends nothing for an input that the device lacks, and passes a refusal on.
void ExpectRequests(CVendorDevice& device, CTalvoCamera& camera, int lastInput, const std::vector<SCase>& cases) {
  for (const SCase& each : cases) {
    SCOPED_TRACE(each.request);
    const CSystemLog log;
    EXPECT_EQ(each.operation(camera, lastInput), CError::Success());
    EXPECT_THAT(TakeRequests(device), ElementsAre(each.request));
    EXPECT_THAT(log.Text(), testing::HasSubstr(each.logged));

    for (const int input : {-1, lastInput + 1}) {
      const CError error = each.operation(camera, input);
      EXPECT_EQ(std::pair(error.getCode(), error.getOrigin()), std::pair(kFailed, kFromUnspecified));
    }
    EXPECT_THAT(TakeRequests(device), IsEmpty());

    device.RefuseWrites(camsim::kStatusBusy, "Head is parked");
    EXPECT_EQ(each.operation(camera, lastInput), CError(kDeviceStatus, kFromDevice, "Head is parked"));
    device.Recover();
    device.Http().ClearRequests();
  }
}

TEST(DomePtz, SendsEachCommandToTheResourceOfItsChannel) {
  CVendorDevice device("dome");
  const std::string head = "/ISAPI/PTZCtrl/channels/6";
  const std::string move = "PUT " + head + "/continuous <PTZData>";
  const std::string lens = "PUT /ISAPI/System/Video/inputs/channels/2";
  ExpectRequests(
      device, *device.BringUp(), 0,
      {
          {Move(0, 0, 0), move + "<pan>0</pan><tilt>0</tilt><zoom>0</zoom></PTZData>"},
          {Move(30, 0, 0), move + "<pan>30</pan><tilt>0</tilt></PTZData>"},
          {Move(0, 0, -40), move + "<zoom>-40</zoom></PTZData>"},
          {Move(0, 250, 10), move + "<pan>0</pan><tilt>250</tilt><zoom>10</zoom></PTZData>",
           "SetContinuousPtz, inputIndex:0, velocityPan:0, velocityTilt:250, velocityZoom:10"},
          {Op(&CTalvoCamera::SetContinuousPtzIris, 0), lens + "/iris <IrisData><iris>0</iris></IrisData>",
           "SetContinuousPtzIris, cameraIndex:0, iris_speed:0"},
          {Op(&CTalvoCamera::SetContinuousPtzFocus, -7), lens + "/focus <FocusData><focus>-7</focus></FocusData>"},
          {Op(&CTalvoCamera::AddPtzPresetPos, 0),
           "PUT " + head + "/presets/1 <PTZPreset><id>1</id><presetName>Preset 1</presetName></PTZPreset>"},
          {Op(&CTalvoCamera::SetPtzPresetPos, 4),
           "PUT " + head + "/presets/5 <PTZPreset><id>5</id><presetName>Preset 5</presetName></PTZPreset>"},
          {Op(&CTalvoCamera::CallPtzPresetPos, 4), "PUT " + head + "/presets/5/goto",
           "CallPtzPresetPos, input:0, presetIndex:4"},
          {Op(&CTalvoCamera::ClearPtzPresetPos, 4), "DELETE " + head + "/presets/5"},
          {Op(&CTalvoCamera::StartPtzPatternRecord, 2), "PUT " + head + "/patterns/3/recordstart"},
          {Op(&CTalvoCamera::StopPtzPatternRecord, 2), "PUT " + head + "/patterns/3/recordstop"},
          {Op(&CTalvoCamera::SelectPtzPattern, 2), "PUT " + head + "/patterns/3/start",
           "SelectPtzPattern, input:0, patternIndex:2"},
          {Op(&CTalvoCamera::ClearPtzPatternRecord, 2), "DELETE " + head + "/patterns/3"},
      });
}

TEST(DomePtz, TakesThePatternCountOfTheDevicesFamily) {
  const CTempDirectory data;
  std::filesystem::copy(SourcePath("data"), data.Path());
  data.Write("profile_dome.xml",
             std::regex_replace(ReadFile(data.Path() / "profile_dome.xml"), std::regex("<PtzPatternCount>"),
                                R"($&<DefaultValue conditions="familyId=TalEncoder">9</DefaultValue>)"));
  for (const auto& [family, expected] : {std::pair(CVendorDevice::kFamily, "4"), {"TalEncoder", "9"}}) {
    CVendorDevice device("dome");
    device.dataDirectory = data.Path();
    device.record.family = CFamilyId(family);
    CString count;
    EXPECT_EQ(device.BringUp()->GetPtzPatternCount(7, count), CError::Success());
    EXPECT_EQ(count, expected) << family;
  }
}

TEST(VendorPtz, NeedsTheRightKindOfDeviceAndAChannelOfItsProtocol) {
  const struct {
    const char* device;
    const char* removedList;
    const char* description;
    bool asDome, asEncoder;
  } cases[] = {
      {"dome", "", "IPDome", true, false},
      {"dome", "/PTZCtrl/channels", "IPDome", false, false},
      {"dome", "", "DVS", false, false},
      {"encoder", "", "DVS", false, true},
      {"encoder", "/PTZ/channels", "DVS", false, false},
      {"encoder", "", "IPDome", false, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << each.device << " as " << each.description << " without " << each.removedList);
    CVendorDevice device(each.device);
    device.Documents().Remove(each.removedList);
    device.Documents().SetValue("/System/deviceInfo/deviceDescription", each.description);
    EXPECT_EQ(device.BringUp()->IsPtzSupported(), each.asDome);
    EXPECT_EQ(device.BringUp<CTalvoEncoder>()->IsPtzSupported(), each.asEncoder);
  }
}

std::string Command(const std::string& query) { return "PUT /PTZ/channels/28/PTZControl?command=" + query; }

TEST(EncoderPtz, SendsEachCommandAsAQueryToItsChannel) {
  CVendorDevice device("encoder");
  ExpectRequests(device, *device.BringUp<CTalvoEncoder>(), 3,
                 {
                     {Move(50, 20, 0), Command("PAN_RIGHT&mode=start&speed=4"),
                      "EncoderPtzControl, /PTZ/channels/28/PTZControl?command=PAN_RIGHT"},
                     {Move(-20, 0, 20), Command("PAN_LEFT&mode=start&speed=2")},
                     {Move(INT_MIN, INT_MAX, INT_MAX), Command("PAN_LEFT&mode=start&speed=7")},
                     {Move(-5, 60, 0), Command("TILT_UP&mode=start&speed=5")},
                     {Move(10, -40, 40), Command("TILT_DOWN&mode=start&speed=3")},
                     {Move(30, 30, 30), Command("UP_RIGHT&mode=start&speed=3")},
                     {Move(-30, 30, 0), Command("UP_LEFT&mode=start&speed=3")},
                     {Move(1, -1, 0), Command("DOWN_RIGHT&mode=start&speed=1")},
                     {Move(INT_MIN, INT_MIN, 0), Command("DOWN_LEFT&mode=start&speed=7")},
                     {Move(69, -69, 70), Command("ZOOM_IN&mode=start&speed=6")},
                     {Move(0, 0, -90), Command("ZOOM_OUT&mode=start&speed=7")},
                     {Op(&CTalvoCamera::SetContinuousPtzIris, 50), Command("IRIS_OPEN&mode=start&speed=4")},
                     {Op(&CTalvoCamera::SetContinuousPtzIris, -5), Command("IRIS_CLOSE&mode=start&speed=1")},
                     {Op(&CTalvoCamera::SetContinuousPtzIris, 0), Command("IRIS_OPEN&mode=stop")},
                     {Op(&CTalvoCamera::SetContinuousPtzFocus, 14), Command("FOCUS_NEAR&mode=start&speed=2")},
                     {Op(&CTalvoCamera::SetContinuousPtzFocus, -100), Command("FOCUS_FAR&mode=start&speed=7")},
                     {Op(&CTalvoCamera::SetContinuousPtzFocus, 0), Command("FOCUS_NEAR&mode=stop")},
                     {Op(&CTalvoCamera::AddPtzPresetPos, 0), Command("SET_PRESET&presetNo=1")},
                     {Op(&CTalvoCamera::SetPtzPresetPos, 4), Command("SET_PRESET&presetNo=5"),
                      "SetPtzPresetPos, inputIndex:3, positionIndex:4"},
                     {Op(&CTalvoCamera::CallPtzPresetPos, 4), Command("GOTO_PRESET&presetNo=5")},
                     {Op(&CTalvoCamera::ClearPtzPresetPos, 4), Command("CLE_PRESET&presetNo=5")},
                     {Op(&CTalvoCamera::StartPtzPatternRecord, 2), Command("MEM_PATTERN&mode=start")},
                     {Op(&CTalvoCamera::StopPtzPatternRecord, 2), Command("MEM_PATTERN&mode=stop")},
                     {Op(&CTalvoCamera::SelectPtzPattern, 2), Command("RUN_PATTERN"),
                      "SelectPtzPattern, inputIndex:3, patternIndex:2"},
                 });
}

TEST(EncoderPtz, AStopTriesAllThreeAxesAndReportsTheFirstThatFailed) {
  CVendorDevice device("encoder");
  const auto camera = device.BringUp<CTalvoEncoder>();
  for (const std::vector<std::string>& refused :
       std::vector<std::vector<std::string>>{{}, {"PAN"}, {"TILT"}, {"ZOOM"}, {"PAN", "TILT", "ZOOM"}}) {
    device.Recover();
    for (const std::string& axis : refused) {
      device.RefuseWrites(camsim::kStatusBusy, axis, "/PTZ/channels/28/PTZControl?command=" + axis);
    }

    EXPECT_EQ(camera->SetContinuousPtz(3, 0, 0, 0),
              refused.empty() ? CError::Success() : CError(kDeviceStatus, kFromDevice, refused.front()));
    EXPECT_THAT(TakeRequests(device),
                ElementsAre(Command("PAN_LEFT&mode=stop"), Command("TILT_UP&mode=stop"), Command("ZOOM_IN&mode=stop")));
  }
}

// Those it doesn't replace are the dome's, on a channel list that an encoder doesn't have.
TEST(EncoderPtz, CannotCancelARecordingOrClearAPattern) {
  CVendorDevice device("encoder");
  const auto camera = device.BringUp<CTalvoEncoder>();
  EXPECT_EQ(camera->CancelPtzPatternRecord(3, 2), CError(kNotSupported, kFromUnspecified, "Not supported feature"));
  const CError cleared = camera->ClearPtzPatternRecord(3, 2);
  EXPECT_EQ(std::pair(cleared.getCode(), cleared.getOrigin()), std::pair(kFailed, kFromUnspecified));
  EXPECT_THAT(device.Writes(), IsEmpty());
}

TEST(EncoderPtz, HasSevenSpeedLevels) {
  const std::pair<int, int> speedsOfLevel[] = {{0, 13},  {14, 27}, {28, 41},     {42, 55},
                                               {56, 69}, {70, 83}, {84, INT_MAX}};
  int level = 0;
  for (const auto& [slowest, fastest] : speedsOfLevel) {
    ++level;
    for (const int speed : {slowest, fastest, -slowest, -fastest}) {
      EXPECT_EQ(PtzSpeedLevel(speed), level) << speed;
    }
  }
  EXPECT_EQ(PtzSpeedLevel(INT_MIN), 7);
}

}  // namespace
}  // namespace plenvar::test
