#include "framework/description/legacy/xml_profile.h"

#include <initializer_list>

#include "framework/description/legacy/value_readers.h"
#include "framework/description/xml_readers.h"
#include "framework/services/libxml.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using namespace brisq_handler_base;
using brisq_camera_base::NamesList;
using brisq_camera_base::SBrisqPtzAxes;
using Caps = brisq_camera_base::BrisqCamCapabilities;

const char* NameOf(const xmlNode* element) { return reinterpret_cast<const char*>(element->name); }

bool ReadDefaultText(xmlNode* first, std::string& text, std::string& /*error*/) {
  const std::vector<xmlNode*> defaults = ElementsFrom(first, "DefaultValue");
  if (!defaults.empty()) text = getXmlContentString(defaults.front());
  return true;
}

template <auto Reader, auto Member>
bool Read(xmlNode* first, Caps& caps, std::string& error) {
  return Reader(first, caps.*Member, error);
}

bool ReadByCondition(xmlNode* first, ConditionMap<SBrisqString>& target, std::string& error) {
  return getXmlContentMultiList(first, target, error);
}

bool ReadByCondition(xmlNode* first, ConditionMap<SBrisqEnumPair>& target, std::string& error) {
  return getXmlContentBrisqMultiEnum(first, target, error);
}

// For a property that may be plain or depend on a condition.
template <auto PlainReader, auto Plain, auto ByCondition>
bool ReadEither(xmlNode* first, Caps& caps, std::string& error) {
  return PlainReader(first, caps.*Plain, error) ||
         (error == kConditional && ReadByCondition(first, caps.*ByCondition, error));
}

struct SAxis {
  const char* name;
  std::vector<int> SBrisqPtzAxes::*plain;
  AxisConditionMap SBrisqPtzAxes::*byCondition;
};

constexpr SAxis kPan{"Pan", &SBrisqPtzAxes::Pan, &SBrisqPtzAxes::PanByCondition};
constexpr SAxis kTilt{"Tilt", &SBrisqPtzAxes::Tilt, &SBrisqPtzAxes::TiltByCondition};
constexpr SAxis kZoom{"Zoom", &SBrisqPtzAxes::Zoom, &SBrisqPtzAxes::ZoomByCondition};
constexpr SAxis kFocus{"Focus", &SBrisqPtzAxes::Focus, &SBrisqPtzAxes::FocusByCondition};
constexpr SAxis kIris{"Iris", &SBrisqPtzAxes::Iris, &SBrisqPtzAxes::IrisByCondition};

bool ReadAxis(xmlNode* first, const std::string& movement, const SAxis& axis, SBrisqPtzAxes& target,
              std::string& error) {
  const std::string element = movement + axis.name;
  return getXmlContentBrisqPtzInt(first, target.*axis.plain, element.c_str(), error) ||
         (error == kConditional && getXmlContentMultiPtzInt(first, target.*axis.byCondition, element.c_str(), error));
}

template <const SAxis&... Axes>
bool ReadNudges(xmlNode* first, Caps& caps, std::string& error) {
  return (ReadAxis(first, "Relative", Axes, caps.PtzNudge, error) && ...);
}

template <const SAxis&... Axes>
bool ReadSpeeds(xmlNode* first, Caps& caps, std::string& error) {
  return (ReadAxis(first, "Continuous", Axes, caps.PtzSpeed, error) && ...);
}

// A property that its group lists. Without a reader, that is all.
struct SPropertyRule {
  EP_PROPERTY_ID id;
  bool (*read)(xmlNode* first, Caps& caps, std::string& error) = nullptr;
};

enum class BadValue { FailsTheRead, StopsTheGroup };

struct SGroupRule {
  bool (CBrisqXmlProfile::*parse)(xmlNode* first);
  NamesList Caps::*names;
  BadValue badValue;
  std::initializer_list<SPropertyRule> properties;
};

