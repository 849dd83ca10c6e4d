#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <boost/optional.hpp>

#include "platform/handlerimpl/codecs.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

using handler_impl::VideoCodec;

// The settings of one video stream, as they travel between the host, its database and the camera.
struct SBrisqVideoStreamConfig {
  enum Field : std::uint64_t {
    kResolution = 0x2,
    kFrameRate = 0x4,
    kQuality = 0x8,
    kBitRate = 0x10,
    kBitRateControl = 0x20,
    kProfile = 0x40,
    kKeyFrameInterval = 0x100,
    kAllFields = 0x1ff,
  };

  std::uint64_t mask = kAllFields;  // the fields to read from the database; nothing else looks at it
  VideoCodec codec = handler_impl::VideoCodec_Mjpeg;
  std::string resolution;  // such as "320x240"
  int frameRate = 0;       // per second
  boost::optional<int> quality;
  boost::optional<std::string> bitRateControl;
  boost::optional<int> bitRate;
  boost::optional<int> maxBitRate;
  boost::optional<std::string> profile;
  boost::optional<int> keyFrameInterval;

  bool isEqual(const SBrisqVideoStreamConfig& other) const;

  // One line for the log.
  std::string toString() const;
};

// The host's text form, one word of XML. Reading keeps the optional fields that the text leaves out.
std::ostream& operator<<(std::ostream& out, const SBrisqVideoStreamConfig& config);
std::istream& operator>>(std::istream& in, SBrisqVideoStreamConfig& config);

// Settings on their way through a camera's hook, which sets `storeBack` when it has changed them.
struct BrisqVideoCfgInDb {
  bool storeBack = false;
  SBrisqVideoStreamConfig settings;
};

// A stream of a video input as the recorder numbers it, and the profile that carries it as the camera does.
struct CNvrResourceId {
  int value;
};
struct CCameraProfileId {
  int value;
};

// `current`, unless a side of it is too large to be a default: then the largest of `resolutions` that isn't.
std::string pickDefaultResolution(const std::string& current, const std::vector<std::string>& resolutions);

}  // namespace plenvar::brisq_camera_base::v1_0
