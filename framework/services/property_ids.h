#pragma once

// The names by which the host asks for properties, with their identifiers and groups.

#include <cstddef>
#include <iosfwd>
#include <string_view>

// Every property as (name, group). Its place in the list is its identifier, which callers rely on: only ever append.
#define BRISQ_PROPERTIES(X)                    \
  X(UnitProperties, Unit)                      \
  X(UnitOemName, Unit)                         \
  X(UnitModelName, Unit)                       \
  X(UnitSerial, Unit)                          \
  X(UnitFirmwareVersion, Unit)                 \
  X(UnitFirmwareSupported, Unit)               \
  X(UnitModelSupported, Unit)                  \
  X(InterfaceProperties, Interface)            \
  X(InterfaceCount, Interface)                 \
  X(InterfaceMac, Interface)                   \
  X(InterfaceConnection, Interface)            \
  X(InterfaceBandwidthCap, Interface)          \
  X(CameraProperties, Camera)                  \
  X(CameraCount, Camera)                       \
  X(CameraName, Camera)                        \
  X(CameraMaxStreams, Camera)                  \
  X(LensProperties, Lens)                      \
  X(LensFocus, Lens)                           \
  X(LensAutoFocus, Lens)                       \
  X(LensIris, Lens)                            \
  X(LensAutoIris, Lens)                        \
  X(LensDayNightMode, Lens)                    \
  X(LensWdr, Lens)                             \
  X(LensFocusWindow, Lens)                     \
  X(LensFocusMethods, LensFocusMethods)        \
  X(LensRefocus, LensFocusMethods)             \
  X(VpaProperties, Vpa)                        \
  X(VpaVideoStandard, Vpa)                     \
  X(VpaPanoramicDewarp, Vpa)                   \
  X(VpaPanoramicMount, Vpa)                    \
  X(VpaRotateImage, Vpa)                       \
  X(VpaMirrorImage, Vpa)                       \
  X(VpaBrightness, Vpa)                        \
  X(VpaContrast, Vpa)                          \
  X(VpaHue, Vpa)                               \
  X(VpaSharpness, Vpa)                         \
  X(VpaWhiteBalance, Vpa)                      \
  X(VpaBackLightComp, Vpa)                     \
  X(VpaInterlaced, Vpa)                        \
  X(VpaSaturation, Vpa)                        \
  X(VideoCodecProperties, VideoCodec)          \
  X(VideoCodecCount, VideoCodec)               \
  X(VideoCodecId, VideoCodec)                  \
  X(VideoCodecName, VideoCodec)                \
  X(VideoCodecMime, VideoCodec)                \
  X(VideoCodecResolutionList, VideoCodec)      \
  X(VideoCodecMaxStreams, VideoCodec)          \
  X(VideoCodecStreams, VideoCodec)             \
  X(VideoCodecResolution, VideoCodec)          \
  X(VideoCodecBitRate, VideoCodec)             \
  X(VideoCodecQuality, VideoCodec)             \
  X(VideoCodecFrameRate, VideoCodec)           \
  X(VideoCodecKeyFrameInterval, VideoCodec)    \
  X(VideoCodecMaxBitRate, VideoCodec)          \
  X(VideoCodecBitRateControl, VideoCodec)      \
  X(VideoCodecProfile, VideoCodec)             \
  X(VideoCodecEncodingPriority, VideoCodec)    \
  X(VideoResourceProperties, VideoResource)    \
  X(VideoResourceCount, VideoResource)         \
  X(VideoResourceConfig, VideoResource)        \
  X(VideoResourceCapabilities, VideoResource)  \
  X(AudioInputProperties, AudioInput)          \
  X(AudioInputCount, AudioInput)               \
  X(AudioInputVolume, AudioInput)              \
  X(AudioInputCodecCount, AudioInput)          \
  X(AudioInputCodecId, AudioInput)             \
  X(AudioInputCodecName, AudioInput)           \
  X(AudioInputCodecMime, AudioInput)           \
  X(AudioInputStream, AudioInput)              \
  X(AudioInputCodecBitRate, AudioInput)        \
  X(AudioInputCodecQuality, AudioInput)        \
  X(PtzProperties, Ptz)                        \
  X(PtzMethods, PtzMethods)                    \
  X(PtzEnabled, Ptz)                           \
  X(PtzPosition, Ptz)                          \
  X(PtzNorthPos, Ptz)                          \
  X(PtzInvert, Ptz)                            \
  X(PtzPanPos, Ptz)                            \
  X(PtzTiltPos, Ptz)                           \
  X(PtzZoomPos, Ptz)                           \
  X(PtzPresetCount, Ptz)                       \
  X(PtzPresetList, Ptz)                        \
  X(PtzPresetName, Ptz)                        \
  X(PtzPatternCount, Ptz)                      \
  X(PtzPatternList, Ptz)                       \
  X(PtzPatternName, Ptz)                       \
  X(PtzPort, Ptz)                              \
  X(PtzBusAddress, Ptz)                        \
  X(VideoEventProperties, VideoEvent)          \
  X(VideoEventTypes, VideoEvent)               \
  X(VideoEventCount, VideoEvent)               \
  X(VideoEventName, VideoEvent)                \
  X(VideoEventGetConfig, VideoEvent)           \
  X(VideoAnalyticsProperties, VideoAnalytics)  \
  X(VideoAnalyticsStreamCount, VideoAnalytics) \
  X(VideoAnalyticsStreams, VideoAnalytics)     \
  X(VideoAnalyticsStreamType, VideoAnalytics)  \
  X(DryContactInputProperties, DryContact)     \
  X(DryContactInputCount, DryContact)          \
  X(DryContactInputState, DryContact)          \
  X(DryContactInputDeBounce, DryContact)       \
  X(DryContactInputActiveState, DryContact)    \
  X(RelayOutputProperties, RelayOutput)        \
  X(RelayOutputCount, RelayOutput)             \
  X(RelayOutputState, RelayOutput)             \
  X(RelayOutputMethods, RelayOutputMethods)    \
  X(RelayOutputPulse, RelayOutputMethods)      \
  X(OsdProperties, Osd)                        \
  X(OsdGlobalTextColor, Osd)                   \
  X(OsdGlobalTextFont, Osd)                    \
  X(OsdTextCount, Osd)                         \
  X(OsdTextShow, Osd)                          \
  X(OsdTextLocation, Osd)                      \
  X(OsdTextFont, Osd)                          \
  X(OsdTextAlpha, Osd)                         \
  X(OsdTextColour, Osd)                        \
  X(OsdTextSupportedInserts, Osd)              \
  X(OsdTextInsertDescription, Osd)             \
  X(OsdTextValue, Osd)                         \
  X(OsdTextBlink, Osd)                         \
  X(OsdTextTimeStamp, Osd)                     \
  X(OsdGraphicCount, Osd)                      \
  X(OsdGraphicShow, Osd)                       \
  X(OsdGraphicLocation, Osd)                   \
  X(OsdGraphicAlpha, Osd)                      \
  X(OsdGraphicSupportedFormats, Osd)           \
  X(OsdGraphicValue, Osd)                      \
  X(OsdGraphicBlink, Osd)                      \
  X(PtzNudge, PtzMethods)                      \
  X(PtzSpeed, PtzMethods)                      \
  X(PtzFlip, PtzMethods)                       \
  X(PtzAddPreset, PtzMethods)                  \
  X(PtzSetPreset, PtzMethods)                  \
  X(PtzSelectPreset, PtzMethods)               \
  X(PtzClearPreset, PtzMethods)                \
  X(PtzSelectPattern, PtzMethods)              \
  X(PtzBeginPatternRecord, PtzMethods)         \
  X(PtzEndPatternRecord, PtzMethods)           \
  X(PtzCancelPatternRecord, PtzMethods)        \
  X(PtzClearPattern, PtzMethods)               \
  X(PtzNudgePan, PtzMethods)                   \
  X(PtzNudgeTilt, PtzMethods)                  \
  X(PtzNudgeZoom, PtzMethods)                  \
  X(PtzNudgeFocus, PtzMethods)                 \
  X(PtzNudgeIris, PtzMethods)                  \
  X(PtzSpeedPan, PtzMethods)                   \
  X(PtzSpeedTilt, PtzMethods)                  \
  X(PtzSpeedZoom, PtzMethods)                  \
  X(PtzSpeedFocus, PtzMethods)                 \
  X(PtzSpeedIris, PtzMethods)

