// Which camera operation answers each property, and in which form.

#include "framework/handler/brisq_controller.h"
#include "framework/handler/properties/property_access.h"
#include "framework/services/property_values.h"

namespace plenvar::brisq_controller::inline v1_0 {
namespace {

using namespace brisq_handler_base;
using namespace param;
using brisq_camera_base::SetRange;
using brisq_camera_base::SetValue;

struct SReader {
  EP_PROPERTY_ID id;
  CError (*read)(CBrisqCamera&, CValueProperty&, CRanged&);
};

std::string AudioStreamText(int input, handler_impl::AudioCodec codec) {
  return SAudioStreamId{input, codec}.toString();
}

constexpr SReader kUnitReaders[] = {
    {UnitProperties, By<>::List<&CBrisqCamera::GetUnitProperties>},
    {UnitOemName, By<>::Value<&CBrisqCamera::GetUnitOemName>},
    {UnitModelName, By<>::Value<&CBrisqCamera::GetUnitModelName>},
    {UnitSerial, By<>::Value<&CBrisqCamera::GetUnitSerial>},
    {UnitFirmwareVersion, By<>::Value<&CBrisqCamera::GetUnitFirmwareVersion>},
};

constexpr SReader kInterfaceReaders[] = {
    {InterfaceProperties, By<>::List<&CBrisqCamera::GetInterfaceProperties>},
    {InterfaceCount, By<>::Value<&CBrisqCamera::GetInterfaceCount>},
    {InterfaceMac, By<Interface>::Value<&CBrisqCamera::GetInterfaceMac>},
    {InterfaceConnection, By<Interface>::Value<&CBrisqCamera::GetInterfaceConnection>},
    {InterfaceBandwidthCap, By<Interface>::Ranged<&CBrisqCamera::GetInterfaceBandwidthCap>},
};

constexpr SReader kCameraReaders[] = {
    {CameraProperties, By<Camera>::List<&CBrisqCamera::GetCameraProperties>},
    {CameraCount, By<>::Value<&CBrisqCamera::GetCameraCount>},
    {CameraName, By<Camera>::Ranged<&CBrisqCamera::GetCameraName>},
    {CameraMaxStreams, By<Camera>::Value<&CBrisqCamera::GetCameraMaxStreams>},
};

constexpr SReader kLensReaders[] = {
    {LensProperties, By<Camera>::List<&CBrisqCamera::GetLensProperties>},
    {LensFocus, By<Camera>::Ranged<&CBrisqCamera::GetLensFocus>},
    {LensAutoFocus, By<Camera>::OnOff<&CBrisqCamera::GetLensAutoFocus>},
    {LensIris, By<Camera>::Ranged<&CBrisqCamera::GetLensIris>},
    {LensAutoIris, By<Camera>::OnOff<&CBrisqCamera::GetLensAutoIris>},
    {LensDayNightMode, By<Camera>::Ranged<&CBrisqCamera::GetLensDayNightMode>},
    {LensWdr, By<Camera>::Ranged<&CBrisqCamera::GetLensWdr>},
    {LensFocusWindow, By<Camera, GridRegion>::Value<&CBrisqCamera::GetLensFocusWindow>},
    // For a controller that asks the lens reader itself: GetProperty sends the LensFocusMethods group to no reader, so
    // the host reads it as not supported.
    {LensFocusMethods, By<Camera>::List<&CBrisqCamera::GetLensFocusMethods>},
};

constexpr SReader kVpaReaders[] = {
    {VpaProperties, By<Camera>::List<&CBrisqCamera::GetVpaProperties>},
    {VpaVideoStandard, By<Camera>::Ranged<&CBrisqCamera::GetVpaVideoStandard>},
    {VpaPanoramicDewarp, By<Camera>::Value<&CBrisqCamera::GetVpaPanoramicDewarp>},
    {VpaPanoramicMount, By<Camera>::Ranged<&CBrisqCamera::GetVpaPanoramicMount>},
    {VpaRotateImage, By<Camera>::Ranged<&CBrisqCamera::GetVpaRotateImage>},
    {VpaMirrorImage, By<Camera>::Ranged<&CBrisqCamera::GetVpaMirrorImage>},
    {VpaBrightness, By<Camera>::Ranged<&CBrisqCamera::GetVpaBrightness>},
    {VpaContrast, By<Camera>::Ranged<&CBrisqCamera::GetVpaContrast>},
    {VpaHue, By<Camera>::Ranged<&CBrisqCamera::GetVpaHue>},
    {VpaSharpness, By<Camera>::Ranged<&CBrisqCamera::GetVpaSharpness>},
    {VpaWhiteBalance, By<Camera>::Ranged<&CBrisqCamera::GetVpaWhiteBalance>},
    {VpaBackLightComp, By<Camera>::Ranged<&CBrisqCamera::GetVpaBackLightComp>},
    {VpaInterlaced, By<Camera>::Ranged<&CBrisqCamera::GetVpaInterlaced>},
    {VpaSaturation, By<Camera>::Ranged<&CBrisqCamera::GetVpaSaturation>},
};

constexpr SReader kVideoCodecReaders[] = {
    {VideoCodecProperties, By<Camera>::List<&CBrisqCamera::GetVideoCodecProperties>},
    {VideoCodecCount, By<Camera>::Value<&CBrisqCamera::GetVideoCodecCount>},
    {VideoCodecId, By<Camera, Index>::Value<&CBrisqCamera::GetVideoCodecId>},
    {VideoCodecName, By<VideoCodec>::Computed<handler_impl::VideoCodec_GetName>},
    {VideoCodecMime, By<VideoCodec>::Computed<handler_impl::VideoCodec_GetMime>},
    {VideoCodecResolutionList, By<Camera, VideoCodec>::List<&CBrisqCamera::GetVideoCodecResolutionList>},
    {VideoCodecMaxStreams, By<Camera, VideoCodec>::Value<&CBrisqCamera::GetVideoCodecMaxStreams>},
    {VideoCodecStreams, By<Camera, VideoCodec>::List<&CBrisqCamera::GetVideoCodecStreams>},
    {VideoCodecResolution, By<VideoStream>::Ranged<&CBrisqCamera::GetVideoCodecResolution>},
    {VideoCodecBitRate, By<VideoStream>::Ranged<&CBrisqCamera::GetVideoCodecBitRate>},
    {VideoCodecQuality, By<VideoStream>::Ranged<&CBrisqCamera::GetVideoCodecQuality>},
    {VideoCodecFrameRate, By<VideoStream>::Ranged<&CBrisqCamera::GetVideoCodecFrameRate>},
    {VideoCodecKeyFrameInterval, By<VideoStream>::Ranged<&CBrisqCamera::GetVideoCodecKeyFrameInterval>},
    {VideoCodecMaxBitRate, By<VideoStream>::Ranged<&CBrisqCamera::GetVideoCodecMaxBitRate>},
    {VideoCodecBitRateControl, By<VideoStream>::Ranged<&CBrisqCamera::GetVideoCodecBitRateControl>},
    {VideoCodecProfile, By<VideoStream>::Ranged<&CBrisqCamera::GetVideoCodecProfile>},
    {VideoCodecEncodingPriority, By<Camera>::Ranged<&CBrisqCamera::GetVideoCodecEncodingPriority>},
};

constexpr SReader kVideoResourceReaders[] = {
    {VideoResourceProperties, By<>::List<&CBrisqCamera::GetVideoResourceProperties>},
    {VideoResourceCount, By<Camera>::Value<&CBrisqCamera::GetVideoResourceCount>},
    {VideoResourceConfig, By<Camera, StreamNumber>::Value<&CBrisqCamera::GetVideoResourceConfig>},
    {VideoResourceCapabilities, By<Camera, StreamNumber>::Value<&CBrisqCamera::GetVideoResourceCapabilities>},
};

constexpr SReader kAudioInputReaders[] = {
    {AudioInputProperties, By<Input>::List<&CBrisqCamera::GetAudioInputProperties>},
    {AudioInputCount, By<>::Value<&CBrisqCamera::GetAudioInputCount>},
    {AudioInputVolume, By<Input>::Ranged<&CBrisqCamera::GetAudioInputVolume>},
    {AudioInputCodecCount, By<Input>::Value<&CBrisqCamera::GetAudioInputCodecCount>},
    {AudioInputCodecId, By<Input, Index>::Value<&CBrisqCamera::GetAudioInputCodecId>},
    {AudioInputCodecName, By<AudioCodec>::Computed<handler_impl::AudioCodec_GetName>},
    {AudioInputCodecMime, By<AudioCodec>::Computed<handler_impl::AudioCodec_GetMime>},
    {AudioInputStream, By<Input, AudioCodec>::Computed<AudioStreamText>},
};

// These take the codec of "stream", which the controller parses.
struct SAudioCodecReader {
  EP_PROPERTY_ID id;
  By<Input, AudioCodec>::Operation<CString&, CRanged&> get;
};

constexpr SAudioCodecReader kAudioCodecReaders[] = {
    {AudioInputCodecBitRate, &CBrisqCamera::GetAudioInputCodecBitRate},
    {AudioInputCodecQuality, &CBrisqCamera::GetAudioInputCodecQuality},
};

constexpr SReader kPtzReaders[] = {
    {PtzProperties, By<Camera>::List<&CBrisqCamera::GetPtzProperties>},
    {PtzMethods, By<Camera>::List<&CBrisqCamera::GetPtzMethods>},
    {PtzPosition, By<Camera>::Ranged<&CBrisqCamera::GetPtzPosition>},
    {PtzNorthPos, By<Camera>::Ranged<&CBrisqCamera::GetPtzNorthPos>},
    {PtzInvert, By<Camera>::Value<&CBrisqCamera::GetPtzInvert>},
    {PtzPanPos, By<Camera>::Ranged<&CBrisqCamera::GetPtzPanPos>},
    {PtzTiltPos, By<Camera>::Ranged<&CBrisqCamera::GetPtzTiltPos>},
    {PtzZoomPos, By<Camera>::Ranged<&CBrisqCamera::GetPtzZoomPos>},
    {PtzPresetCount, By<Camera>::Value<&CBrisqCamera::GetPtzPresetCount>},
    {PtzPresetList, By<Camera>::List<&CBrisqCamera::GetPtzPresetList>},
    {PtzPresetName, By<Camera, Preset>::Value<&CBrisqCamera::GetPtzPresetName>},
    {PtzPatternCount, By<Camera>::Value<&CBrisqCamera::GetPtzPatternCount>},
    {PtzPatternList, By<Camera>::List<&CBrisqCamera::GetPtzPatternList>},
    {PtzPatternName, By<Camera, Pattern>::Value<&CBrisqCamera::GetPtzPatternName>},
    {PtzPort, By<Camera>::Value<&CBrisqCamera::GetPtzPort>},
    {PtzBusAddress, By<Camera>::Value<&CBrisqCamera::GetPtzBusAddress>},
};

constexpr SReader kVideoEventReaders[] = {
    {VideoEventProperties, By<Camera>::List<&CBrisqCamera::GetVideoEventProperties>},
    {VideoEventTypes, By<Camera>::List<&CBrisqCamera::GetVideoEventTypes>},
    {VideoEventCount, By<Camera, EventType>::Value<&CBrisqCamera::GetVideoEventCount>},
    {VideoEventName, By<Camera, EventType, Index>::Value<&CBrisqCamera::GetVideoEventName>},
    {VideoEventGetConfig, By<EventType, Index>::Value<&CBrisqCamera::GetVideoEventGetConfig>},
};

constexpr SReader kVideoAnalyticsReaders[] = {
    {VideoAnalyticsProperties, By<Camera>::List<&CBrisqCamera::GetVideoAnalyticsProperties>},
    {VideoAnalyticsStreamCount, By<Camera>::Value<&CBrisqCamera::GetVideoAnalyticsStreamCount>},
    {VideoAnalyticsStreams, By<Camera, Input>::Value<&CBrisqCamera::GetVideoAnalyticsStreams>},
    {VideoAnalyticsStreamType, By<Camera, StreamText>::Value<&CBrisqCamera::GetVideoAnalyticsStreamType>},
};

constexpr SReader kDryContactReaders[] = {
    {DryContactInputProperties, By<>::List<&CBrisqCamera::GetDryContactInputProperties>},
    {DryContactInputCount, By<>::Value<&CBrisqCamera::GetDryContactInputCount>},
    {DryContactInputState, By<Input>::Value<&CBrisqCamera::GetDryContactInputState>},
    {DryContactInputDeBounce, By<Input>::Ranged<&CBrisqCamera::GetDryContactInputDeBounce>},
    {DryContactInputActiveState, By<Input>::Ranged<&CBrisqCamera::GetDryContactInputActiveState>},
};

constexpr SReader kRelayOutputReaders[] = {
    {RelayOutputProperties, By<>::List<&CBrisqCamera::GetRelayOutputProperties>},
    {RelayOutputCount, By<Camera>::Value<&CBrisqCamera::GetRelayOutputCount>},
    {RelayOutputState, By<Camera, Index>::Value<&CBrisqCamera::GetRelayOutputState>},
};

template <std::size_t Size>
CError Read(const SReader (&table)[Size], CBrisqCamera& camera, CValueProperty& value, CRanged& range,
            EP_PROPERTY_ID id) {
  const SReader* row = FindRow(table, id);
  return row ? row->read(camera, value, range) : UnsupportedPropertyError();
}

}  // namespace

CError CBrisqController::GetUnitProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  if (CError error = Read(kUnitReaders, *m_camera, value, range, id)) return error;
  if (id != UnitOemName && id != UnitModelName) return CError::Success();

