// PTZ as domes speak it: a resource for each command. Speeds go out as the host gave them.

#include "framework/camera/conditions_maker.h"
#include "vendor/ptz_common.h"
#include "vendor/talvo_camera.h"

namespace plenvar::talvo_camera {

// A request about one preset or pattern.
struct SSlotRequest {
  enum class Form { Store, Command, Delete };

  const char* kind;
  Form form;
  const char* command = "";  // below the slot's resource
};

namespace {

using Form = SSlotRequest::Form;

constexpr SSlotRequest kStorePreset{"preset", Form::Store};
constexpr SSlotRequest kGoToPreset{"preset", Form::Command, "/goto"};
constexpr SSlotRequest kClearPreset{"preset", Form::Delete};
constexpr SSlotRequest kRunPattern{"pattern", Form::Command, "/start"};
constexpr SSlotRequest kStartRecording{"pattern", Form::Command, "/recordstart"};
constexpr SSlotRequest kStopRecording{"pattern", Form::Command, "/recordstop"};
constexpr SSlotRequest kClearPattern{"pattern", Form::Delete};

std::string HeadPath(int channel) { return "/ISAPI" + kPtzCtrlChannels.Path(channel); }

// A move names only the motor that it is for. A stop names both.
std::string MoveDocument(int pan, int tilt, int zoom) {
  const bool turns = pan != 0 || tilt != 0;
  const bool stops = !turns && zoom == 0;
  std::vector<SChildElement> speeds;
  if (turns || stops) speeds = {{"pan", std::to_string(pan)}, {"tilt", std::to_string(tilt)}};
  if (zoom != 0 || stops) speeds.push_back({"zoom", std::to_string(zoom)});
  return BuildDocument("PTZData", speeds);
}

}  // namespace

bool CTalvoCamera::IsPtzSupported() { return LoggedPtzSupport(talIsIPDome() && !m_ptzCtrlChannelIds.Empty()); }

CError CTalvoCamera::GetPtzPatternCount(int /*camera*/, CString& value) {
  return Guarded([&] {
    return GetValueFromCapability(PtzPatternCount, value,
                                  SConditionsMaker::Make("familyId", m_deviceContext->getFamilyId().str()));
  });
}

CError CTalvoCamera::SetContinuousPtz(int camera, int pan, int tilt, int zoom) {
  LogMove(camera, pan, tilt, zoom);
  return Guarded([&] {
    return talPutResource(HeadPath(m_ptzCtrlChannelIds.At(camera)) + "/continuous", MoveDocument(pan, tilt, zoom));
  });
}

CError CTalvoCamera::SetContinuousPtzFocus(int camera, int speed) {
  return MoveLens(camera, "FocusData", "focus", speed);
}

CError CTalvoCamera::SetContinuousPtzIris(int camera, int speed) { return MoveLens(camera, "IrisData", "iris", speed); }

CError CTalvoCamera::MoveLens(int camera, const char* root, const std::string& part, int speed, SCallSite site) {
  LogLensMove(site.operation, camera, part.c_str(), speed);
  const auto send = [&] {
    const std::string path = "/ISAPI/System" + kVideoInputs.Path(m_videoInputIds.At(camera), '/' + part);
    return talPutResource(path, BuildDocument(root, {{part, std::to_string(speed)}}));
  };
  return Guarded(send, site);
}

CError CTalvoCamera::SetPtzPresetPos(int camera, int preset) { return SendSlotRequest(kStorePreset, camera, preset); }

CError CTalvoCamera::CallPtzPresetPos(int camera, int preset) { return SendSlotRequest(kGoToPreset, camera, preset); }

CError CTalvoCamera::ClearPtzPresetPos(int camera, int preset) { return SendSlotRequest(kClearPreset, camera, preset); }

CError CTalvoCamera::SelectPtzPattern(int camera, int pattern) { return SendSlotRequest(kRunPattern, camera, pattern); }

CError CTalvoCamera::StartPtzPatternRecord(int camera, int pattern) {
  return SendSlotRequest(kStartRecording, camera, pattern);
}

CError CTalvoCamera::StopPtzPatternRecord(int camera, int pattern) {
  return SendSlotRequest(kStopRecording, camera, pattern);
}

CError CTalvoCamera::ClearPtzPatternRecord(int camera, int pattern) {
  return SendSlotRequest(kClearPattern, camera, pattern);
}

CError CTalvoCamera::SendSlotRequest(const SSlotRequest& request, int camera, int index, SCallSite site) {
  LogDebug("%s, input:%d, %sIndex:%d", site.operation, camera, request.kind, index);
  const auto send = [&] {
    const std::string number = std::to_string(DeviceSlotNumber(index));
    const std::string slot = HeadPath(m_ptzCtrlChannelIds.At(camera)) + '/' + request.kind + "s/" + number;
    if (request.form == Form::Delete) return talDeleteResource(slot, "");
    if (request.form == Form::Command) return talPutResource(slot + request.command, "");
    return talPutResource(slot, BuildDocument("PTZPreset", {{"id", number}, {"presetName", "Preset " + number}}));
  };
  return Guarded(send, site);
}

}  // namespace plenvar::talvo_camera
