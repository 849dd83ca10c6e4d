// The properties that the capability profile answers as they stand. Where a getter leaves its camera number unused, it
// answers from the description without conditions; profiles rely on that.

#include "framework/camera/brisq_camera.h"
#include "framework/camera/conditions_maker.h"
#include "framework/services/text.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

std::string CodecScope(int camera, VideoCodec codec) {
  return SConditionsMaker::Make("camera", camera)("codec", ToText(codec));
}

}  // namespace

// ---- Unit, interfaces and cameras

CError CBrisqCamera::GetUnitProperties(CVector<CString>& values) {
  return GetValueListFromCapability(UnitProperties, values, {});
}

CError CBrisqCamera::GetUnitOemName(CString& value) { return GetValueFromCapability(UnitOemName, value, {}); }

CError CBrisqCamera::GetUnitFirmwareVersion(CString& value) {
  return GetValueFromCapability(UnitFirmwareVersion, value, {});
}

CError CBrisqCamera::GetInterfaceProperties(CVector<CString>& values) {
  return GetValueListFromCapability(InterfaceProperties, values, {});
}

CError CBrisqCamera::GetInterfaceCount(CString& value) { return GetValueFromCapability(InterfaceCount, value, {}); }

CError CBrisqCamera::GetInterfaceMac(int interface, CString& value) {
  return GetValueFromCapability(InterfaceMac, value, SConditionsMaker::Make("interface", interface));
}

CError CBrisqCamera::GetInterfaceBandwidthCap(int interface, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(InterfaceBandwidthCap, value, range,
                                     SConditionsMaker::Make("interface", interface));
}

CError CBrisqCamera::GetCameraProperties(int /*camera*/, CVector<CString>& values) {
  return GetValueListFromCapability(CameraProperties, values, {});
}

CError CBrisqCamera::GetCameraCount(CString& value) { return GetValueFromCapability(CameraCount, value, {}); }

CError CBrisqCamera::GetCameraMaxStreams(int camera, CString& value) {
  return GetValueFromCapability(CameraMaxStreams, value, CameraScope(camera));
}

// ---- Lens

CError CBrisqCamera::GetLensProperties(int /*camera*/, CVector<CString>& values) {
  return GetValueListFromCapability(LensProperties, values, {});
}

CError CBrisqCamera::GetLensFocusMethods(int /*camera*/, CVector<CString>& values) {
  return GetValueListFromCapability(LensFocusMethods, values, {});
}

