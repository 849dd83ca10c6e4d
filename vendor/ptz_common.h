#pragma once

// What the PTZ operations of domes and of encoders have in common.

#include "framework/services/log.h"

namespace plenvar::talvo_camera {

// The host counts presets and patterns from 0, devices from 1.
inline long long DeviceSlotNumber(int index) { return index + 1LL; }

// Logs the answer of `IsPtzSupported`, and returns it.
inline bool LoggedPtzSupport(bool supported) {
  brisq_utility::LogDebug("%s, result{%d}", "IsPtzSupported", supported);
  return supported;
}

inline void LogMove(int input, int pan, int tilt, int zoom) {
  brisq_utility::LogDebug("%s, inputIndex:%d, velocityPan:%d, velocityTilt:%d, velocityZoom:%d", "SetContinuousPtz",
                          input, pan, tilt, zoom);
}

// `part` is "iris" or "focus".
inline void LogLensMove(const char* operation, int camera, const char* part, int speed) {
  brisq_utility::LogDebug("%s, cameraIndex:%d, %s_speed:%d", operation, camera, part, speed);
}

}  // namespace plenvar::talvo_camera