namespace plenvar::brisq_handler_base {

enum EP_PROPERTY_ID : int {
#define BRISQ_PROPERTY_ID(name, group) name,
  BRISQ_PROPERTIES(BRISQ_PROPERTY_ID)
#undef BRISQ_PROPERTY_ID
};

enum class PropertyGroup : int {
  Unit,
  Interface,
  Camera,
  Lens,
  LensFocusMethods,
  Vpa,
  VideoCodec,
  VideoResource,
  AudioInput,
  Ptz,
  PtzMethods,
  VideoEvent,
  VideoAnalytics,
  DryContact,
  RelayOutput,
  RelayOutputMethods,
  Osd,
};

struct PropertyTableEntry {
  const char* name;
  EP_PROPERTY_ID id;
  PropertyGroup group;
};

// In the order of the identifiers.
inline constexpr PropertyTableEntry kPropertyTable[] = {
#define BRISQ_PROPERTY_ENTRY(name, group) {#name, name, PropertyGroup::group},
    BRISQ_PROPERTIES(BRISQ_PROPERTY_ENTRY)
#undef BRISQ_PROPERTY_ENTRY
};

// The hash table over the names, built by the compiler. A lookup allocates nothing.
class CEpPropertyHash {
 public:
  static unsigned hash_properties(const char* text, std::size_t length);
  static const PropertyTableEntry* lookup_propertyid(const char* text, std::size_t length);
};

// Null for a text that is not exactly a property's name.
const PropertyTableEntry* lookUpPropertyId(std::string_view name);

// The text form is the name. A value or a word that is no property fails the stream.
std::ostream& operator<<(std::ostream& out, EP_PROPERTY_ID id);
std::istream& operator>>(std::istream& in, EP_PROPERTY_ID& id);

}  // namespace plenvar::brisq_handler_base
