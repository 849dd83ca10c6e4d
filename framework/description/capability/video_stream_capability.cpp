#include "framework/description/capability/video_stream_capability.h"

#include <ostream>

#include <boost/make_shared.hpp>

#include "platform/streamcfg/video_capabilities.h"

namespace plenvar::brisq_capability {
namespace {

using namespace handler_impl;
using namespace streamconfig;

boost::shared_ptr<CVideoMjpegCaps> MakeMjpegCaps(const SBrisqVideoStreamCapability& from) {
  auto caps = boost::make_shared<CVideoMjpegCaps>(from.resolutions, from.frameRates, from.qualities);
  caps->setDefaultResolution(from.resolutionDefault);
  return caps;
}

template <typename Caps>
boost::shared_ptr<Caps> MakeInterFrameCaps(const SBrisqVideoStreamCapability& from) {
  auto caps = boost::make_shared<Caps>(from.resolutions, from.frameRates, from.bitRateControls, from.bitRates,
                                       from.spareValueSet, from.profiles, from.qualities, from.keyFrameIntervals);
  caps->setDefaultResolution(from.resolutionDefault);
  caps->setDefaultProfile(from.profileDefault);
  caps->setDefaultBitRateControl(from.bitRateControlDefault);
  return caps;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const VideoStreamCapabilities& caps) {
  const auto ifOffered = [&](VideoCodec codec, auto make) {
    const auto entry = caps.find(codec);
    return entry == caps.end() ? nullptr : make(entry->second);
  };
  const CVideoResourceCapabilities document(ifOffered(VideoCodec_Mjpeg, MakeMjpegCaps),
                                            ifOffered(VideoCodec_Mpeg4, MakeInterFrameCaps<CVideoMpeg4Caps>),
                                            ifOffered(VideoCodec_H264, MakeInterFrameCaps<CVideoH264Caps>));
  return out << document.getXmlDump();
}

}  // namespace plenvar::brisq_capability