// In the order of PropertyGroup. A property that isn't here is neither read nor listed.
// clang-format off
const SGroupRule kGroups[] = {
    {&CBrisqXmlProfile::parseUnitProperty, &Caps::UnitProperties, BadValue::FailsTheRead, {
        {UnitOemName, Read<ReadDefaultText, &Caps::UnitOemName>},
        {UnitModelName}, {UnitSerial}, {UnitFirmwareVersion},
    }},
    {&CBrisqXmlProfile::parseInterfaceProperty, &Caps::InterfaceProperties, BadValue::FailsTheRead, {
        {InterfaceCount, Read<getXmlContentBrisqCount, &Caps::InterfaceCount>},
        {InterfaceBandwidthCap, Read<getXmlContentBrisqString, &Caps::InterfaceBandwidthCap>},
        {InterfaceMac}, {InterfaceConnection},
    }},
    {&CBrisqXmlProfile::parseCameraProperty, &Caps::CameraProperties, BadValue::FailsTheRead, {
        {CameraCount, Read<getXmlContentBrisqCount, &Caps::CameraCount>},
        {CameraMaxStreams, Read<getXmlContentBrisqCount, &Caps::CameraMaxStreams>},
        {CameraName},
    }},
    {&CBrisqXmlProfile::parseLensProperty, &Caps::LensProperties, BadValue::FailsTheRead, {
        {LensFocus, ReadEither<getXmlContentBrisqString, &Caps::LensFocus, &Caps::LensFocusByCondition>},
        {LensIris, ReadEither<getXmlContentBrisqString, &Caps::LensIris, &Caps::LensIrisByCondition>},
        {LensWdr, ReadEither<getXmlContentBrisqString, &Caps::LensWdr, &Caps::LensWdrByCondition>},
        {LensAutoFocus, ReadEither<getXmlContentBrisqEnumPair, &Caps::LensAutoFocus, &Caps::LensAutoFocusByCondition>},
        {LensAutoIris, ReadEither<getXmlContentBrisqEnumPair, &Caps::LensAutoIris, &Caps::LensAutoIrisByCondition>},
        {LensDayNightMode, ReadEither<getXmlContentBrisqEnumPair, &Caps::LensDayNightMode,
                                      &Caps::LensDayNightModeByCondition>},
        {LensFocusWindow}, {LensFocusMethods},
    }},
    {&CBrisqXmlProfile::parseLensFocusMethods, &Caps::LensFocusMethods, BadValue::FailsTheRead, {
        {LensRefocus},
    }},
    {&CBrisqXmlProfile::parseVpaProperty, &Caps::VpaProperties, BadValue::FailsTheRead, {
        {VpaVideoStandard, Read<getXmlContentBrisqEnumPair, &Caps::VpaVideoStandard>},
        {VpaPanoramicMount, Read<getXmlContentBrisqEnumPair, &Caps::VpaPanoramicMount>},
        {VpaInterlaced, Read<getXmlContentBrisqEnumPair, &Caps::VpaInterlaced>},
        {VpaPanoramicDewarp, Read<ReadDefaultText, &Caps::VpaPanoramicDewarp>},
        {VpaRotateImage, Read<getXmlContentBrisqString, &Caps::VpaRotateImage>},
        {VpaBrightness, Read<getXmlContentBrisqString, &Caps::VpaBrightness>},
        {VpaContrast, Read<getXmlContentBrisqString, &Caps::VpaContrast>},
        {VpaHue, Read<getXmlContentBrisqString, &Caps::VpaHue>},
        {VpaSharpness, Read<getXmlContentBrisqString, &Caps::VpaSharpness>},
        {VpaWhiteBalance, Read<getXmlContentBrisqString, &Caps::VpaWhiteBalance>},
        {VpaBackLightComp, Read<getXmlContentBrisqString, &Caps::VpaBackLightComp>},
        {VpaSaturation, Read<getXmlContentBrisqString, &Caps::VpaSaturation>},
    }},
    {&CBrisqXmlProfile::parseVideoCodecProperty, &Caps::VideoCodecProperties, BadValue::FailsTheRead, {
        {VideoCodecCount, Read<getXmlContentBrisqCount, &Caps::VideoCodecCount>},
        {VideoCodecId, Read<getXmlContentMapString, &Caps::VideoCodecId>},
        {VideoCodecMaxStreams, Read<getXmlContentMapString, &Caps::VideoCodecMaxStreams>},
        {VideoCodecResolutionList, Read<getXmlContentMultiList, &Caps::VideoCodecResolutionList>},
        {VideoCodecBitRate, Read<getXmlContentMultiList, &Caps::VideoCodecBitRate>},
        {VideoCodecQuality, Read<getXmlContentMultiList, &Caps::VideoCodecQuality>},
        {VideoCodecFrameRate, Read<getXmlContentMultiList, &Caps::VideoCodecFrameRate>},
        {VideoCodecKeyFrameInterval, Read<getXmlContentMultiList, &Caps::VideoCodecKeyFrameInterval>},
        {VideoCodecMaxBitRate, Read<getXmlContentMultiList, &Caps::VideoCodecMaxBitRate>},
        {VideoCodecBitRateControl, Read<getXmlContentBrisqMultiEnum, &Caps::VideoCodecBitRateControl>},
        {VideoCodecProfile, Read<getXmlContentBrisqMultiEnum, &Caps::VideoCodecProfile>},
        {VideoCodecName}, {VideoCodecMime}, {VideoCodecStreams}, {VideoCodecResolution},
    }},
    {&CBrisqXmlProfile::parseVideoResourceProperty, &Caps::VideoResourceProperties, BadValue::FailsTheRead, {
        {VideoResourceCount, Read<getXmlContentBrisqCount, &Caps::VideoResourceCount>},
        {VideoResourceConfig}, {VideoResourceCapabilities},
    }},
    {&CBrisqXmlProfile::parseAudioInputProperty, &Caps::AudioInputProperties, BadValue::StopsTheGroup, {
        {AudioInputCount, Read<getXmlContentBrisqCount, &Caps::AudioInputCount>},
        {AudioInputVolume, Read<getXmlContentMultiList, &Caps::AudioInputVolume>},
        {AudioInputCodecCount, Read<getXmlContentMapString, &Caps::AudioInputCodecCount>},
        {AudioInputCodecId, Read<getXmlContentBrisqEnumPair, &Caps::AudioInputCodecId>},
        {AudioInputCodecBitRate, Read<getXmlContentBrisqMultiEnum, &Caps::AudioInputCodecBitRate>},
        {AudioInputCodecName}, {AudioInputCodecMime}, {AudioInputStream},
    }},
    {&CBrisqXmlProfile::parsePtzProperty, &Caps::PtzProperties, BadValue::StopsTheGroup, {
        {PtzPanPos, ReadEither<getXmlContentBrisqInteger, &Caps::PtzPanPos, &Caps::PtzPanPosByCondition>},
        {PtzTiltPos, ReadEither<getXmlContentBrisqInteger, &Caps::PtzTiltPos, &Caps::PtzTiltPosByCondition>},
        {PtzZoomPos, ReadEither<getXmlContentBrisqInteger, &Caps::PtzZoomPos, &Caps::PtzZoomPosByCondition>},
        {PtzPresetCount, Read<getXmlContentBrisqCount, &Caps::PtzPresetCount>},
        {PtzPatternCount, Read<getXmlContentBrisqCount, &Caps::PtzPatternCount>},
        {PtzMethods}, {PtzPosition}, {PtzNorthPos}, {PtzInvert}, {PtzPresetList}, {PtzPresetName}, {PtzPatternList},
        {PtzPatternName},
    }},
    {&CBrisqXmlProfile::parsePtzMethodProperty, &Caps::PtzMethods, BadValue::StopsTheGroup, {
        {PtzNudge, ReadNudges<kPan, kTilt, kZoom, kFocus, kIris>},
        {PtzSpeed, ReadSpeeds<kPan, kTilt, kZoom, kFocus, kIris>},
        {PtzSpeedFocus, ReadSpeeds<kFocus>},
        {PtzSpeedIris, ReadSpeeds<kIris>},
        {PtzFlip}, {PtzAddPreset}, {PtzSetPreset}, {PtzSelectPreset}, {PtzClearPreset}, {PtzSelectPattern},
        {PtzBeginPatternRecord}, {PtzEndPatternRecord}, {PtzCancelPatternRecord}, {PtzClearPattern}, {PtzNudgePan},
        {PtzNudgeTilt}, {PtzNudgeZoom}, {PtzNudgeFocus}, {PtzNudgeIris}, {PtzSpeedPan}, {PtzSpeedTilt}, {PtzSpeedZoom},
    }},
    {&CBrisqXmlProfile::parseVideoEventProperty, &Caps::VideoEventProperties, BadValue::StopsTheGroup, {
        {VideoEventTypes, Read<getXmlContentMapString, &Caps::VideoEventTypes>},
        {VideoEventCount, Read<getXmlContentMapString, &Caps::VideoEventCount>},
        {VideoEventName}, {VideoEventGetConfig},
    }},
    {&CBrisqXmlProfile::parseVideoAnalyticsProperty, &Caps::VideoAnalyticsProperties, BadValue::StopsTheGroup, {
        {VideoAnalyticsStreamCount, Read<getXmlContentBrisqCount, &Caps::VideoAnalyticsStreamCount>},
        {VideoAnalyticsStreams, Read<getXmlContentBrisqEnumPair, &Caps::VideoAnalyticsStreams>},
    }},
    {&CBrisqXmlProfile::parseDryProperty, &Caps::DryContactInputProperties, BadValue::StopsTheGroup, {
        {DryContactInputCount, Read<getXmlContentBrisqCount, &Caps::DryContactInputCount>},
        {DryContactInputState, Read<getXmlContentBrisqEnumPair, &Caps::DryContactInputState>},
        {DryContactInputActiveState, Read<getXmlContentBrisqEnumPair, &Caps::DryContactInputActiveState>},
    }},
    {&CBrisqXmlProfile::parseRelayOutputProperty, &Caps::RelayOutputProperties, BadValue::StopsTheGroup, {
        {RelayOutputCount, Read<getXmlContentBrisqCount, &Caps::RelayOutputCount>},
        {RelayOutputState, Read<getXmlContentBrisqEnumPair, &Caps::RelayOutputState>},
        {RelayOutputMethods},
    }},
    {&CBrisqXmlProfile::parseRelayOutputMethod, &Caps::RelayOutputMethods, BadValue::StopsTheGroup, {
        {RelayOutputPulse},
    }},
    {&CBrisqXmlProfile::parseOsdProperty, &Caps::OsdProperties, BadValue::StopsTheGroup, {
        {OsdGlobalTextColor}, {OsdGlobalTextFont}, {OsdTextCount}, {OsdTextShow}, {OsdTextLocation}, {OsdTextFont},
        {OsdTextAlpha}, {OsdTextColour}, {OsdTextSupportedInserts}, {OsdTextInsertDescription}, {OsdTextValue},
        {OsdTextBlink}, {OsdTextTimeStamp}, {OsdGraphicCount}, {OsdGraphicShow}, {OsdGraphicLocation},
        {OsdGraphicAlpha}, {OsdGraphicSupportedFormats}, {OsdGraphicValue}, {OsdGraphicBlink},
    }},
};
// clang-format on
static_assert(std::size(kGroups) == static_cast<std::size_t>(PropertyGroup::Osd) + 1);

