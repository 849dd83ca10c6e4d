#include "vendor/talvo_encoder.h"

#include <algorithm>
#include <cstdlib>

#include "framework/services/text.h"
#include "vendor/ptz_common.h"

namespace plenvar::talvo_camera {
namespace {

constexpr int kSpeedsPerLevel = 14;
constexpr int kFastestLevel = 7;

const std::string kStart = "start";
const std::string kStop = "stop";

// Wider than int, whose smallest value has no counterpart above zero.
long long Magnitude(int speed) { return std::llabs(speed); }

struct SMotion {
  const char* command;
  int speed;
};

// The fastest axis wins, and the others are dropped. Not for three speeds of 0.
SMotion ChooseMotion(int pan, int tilt, int zoom) {
  if (Magnitude(zoom) > std::max(Magnitude(pan), Magnitude(tilt))) return {zoom > 0 ? "ZOOM_IN" : "ZOOM_OUT", zoom};
  if (Magnitude(tilt) > Magnitude(pan)) return {tilt > 0 ? "TILT_UP" : "TILT_DOWN", tilt};
  if (Magnitude(pan) > Magnitude(tilt)) return {pan > 0 ? "PAN_RIGHT" : "PAN_LEFT", pan};
  if (tilt > 0) return {pan > 0 ? "UP_RIGHT" : "UP_LEFT", pan};
  return {pan > 0 ? "DOWN_RIGHT" : "DOWN_LEFT", pan};
}

template <typename T>
void AppendParameter(std::string& query, const std::string& name, const boost::optional<T>& value) {
  if (value) query += (query.empty() ? '?' : '&') + name + '=' + ToText(*value);
}

}  // namespace

int PtzSpeedLevel(int speed) {
  return static_cast<int>(std::min<long long>(Magnitude(speed) / kSpeedsPerLevel + 1, kFastestLevel));
}

bool CTalvoEncoder::IsPtzSupported() { return LoggedPtzSupport(talIsEncoder() && !m_ptzChannelIds.Empty()); }

CError CTalvoEncoder::SetContinuousPtz(int camera, int pan, int tilt, int zoom) {
  LogMove(camera, pan, tilt, zoom);
  return Guarded([&] {
    const int channel = m_ptzChannelIds.At(camera);
    if (pan == 0 && tilt == 0 && zoom == 0) return StopAllAxes(channel);
    const SMotion motion = ChooseMotion(pan, tilt, zoom);
    return Drive(channel, motion.command, motion.speed);
  });
}

// A failure doesn't keep the other axes from being stopped, and their success doesn't hide it: the head may still move.
CError CTalvoEncoder::StopAllAxes(int channel) {
  CError firstFailure = CError::Success();
  for (const char* command : {"PAN_LEFT", "TILT_UP", "ZOOM_IN"}) {
    const CError result = Drive(channel, command, 0);
    if (!firstFailure) firstFailure = result;
  }
  return firstFailure;
}

CError CTalvoEncoder::SetContinuousPtzFocus(int camera, int speed) {
  LogLensMove(__func__, camera, "focus", speed);
  return Guarded([&] { return Drive(m_ptzChannelIds.At(camera), speed < 0 ? "FOCUS_FAR" : "FOCUS_NEAR", speed); });
}

CError CTalvoEncoder::SetContinuousPtzIris(int camera, int speed) {
  LogLensMove(__func__, camera, "iris", speed);
  return Guarded([&] { return Drive(m_ptzChannelIds.At(camera), speed < 0 ? "IRIS_CLOSE" : "IRIS_OPEN", speed); });
}

CError CTalvoEncoder::Drive(int channel, const std::string& command, int speed) {
  if (speed == 0) return EncoderPtzControl(channel, command, kStop);
  return EncoderPtzControl(channel, command, kStart, PtzSpeedLevel(speed));
}

CError CTalvoEncoder::SetPtzPresetPos(int camera, int preset) {
  return SendPresetCommand("SET_PRESET", camera, preset);
}

CError CTalvoEncoder::CallPtzPresetPos(int camera, int preset) {
  return SendPresetCommand("GOTO_PRESET", camera, preset);
}

CError CTalvoEncoder::ClearPtzPresetPos(int camera, int preset) {
  return SendPresetCommand("CLE_PRESET", camera, preset);
}

CError CTalvoEncoder::SendPresetCommand(const std::string& command, int camera, int preset, SCallSite site) {
  LogDebug("%s, inputIndex:%d, positionIndex:%d", site.operation, camera, preset);
  return Guarded(
      [&] { return EncoderPtzControl(m_ptzChannelIds.At(camera), command, {}, {}, DeviceSlotNumber(preset)); }, site);
}

CError CTalvoEncoder::SelectPtzPattern(int camera, int pattern) {
  return SendPatternCommand("RUN_PATTERN", boost::none, camera, pattern);
}

CError CTalvoEncoder::StartPtzPatternRecord(int camera, int pattern) {
  return SendPatternCommand("MEM_PATTERN", kStart, camera, pattern);
}

CError CTalvoEncoder::StopPtzPatternRecord(int camera, int pattern) {
  return SendPatternCommand("MEM_PATTERN", kStop, camera, pattern);
}

CError CTalvoEncoder::SendPatternCommand(const std::string& command, const boost::optional<std::string>& mode,
                                         int camera, int pattern, SCallSite site) {
  LogDebug("%s, inputIndex:%d, patternIndex:%d", site.operation, camera, pattern);
  return Guarded([&] { return EncoderPtzControl(m_ptzChannelIds.At(camera), command, mode); }, site);
}

CError CTalvoEncoder::EncoderPtzControl(int channel, const boost::optional<std::string>& command,
                                        const boost::optional<std::string>& mode, boost::optional<int> speed,
                                        boost::optional<long long> presetNo, boost::optional<long long> patrolNo) {
  return Guarded([&, operation = __func__] {
    std::string query;
    AppendParameter(query, "command", command);
    AppendParameter(query, "mode", mode);
    AppendParameter(query, "speed", speed);
    AppendParameter(query, "presetNo", presetNo);
    AppendParameter(query, "patrolNo", patrolNo);
    const std::string path = kPtzChannels.Path(channel, "/PTZControl" + query);
    LogDebug("%s, %s", operation, path.c_str());
    return talPutResource(path, "");
  });
}

}  // namespace plenvar::talvo_camera
