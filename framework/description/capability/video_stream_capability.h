#pragma once

// The settings that a video resource accepts, for each of its codecs. Plain values, filled from a profile or from the
// device's own answer.

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/handlerimpl/codecs.h"
#include "platform/streamcfg/value_set.h"

namespace plenvar::brisq_capability {

struct SBrisqVideoStreamCapability {
  std::vector<std::string> resolutions;
  std::string resolutionDefault;
  streamconfig::CValueSet frameRates;
  streamconfig::CValueSet qualities;
  std::vector<std::string> bitRateControls;
  std::string bitRateControlDefault;
  streamconfig::CValueSet bitRates;
  streamconfig::CValueSet spareValueSet;  // no profile fills it
  std::vector<std::string> profiles;
  std::string profileDefault;
  streamconfig::CValueSet keyFrameIntervals;
};

using VideoStreamCapabilities = std::map<handler_impl::VideoCodec, SBrisqVideoStreamCapability>;

// Writes the capability document that the host reads.
std::ostream& operator<<(std::ostream& out, const VideoStreamCapabilities& caps);

}  // namespace plenvar::brisq_capability
