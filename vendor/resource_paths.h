#pragma once

// The device resources that more than one concern names, and the cache groups that they fall into.

#include <string>

namespace plenvar::talvo_camera {

inline constexpr char kDeviceInfoPath[] = "/System/deviceInfo";
inline constexpr char kMacAddressXpath[] = "//macAddress";  // in that document
inline constexpr char kFisheyePath[] = "/ISAPI/System/fisheye";

// A list of channels, and where its document holds their ids.
struct SChannelList {
  const char* path;
  const char* idXpath;

  // The resource of one channel, or one below it: `kImageChannels.Path(1, "/Color")`.
  std::string Path(int id, const std::string& below = "") const { return path + ('/' + std::to_string(id)) + below; }
};

inline constexpr SChannelList kVideoInputs{"/Video/inputs/channels", "//VideoInputChannel/id"};
inline constexpr SChannelList kStreamingChannels{"/Streaming/channels", "//StreamingChannel/id"};
inline constexpr SChannelList kAudioChannels{"/Audio/channels", "//AudioChannel/id"};
inline constexpr SChannelList kIoInputs{"/IO/inputs", "//IOInputPort/id"};
inline constexpr SChannelList kPtzChannels{"/PTZ/channels", "//PTZChannel/id"};          // of encoders
inline constexpr SChannelList kPtzCtrlChannels{"/PTZCtrl/channels", "//PTZChannel/id"};  // of cameras
inline constexpr SChannelList kImageChannels{"/Image/channels", "//ImageChannel/id"};

// Several documents show the same setting, so a write drops its whole group from the cache.
enum CacheGroup : int {
  kIoGroup = 1,
  kVideoInputGroup = 2,
  kAudioGroup = 3,
  kStreamingGroup = 4,
  kImageGroup = 7,
};

}  // namespace plenvar::talvo_camera