CError CBrisqCamera::GetLensFocus(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(LensFocus, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetLensIris(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(LensIris, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetLensDayNightMode(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(LensDayNightMode, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetLensWdr(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(LensWdr, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetLensAutoFocus(int camera, CString& value) {
  return GetValueFromCapability(LensAutoFocus, value, CameraScope(camera));
}

CError CBrisqCamera::GetLensAutoIris(int camera, CString& value) {
  return GetValueFromCapability(LensAutoIris, value, CameraScope(camera));
}

CError CBrisqCamera::GetLensFocusWindow(int camera, const std::string& region, CString& value) {
  return GetValueFromCapability(LensFocusWindow, value, SConditionsMaker::Make("camera", camera)("gridRegion", region));
}

// ---- Picture

CError CBrisqCamera::GetVpaProperties(int /*camera*/, CVector<CString>& values) {
  return GetValueListFromCapability(VpaProperties, values, {});
}

CError CBrisqCamera::GetVpaPanoramicDewarp(int camera, CString& value) {
  return GetValueFromCapability(VpaPanoramicDewarp, value, CameraScope(camera));
}

CError CBrisqCamera::GetVpaVideoStandard(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaVideoStandard, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaPanoramicMount(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaPanoramicMount, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaRotateImage(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaRotateImage, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaMirrorImage(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaMirrorImage, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaBrightness(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaBrightness, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaContrast(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaContrast, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaHue(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaHue, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaSharpness(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaSharpness, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaWhiteBalance(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaWhiteBalance, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaBackLightComp(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaBackLightComp, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaInterlaced(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaInterlaced, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVpaSaturation(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VpaSaturation, value, range, CameraScope(camera));
}

// ---- Video codecs and resources

CError CBrisqCamera::GetVideoCodecProperties(int /*camera*/, CVector<CString>& values) {
  return GetValueListFromCapability(VideoCodecProperties, values, {});
}

CError CBrisqCamera::GetVideoCodecCount(int camera, CString& value) {
  return GetValueFromCapability(VideoCodecCount, value, CameraScope(camera));
}

CError CBrisqCamera::GetVideoCodecId(int camera, int index, CString& value) {
  return GetValueFromCapability(VideoCodecId, value, SConditionsMaker::Make("camera", camera)("index", index));
}

CError CBrisqCamera::GetVideoCodecName(int camera, VideoCodec codec, CString& value) {
  return GetValueFromCapability(VideoCodecName, value, CodecScope(camera, codec));
}

CError CBrisqCamera::GetVideoCodecMime(int camera, VideoCodec codec, CString& value) {
  return GetValueFromCapability(VideoCodecMime, value, CodecScope(camera, codec));
}

CError CBrisqCamera::GetVideoCodecMaxStreams(int camera, VideoCodec codec, CString& value) {
  return GetValueFromCapability(VideoCodecMaxStreams, value, CodecScope(camera, codec));
}

CError CBrisqCamera::GetVideoCodecResolutionList(int camera, VideoCodec codec, CVector<CString>& values) {
  return GetValueListFromCapability(VideoCodecResolutionList, values, CodecScope(camera, codec));
}

CError CBrisqCamera::GetVideoCodecEncodingPriority(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(VideoCodecEncodingPriority, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetVideoResourceProperties(CVector<CString>& values) {
  return GetValueListFromCapability(VideoResourceProperties, values, {});
}

CError CBrisqCamera::GetVideoResourceCount(int camera, CString& value) {
  return GetValueFromCapability(VideoResourceCount, value, CameraScope(camera));
}

// ---- Audio inputs

CError CBrisqCamera::GetAudioInputProperties(int input, CVector<CString>& values) {
  return GetValueListFromCapability(AudioInputProperties, values, InputScope(input));
}

CError CBrisqCamera::GetAudioInputCount(CString& value) { return GetValueFromCapability(AudioInputCount, value, {}); }

CError CBrisqCamera::GetAudioInputVolume(int input, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(AudioInputVolume, value, range, InputScope(input));
}

CError CBrisqCamera::GetAudioInputCodecCount(int input, CString& value) {
  return GetValueFromCapability(AudioInputCodecCount, value, InputScope(input));
}

CError CBrisqCamera::GetAudioInputCodecId(int input, int /*index*/, CString& value) {
  return GetValueFromCapability(AudioInputCodecId, value, InputScope(input));
}

CError CBrisqCamera::GetAudioInputCodecBitRate(int input, AudioCodec codec, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(AudioInputCodecBitRate, value, range, AudioScope({input, codec}));
}

CError CBrisqCamera::GetAudioInputCodecQuality(int input, AudioCodec codec, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(AudioInputCodecQuality, value, range, AudioScope({input, codec}));
}

// ---- PTZ

CError CBrisqCamera::GetPtzProperties(int camera, CVector<CString>& values) {
  return GetValueListFromCapability(PtzProperties, values, CameraScope(camera));
}

CError CBrisqCamera::GetPtzMethods(int camera, CVector<CString>& values) {
  return GetValueListFromCapability(PtzMethods, values, CameraScope(camera));
}

CError CBrisqCamera::GetPtzNorthPos(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(PtzNorthPos, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetPtzPanPos(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(PtzPanPos, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetPtzTiltPos(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(PtzTiltPos, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetPtzZoomPos(int camera, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(PtzZoomPos, value, range, CameraScope(camera));
}

CError CBrisqCamera::GetPtzInvert(int camera, CString& value) {
  return GetValueFromCapability(PtzInvert, value, CameraScope(camera));
}

CError CBrisqCamera::GetPtzPresetCount(int camera, CString& value) {
  return GetValueFromCapability(PtzPresetCount, value, CameraScope(camera));
}

CError CBrisqCamera::GetPtzPatternCount(int camera, CString& value) {
  return GetValueFromCapability(PtzPatternCount, value, CameraScope(camera));
}

CError CBrisqCamera::GetPtzPort(int camera, CString& value) {
  return GetValueFromCapability(PtzPort, value, CameraScope(camera));
}

CError CBrisqCamera::GetPtzBusAddress(int camera, CString& value) {
  return GetValueFromCapability(PtzBusAddress, value, CameraScope(camera));
}

// ---- Video events and analytics

CError CBrisqCamera::GetVideoEventProperties(int camera, CVector<CString>& values) {
  return GetValueListFromCapability(VideoEventProperties, values, CameraScope(camera));
}

CError CBrisqCamera::GetVideoEventTypes(int camera, CVector<CString>& values) {
  GetValueListFromCapability(VideoEventTypes, values, CameraScope(camera));
  return CError::Success();  // a profile that lists none has none
}

CError CBrisqCamera::GetVideoEventCount(int camera, const std::string& type, CString& value) {
  return GetValueFromCapability(VideoEventCount, value, SConditionsMaker::Make("camera", camera)("type", type));
}

CError CBrisqCamera::GetVideoEventName(int /*camera*/, const std::string& type, int index, CString& value) {
  value = type + '_' + std::to_string(index);
  return CError::Success();
}

CError CBrisqCamera::GetVideoEventGetConfig(const std::string& /*type*/, int /*index*/, CString& value) {
  value = "1";
  return CError::Success();
}

CError CBrisqCamera::GetVideoAnalyticsProperties(int camera, CVector<CString>& values) {
  return GetValueListFromCapability(VideoAnalyticsProperties, values, CameraScope(camera));
}

CError CBrisqCamera::GetVideoAnalyticsStreamCount(int camera, CString& value) {
  return GetValueFromCapability(VideoAnalyticsStreamCount, value, CameraScope(camera));
}

CError CBrisqCamera::GetVideoAnalyticsStreams(int camera, int input, CString& value) {
  return GetValueFromCapability(VideoAnalyticsStreams, value, SConditionsMaker::Make("camera", camera)("input", input));
}

// ---- Dry contacts and relays

CError CBrisqCamera::GetDryContactInputProperties(CVector<CString>& values) {
  return GetValueListFromCapability(DryContactInputProperties, values, {});
}

CError CBrisqCamera::GetDryContactInputCount(CString& value) {
  return GetValueFromCapability(DryContactInputCount, value, {});
}

CError CBrisqCamera::GetDryContactInputState(int input, CString& value) {
  return GetValueFromCapability(DryContactInputState, value, InputScope(input));
}

CError CBrisqCamera::GetDryContactInputDeBounce(int input, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(DryContactInputDeBounce, value, range, InputScope(input));
}

CError CBrisqCamera::GetDryContactInputActiveState(int input, CString& value, CRanged& range) {
  return GetValueRangeFromCapability(DryContactInputActiveState, value, range, InputScope(input));
}

CError CBrisqCamera::GetRelayOutputProperties(CVector<CString>& values) {
  return GetValueListFromCapability(RelayOutputProperties, values, {});
}

CError CBrisqCamera::GetRelayOutputCount(int /*camera*/, CString& value) {
  return GetValueFromCapability(RelayOutputCount, value, {});
}

CError CBrisqCamera::GetRelayOutputState(int /*camera*/, int /*index*/, CString& value) {
  return GetValueFromCapability(RelayOutputState, value, {});
}

}  // namespace plenvar::brisq_camera_base::v1_0
