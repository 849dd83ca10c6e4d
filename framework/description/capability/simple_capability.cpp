#include "framework/description/capability/simple_capability.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <boost/lexical_cast.hpp>

#include "framework/services/log.h"

namespace plenvar::brisq_capability {
namespace {

using namespace brisq_handler_base;

struct SPropertyPlace {
  const char* parent;
  std::initializer_list<std::string_view> names;
};

// The properties that count only in their own place. Any other is found wherever it stands.
const SPropertyPlace PropertyXPathTable[] = {
    {"/Camera",
     {"UnitProperties", "InterfaceProperties", "CameraProperties", "LensProperties", "VpaProperties",
      "VideoCodecProperties", "VideoResourceProperties", "AudioInputProperties", "PtzProperties", "PtzMethods",
      "VideoEventProperties", "DryContactInputProperties", "RelayOutputProperties"}},
    {"/Camera/UnitProperties", {"UnitOemName", "UnitModelName", "UnitSerial", "UnitFirmwareVersion"}},
    {"/Camera/InterfaceProperties", {"InterfaceCount", "InterfaceMac", "InterfaceConnection"}},
    {"/Camera/CameraProperties", {"CameraCount", "CameraName", "CameraMaxStreams"}},
    {"/Camera/LensProperties",
     {"LensFocus", "LensAutoFocus", "LensIris", "LensAutoIris", "LensDayNightMode", "LensWdr"}},
    {"/Camera/VpaProperties",
     {"VpaVideoStandard", "VpaRotateImage", "VpaBrightness", "VpaContrast", "VpaHue", "VpaPanoramicDewarp",
      "VpaPanoramicMount", "VpaSharpness", "VpaWhiteBalance", "VpaBackLightComp", "VpaInterlaced", "VpaSaturation"}},
    {"/Camera/VideoCodecProperties",
     {"VideoCodecCount", "VideoCodecId", "VideoCodecName", "VideoCodecMime", "VideoCodecResolutionList",
      "VideoCodecMaxStreams", "VideoCodecStreams", "VideoCodecResolution", "VideoCodecBitRate", "VideoCodecQuality",
      "VideoCodecFrameRate", "VideoCodecKeyFrameInterval", "VideoCodecMaxBitRate", "VideoCodecBitRateControl",
      "VideoCodecProfile"}},
    {"/Camera/VideoResourceProperties", {"VideoResourceCount", "VideoResourceConfig", "VideoResourceCapabilities"}},
    {"/Camera/AudioInputProperties",
     {"AudioInputCount", "AudioInputVolume", "AudioInputCodecCount", "AudioInputCodecId", "AudioInputCodecName",
      "AudioInputCodecMime", "AudioInputStream", "AudioInputCodecBitRate", "AudioInputCodecQuality"}},
    {"/Camera/PtzProperties",
     {"PtzEnabled", "PtzPosition", "PtzNorthPos", "PtzInvert", "PtzPanPos", "PtzTiltPos", "PtzZoomPos",
      "PtzPresetCount", "PtzPresetList", "PtzPresetName", "PtzPatternCount", "PtzPatternName", "PtzPatternList",
      "PtzPort", "PtzBusAddress"}},
    {"/Camera/PtzMethods",
     {"PtzNudgePan", "PtzNudgeTilt", "PtzNudgeZoom", "PtzNudgeFocus", "PtzNudgeIris", "PtzSpeedPan", "PtzSpeedTilt",
      "PtzSpeedZoom", "PtzSpeedFocus", "PtzSpeedIris", "PtzFlip", "PtzAddPreset", "PtzSetPreset", "PtzSelectPreset",
      "PtzClearPreset", "PtzAddPattern", "PtzSetPattern", "PtzSelectPattern"}},
    {"/Camera/PtzMethods/PtzNudge", {"RelativePan", "RelativeTilt", "RelativeZoom", "RelativeFocus", "RelativeIris"}},
    {"/Camera/PtzMethods/PtzSpeed",
     {"ContinuousPan", "ContinuousTilt", "ContinuousZoom", "ContinuousFocus", "ContinuousIris"}},
    {"/Camera/VideoEventProperties", {"VideoEventTypes", "VideoEventCount", "VideoEventName", "VideoEventGetConfig"}},
    {"/Camera/DryContactInputProperties",
     {"DryContactInputCount", "DryContactInputState", "DryContactInputDeBounce", "DryContactInputActiveState"}},
    {"/Camera/RelayOutputProperties", {"RelayOutputCount", "RelayOutputState", "RelayOutputMethods"}},
};

constexpr EP_PROPERTY_ID kGroupIds[] = {
    UnitProperties,       InterfaceProperties,      CameraProperties,          LensProperties,       VpaProperties,
    VideoCodecProperties, VideoResourceProperties,  AudioInputProperties,      PtzProperties,        PtzMethods,
    VideoEventProperties, VideoAnalyticsProperties, DryContactInputProperties, RelayOutputProperties};

std::string XPathOf(const std::string& name) {
  for (const auto& [parent, names] : PropertyXPathTable) {
    if (std::find(names.begin(), names.end(), name) != names.end()) return parent + ('/' + name);
  }
  return "//" + name;
}

}  // namespace

boost::shared_ptr<CSimpleCapability> CSimpleCapability::createCapabilityObj(const std::string& path) {
  try {
    return boost::shared_ptr<CSimpleCapability>(new CSimpleCapability(path));
  } catch (...) {
    brisq_utility::LogDebug("Failed to create CSimpleCapability object");
    return nullptr;
  }
}

CProperty CSimpleCapability::GetProperty(const std::string& name, const std::string& scope,
                                         MatchAlgorithm algorithm) const {
  return {Pick(XPathOf(name), scope, algorithm), name};
}

CProperty CSimpleCapability::GetProperty(EP_PROPERTY_ID id, const std::string& scope, MatchAlgorithm algorithm) const {
  return GetProperty(boost::lexical_cast<std::string>(id), scope, algorithm);
}

CStream CSimpleCapability::GetStream(CStream::StreamType type, const std::string& scope,
                                     MatchAlgorithm algorithm) const {
  switch (type) {
    case CStream::Video:
      return CStream(Pick("//VideoStream/ValidValues", scope, algorithm));
    case CStream::Audio:
      return CStream(Pick("//AudioStream/ValidValues", scope, algorithm));
    case CStream::Event:
      return CStream(Pick("//EventStream/ValidValues", scope, algorithm));
  }
  return CStream(xml_parser::Node());
}

bool CSimpleCapability::IsGroupId(EP_PROPERTY_ID id) {
  return std::find(std::begin(kGroupIds), std::end(kGroupIds), id) != std::end(kGroupIds);
}

xml_parser::Node CSimpleCapability::Pick(const std::string& xpath, const std::string& scope,
                                         MatchAlgorithm algorithm) const {
  return algorithm(m_document.GetRootNode().Find(xpath), scope);
}

}  // namespace plenvar::brisq_capability
