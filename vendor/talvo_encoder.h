#pragma once

#include <string>

#include <boost/optional.hpp>

#include "vendor/talvo_camera.h"

namespace plenvar::talvo_camera {

// The camera class for encoders that steer analogue heads. They take every PTZ command on one resource, as a query, and
// know one motion at a time at seven speeds. In all else it is a CTalvoCamera, and is owned and shared like one.
//
// It is here for a plug-in's factory to create; the one of CorvelBasicX doesn't.
class CTalvoEncoder : public CTalvoCamera {
 public:
  using CTalvoCamera::CTalvoCamera;

  bool IsPtzSupported() override;
  CError SetContinuousPtz(int camera, int pan, int tilt, int zoom) override;
  CError SetContinuousPtzFocus(int camera, int speed) override;
  CError SetContinuousPtzIris(int camera, int speed) override;
  CError SetPtzPresetPos(int camera, int preset) override;
  CError CallPtzPresetPos(int camera, int preset) override;
  CError ClearPtzPresetPos(int camera, int preset) override;
  // These three name no pattern to the device.
  CError SelectPtzPattern(int camera, int pattern) override;
  CError StartPtzPatternRecord(int camera, int pattern) override;
  CError StopPtzPatternRecord(int camera, int pattern) override;

  // Sends the parameters that are present to the channel with that id. The texts go into the query as they are.
  CError EncoderPtzControl(int channel, const boost::optional<std::string>& command,
                           const boost::optional<std::string>& mode = {}, boost::optional<int> speed = {},
                           boost::optional<long long> presetNo = {}, boost::optional<long long> patrolNo = {});

 private:
  // Speed 0 stops the motion.
  CError Drive(int channel, const std::string& command, int speed);
  CError StopAllAxes(int channel);
  CError SendPresetCommand(const std::string& command, int camera, int preset, SCallSite site = {});
  CError SendPatternCommand(const std::string& command, const boost::optional<std::string>& mode, int camera,
                            int pattern, SCallSite site = {});
};

// From a host's speed, of either sign, to the encoder's 1 to 7.
int PtzSpeedLevel(int speed);

}  // namespace plenvar::talvo_camera
