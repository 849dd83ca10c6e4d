#pragma once

// A whole capability profile as one plain record, and the value records that it is made of. Nothing in them refers to
// the document that they were read from.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/description/xml_readers.h"
#include "framework/services/brisq_url.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

// The "type" attribute of a "ValidValues" element.
enum ValidValuesType : int {
  ValidValuesType_None = 0,
  ValidValuesType_List = 1,
  ValidValuesType_Bool = 2,
  ValidValuesType_Map = 3,
};

using TextMap = std::map<std::string, std::string>;

struct SBrisqString {
  int type = ValidValuesType_None;
  std::string defaultValue{};
  std::vector<std::string> validValues{};
};

struct SBrisqInteger {
  int type = ValidValuesType_None;  // the readers set no other
  int defaultValue = 0;
  std::vector<int> validValues{};
};

// A property whose values are written "key=value".
struct SBrisqEnumPair {
  int type = ValidValuesType_None;
  std::pair<std::string, std::string> defaultValue{};
  TextMap validValues{};
};

// By the "value" of a "Condition". A property without conditions is under "none".
template <typename Descriptor>
using ConditionMap = std::map<std::string, Descriptor>;

// The same for one PTZ axis, whose conditions are numbers. An axis without conditions is under -1.
using AxisConditionMap = std::map<int, std::vector<int>>;

// The values that each axis takes for one way of moving.
struct SBrisqPtzAxes {
  std::vector<int> Pan, Tilt, Zoom, Focus, Iris;
  AxisConditionMap PanByCondition, TiltByCondition, ZoomByCondition, FocusByCondition, IrisByCondition;
};

struct SBrisqPtzNudge : SBrisqPtzAxes {};
struct SBrisqPtzSpeed : SBrisqPtzAxes {};

// By stream id, then codec ("none" for no particular one), then condition (0 for no particular one).
using StreamUrlTable = std::map<int, std::map<std::string, std::map<int, SBrisqUrl>>>;

// The names of a group's elements, in the profile's order.
using NamesList = std::vector<std::string>;

// Each member bears the name of the profile element that it holds.
struct BrisqCamCapabilities {
  NamesList UnitProperties;
  std::string UnitOemName;
  std::string UnitModelName, UnitSerial, UnitFirmwareVersion;  // not in a profile: only the device knows

  NamesList InterfaceProperties;
  SBrisqCount InterfaceCount;
  std::string InterfaceMac;  // not in a profile
  SBrisqString InterfaceBandwidthCap;

  NamesList CameraProperties;
  SBrisqCount CameraCount;
  std::string CameraName;  // not in a profile
  SBrisqCount CameraMaxStreams;

  NamesList LensProperties;
  NamesList LensFocusMethods;
  SBrisqString LensFocus;
  SBrisqEnumPair LensAutoFocus;
  SBrisqString LensIris;
  SBrisqEnumPair LensAutoIris;
  SBrisqEnumPair LensDayNightMode;
  SBrisqString LensWdr;
  ConditionMap<SBrisqString> LensFocusByCondition;
  ConditionMap<SBrisqEnumPair> LensAutoFocusByCondition;
  ConditionMap<SBrisqString> LensIrisByCondition;
  ConditionMap<SBrisqEnumPair> LensAutoIrisByCondition;
  ConditionMap<SBrisqEnumPair> LensDayNightModeByCondition;
  ConditionMap<SBrisqString> LensWdrByCondition;

  NamesList VpaProperties;
  SBrisqEnumPair VpaVideoStandard;
  std::string VpaPanoramicDewarp;
  SBrisqEnumPair VpaPanoramicMount;
  SBrisqString VpaRotateImage, VpaBrightness, VpaContrast, VpaHue, VpaSharpness, VpaWhiteBalance, VpaBackLightComp;
  SBrisqEnumPair VpaInterlaced;
  SBrisqString VpaSaturation;

  NamesList VideoResourceProperties;
  SBrisqCount VideoResourceCount;

  NamesList VideoCodecProperties;
  SBrisqCount VideoCodecCount;
  TextMap VideoCodecId;
  ConditionMap<SBrisqString> VideoCodecResolutionList;
  TextMap VideoCodecMaxStreams;
  ConditionMap<SBrisqString> VideoCodecBitRate, VideoCodecQuality, VideoCodecFrameRate, VideoCodecKeyFrameInterval,
      VideoCodecMaxBitRate;
  ConditionMap<SBrisqEnumPair> VideoCodecBitRateControl, VideoCodecProfile;

  NamesList AudioInputProperties;
  SBrisqCount AudioInputCount;
  ConditionMap<SBrisqString> AudioInputVolume;
  TextMap AudioInputCodecCount;
  SBrisqEnumPair AudioInputCodecId;
  ConditionMap<SBrisqEnumPair> AudioInputCodecBitRate;

  NamesList PtzProperties;
  NamesList PtzMethods;
  SBrisqInteger PtzPanPos, PtzTiltPos, PtzZoomPos;
  ConditionMap<SBrisqString> PtzPanPosByCondition, PtzTiltPosByCondition, PtzZoomPosByCondition;
  SBrisqPtzNudge PtzNudge;
  SBrisqPtzSpeed PtzSpeed;
  SBrisqCount PtzPresetCount, PtzPatternCount;

  NamesList DryContactInputProperties;
  SBrisqCount DryContactInputCount;
  SBrisqEnumPair DryContactInputState, DryContactInputActiveState;

  NamesList RelayOutputProperties;
  SBrisqCount RelayOutputCount;
  SBrisqEnumPair RelayOutputState;
  NamesList RelayOutputMethods;

  StreamUrlTable VideoStream, AudioStream, EventStream;

  NamesList OsdProperties;

  NamesList VideoEventProperties;
  TextMap VideoEventTypes, VideoEventCount;

  NamesList VideoAnalyticsProperties;
  SBrisqEnumPair VideoAnalyticsStreams;
  SBrisqCount VideoAnalyticsStreamCount;
};

}  // namespace plenvar::brisq_camera_base::v1_0
