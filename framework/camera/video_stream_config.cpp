#include "framework/camera/video_stream_config.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <tuple>

#include <boost/lexical_cast.hpp>

#include "framework/services/text.h"
#include "platform/handlerapi/printf.h"
#include "platform/streamcfg/video_resource_stream.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

using namespace brisq_utility;
using streamconfig::CVideoResourceStream;

bool SBrisqVideoStreamConfig::isEqual(const SBrisqVideoStreamConfig& other) const {
  const auto settings = [](const SBrisqVideoStreamConfig& config) {
    return std::tie(config.codec, config.resolution, config.frameRate, config.quality, config.bitRateControl,
                    config.bitRate, config.maxBitRate, config.profile, config.keyFrameInterval);
  };
  return settings(*this) == settings(other);
}

std::string SBrisqVideoStreamConfig::toString() const {
  return device_handler::Printf(
      "codec=%s, resolution=%s, frameRate=%d, quality=%d, bitRateControl=%s, bitRate=%d, keyFrameInterval=%d",
      ToText(codec).c_str(), resolution.c_str(), frameRate, quality.value_or(-1),
      bitRateControl.value_or("(null)").c_str(), bitRate.value_or(-1), keyFrameInterval.value_or(-1));
}

std::ostream& operator<<(std::ostream& out, const SBrisqVideoStreamConfig& config) {
  return out << CVideoResourceStream(ToText(config.codec), config.resolution, config.frameRate, config.quality,
                                     config.bitRateControl, config.bitRate, config.maxBitRate, config.profile,
                                     config.keyFrameInterval)
                    .getXmlDump();
}

std::istream& operator>>(std::istream& in, SBrisqVideoStreamConfig& config) {
  std::string word;
  in >> word;
  const auto stream = CVideoResourceStream::getVideoResourceStream(word);
  if (!stream) {
    in.setstate(std::ios::failbit);
    return in;
  }

  config.codec = boost::lexical_cast<VideoCodec>(stream->getCodec());
  config.resolution = stream->getResolution();
  config.frameRate = stream->getFrameRate();
  if (stream->isQualitySet()) config.quality = stream->getQuality();
  if (stream->isBitRateControlSet()) config.bitRateControl = stream->getBitRateControl();
  if (stream->isBitRateSet()) config.bitRate = stream->getBitRate();
  if (stream->isMaxBitRateSet()) config.maxBitRate = stream->getMaxBitRate();
  if (stream->isProfileSet()) config.profile = stream->getProfile();
  if (stream->isKeyFrameIntervalSet()) config.keyFrameInterval = stream->getKeyFrameInterval();
  return in;
}

std::string pickDefaultResolution(const std::string& current, const std::vector<std::string>& resolutions) {
  constexpr long kLongestSide = 2039;

  const std::vector<std::string> sides = Split(current, 'x');
  if (sides.size() < 2 || (LeadingLong(sides[0]) <= kLongestSide && LeadingLong(sides[1]) <= kLongestSide)) {
    return current;
  }

  const auto fits = [](long side) { return side >= 1 && side <= kLongestSide; };
  std::pair<long, long> best(0, 0);
  for (const std::string& resolution : resolutions) {
    std::pair<long, long> size(0, 0);
    std::sscanf(resolution.c_str(), "%ldx%ld", &size.first, &size.second);
    if (fits(size.first) && fits(size.second) && size > best) best = size;
  }
  return best.first == 0 ? current : std::to_string(best.first) + 'x' + std::to_string(best.second);
}

}  // namespace plenvar::brisq_camera_base::v1_0
