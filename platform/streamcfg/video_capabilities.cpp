#include "platform/streamcfg/video_capabilities.h"

#include <utility>

#include "platform/streamcfg/xml_text.h"

namespace plenvar::streamconfig {
namespace {

using xml_text::Element;
using xml_text::Leaf;

template <typename T>
std::string ValuesXml(const std::vector<T>& values) {
  std::string markup;
  for (const T& value : values) {
    markup += Leaf("Value", value);
  }
  return markup;
}

std::string SettingXml(const char* name, const std::vector<std::string>& choices, const std::string& defaultChoice) {
  if (choices.empty()) return {};
  return Element(name, ValuesXml(choices) + (defaultChoice.empty() ? "" : Leaf("Default", defaultChoice)));
}

std::string SettingXml(const char* name, const CValueSet& set) {
  const std::string values =
      set.getValues() ? ValuesXml(*set.getValues())
                      : Leaf("Min", set.getMinimum()) + Leaf("Max", set.getMaximum()) + Leaf("Step", set.getStep());
  return values.empty() ? "" : Element(name, values + Leaf("Default", set.getDefault()));
}

std::string CodecXml(const char* name, const CVideoCodecCaps* caps) {
  return caps ? Element(name, caps->getSettingsXml()) : "";
}

}  // namespace

CVideoCodecCaps::CVideoCodecCaps(std::vector<std::string> resolutions, CValueSet frameRates, CValueSet qualities)
    : m_resolutions(std::move(resolutions)), m_frameRates(std::move(frameRates)), m_qualities(std::move(qualities)) {}

std::string CVideoCodecCaps::getSettingsXml() const {
  return SettingXml("Resolutions", m_resolutions, m_defaultResolution) + SettingXml("FrameRates", m_frameRates) +
         SettingXml("Qualities", m_qualities);
}

CVideoInterFrameCaps::CVideoInterFrameCaps(std::vector<std::string> resolutions, CValueSet frameRates,
                                           std::vector<std::string> bitRateControls, CValueSet bitRates,
                                           CValueSet maxBitRates, std::vector<std::string> profiles,
                                           CValueSet qualities, CValueSet keyFrameIntervals)
    : CVideoCodecCaps(std::move(resolutions), std::move(frameRates), std::move(qualities)),
      m_bitRateControls(std::move(bitRateControls)),
      m_bitRates(std::move(bitRates)),
      m_maxBitRates(std::move(maxBitRates)),
      m_profiles(std::move(profiles)),
      m_keyFrameIntervals(std::move(keyFrameIntervals)) {}

std::string CVideoInterFrameCaps::getSettingsXml() const {
  return CVideoCodecCaps::getSettingsXml() + SettingXml("BitRateControls", m_bitRateControls, m_defaultBitRateControl) +
         SettingXml("BitRates", m_bitRates) + SettingXml("MaxBitRates", m_maxBitRates) +
         SettingXml("Profiles", m_profiles, m_defaultProfile) + SettingXml("KeyFrameIntervals", m_keyFrameIntervals);
}

CVideoResourceCapabilities::CVideoResourceCapabilities(boost::shared_ptr<CVideoMjpegCaps> mjpeg,
                                                       boost::shared_ptr<CVideoMpeg4Caps> mpeg4,
                                                       boost::shared_ptr<CVideoH264Caps> h264)
    : m_mjpeg(std::move(mjpeg)), m_mpeg4(std::move(mpeg4)), m_h264(std::move(h264)) {}

std::string CVideoResourceCapabilities::getXmlDump() const {
  return Element("VideoResourceCapabilities",
                 CodecXml("Mjpeg", m_mjpeg.get()) + CodecXml("Mpeg4", m_mpeg4.get()) + CodecXml("H264", m_h264.get()));
}

}  // namespace plenvar::streamconfig