const SGroupRule& RuleOf(PropertyGroup group) { return kGroups[static_cast<std::size_t>(group)]; }

const SPropertyRule* FindProperty(const SGroupRule& group, const char* name) {
  const PropertyTableEntry* entry = lookUpPropertyId(name);
  for (const SPropertyRule& property : group.properties) {
    if (entry && property.id == entry->id) return &property;
  }
  return nullptr;
}

StreamUrlTable* FindStreamTable(Caps& caps, std::string_view name) {
  if (name == "VideoStream") return &caps.VideoStream;
  if (name == "AudioStream") return &caps.AudioStream;
  if (name == "EventStream") return &caps.EventStream;
  return nullptr;
}

}  // namespace

bool CBrisqXmlProfile::initXmlProfile() {
  m_errMsg.clear();
  if (!m_loaded) ReadDataFile(m_path, "Camera", [this](xmlNode* root) { m_loaded = ParseProfile(root->children); });
  return m_loaded;
}

bool CBrisqXmlProfile::ParseProfile(xmlNode* first) {
  for (const xmlNode* element : ElementsFrom(first)) {
    // The name of any property of a group opens that group.
    if (const PropertyTableEntry* entry = lookUpPropertyId(NameOf(element))) {
      const SGroupRule& group = RuleOf(entry->group);
      (m_caps.*group.names).emplace_back(entry->name);
      if (!(this->*group.parse)(element->children)) return false;
    } else if (xml_parser::IsElement(element, "Streams") && !parseStreams(element->children)) {
      return false;
    }
  }
  return true;
}

bool CBrisqXmlProfile::ParseGroup(Group group, xmlNode* first) {
  const SGroupRule& rule = RuleOf(group);
  for (const xmlNode* element : ElementsFrom(first)) {
    const SPropertyRule* property = FindProperty(rule, NameOf(element));
    if (!property) continue;
    (m_caps.*rule.names).emplace_back(NameOf(element));
    if (property->read && !property->read(element->children, m_caps, m_errMsg)) {
      BlameError(element);
      return rule.badValue == BadValue::StopsTheGroup;
    }
  }
  return true;
}

bool CBrisqXmlProfile::parseStreams(xmlNode* first) {
  for (const xmlNode* element : ElementsFrom(first)) {
    StreamUrlTable* table = FindStreamTable(m_caps, NameOf(element));
    if (!table) continue;
    int id = 0;
    if (!getXmlPropertyInt(element, "id", id) || !getXmlContentUrl(element->children, *table, id, m_errMsg)) {
      BlameError(element);
      return false;
    }
  }
  return true;
}

void CBrisqXmlProfile::BlameError(const xmlNode* element) {
  m_errMsg = "error processing " + std::string(NameOf(element)) + "::" + m_errMsg;
}

}  // namespace plenvar::brisq_utility::v1_0