  // The names show the user that another model's profile stands in for the camera's own.
  const std::string equivalent = m_camera->GetEqModel();
  if (equivalent.empty()) return CError::Success();
  const auto name = GetValue<std::string>(value);
  if (id == UnitModelName) {
    SetValue(value, name + '(' + equivalent + ')');
  } else if (equivalent != brisq_camera_base::kGenericEqModel) {
    SetValue(value, "[EQ]" + name);
  }
  return CError::Success();
}

CError CBrisqController::GetInterfaceProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kInterfaceReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetCameraProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kCameraReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetLensProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kLensReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetVpaProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kVpaReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetVideoCodecProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kVideoCodecReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetVideoResourceProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kVideoResourceReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetAudioInputProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  const SAudioCodecReader* row = FindRow(kAudioCodecReaders, id);
  if (!row) return Read(kAudioInputReaders, *m_camera, value, range, id);

  const int input = Input::From(value);
  const SAudioStreamId stream = GetAudioStreamParam(value);
  CString text;
  if (CError error = (*m_camera.*row->get)(input, stream.codec, text, range)) return error;
  AddValue(value, text);
  return CError::Success();
}

CError CBrisqController::GetPtzProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  CString enabled;
  if (m_camera->GetPtzEnabled(Camera::From(value), enabled)) enabled = {};

  if (id == PtzEnabled) {
    if (enabled.empty()) return {kNotSupported, kFromHandler, "PtzEnabled property is not supported"};
    AddValue(value, enabled);
    SetRange(range, g_checkboxRange.values);
    return CError::Success();
  }
  if (enabled == MakePropValue(false) || !m_camera->IsPtzCamera()) return UnsupportedPropertyError();
  return Read(kPtzReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetVideoEventProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kVideoEventReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetVideoAnalyticsProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kVideoAnalyticsReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetDryContactProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kDryContactReaders, *m_camera, value, range, id);
}

CError CBrisqController::GetRelayOutputProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  return Read(kRelayOutputReaders, *m_camera, value, range, id);
}

}  // namespace plenvar::brisq_controller::v1_0
