// Which properties can be written, by which camera operation, and which streams that invalidates.

#include <boost/lexical_cast.hpp>

#include "framework/camera/video_stream_config.h"
#include "framework/handler/brisq_controller.h"
#include "framework/handler/properties/property_access.h"

namespace plenvar::brisq_controller::inline v1_0 {
namespace {

using namespace brisq_handler_base;
using namespace param;
using brisq_camera_base::SBrisqVideoStreamConfig;

struct SWriter {
  EP_PROPERTY_ID id;
  CError (*write)(CBrisqCamera&, const CValueProperty&);
};

constexpr SWriter kCameraWriters[] = {
    {CameraName, By<Camera>::Write<&CBrisqCamera::SetCameraName>},
};

constexpr SWriter kLensWriters[] = {
    {LensFocus, By<Camera>::Write<&CBrisqCamera::SetLensFocus>},
    {LensAutoFocus, By<Camera>::Write<&CBrisqCamera::SetLensAutoFocus>},
    {LensIris, By<Camera>::Write<&CBrisqCamera::SetLensIris>},
    {LensAutoIris, By<Camera>::Write<&CBrisqCamera::SetLensAutoIris>},
    {LensDayNightMode, By<Camera>::Write<&CBrisqCamera::SetLensDayNightMode>},
    {LensWdr, By<Camera>::Write<&CBrisqCamera::SetLensWdr>},
    {LensFocusWindow, By<Camera>::Write<&CBrisqCamera::SetLensFocusWindow>},
};

constexpr SWriter kVpaWriters[] = {
    {VpaVideoStandard, By<Camera>::Write<&CBrisqCamera::SetVpaVideoStandard>},
    {VpaPanoramicMount, By<Camera>::Write<&CBrisqCamera::SetVpaPanoramicMount>},
    {VpaRotateImage, By<Camera>::Write<&CBrisqCamera::SetVpaRotateImage>},
    {VpaMirrorImage, By<Camera>::Write<&CBrisqCamera::SetVpaMirrorImage>},
    {VpaBrightness, By<Camera>::Write<&CBrisqCamera::SetVpaBrightness>},
    {VpaContrast, By<Camera>::Write<&CBrisqCamera::SetVpaContrast>},
    {VpaHue, By<Camera>::Write<&CBrisqCamera::SetVpaHue>},
    {VpaSharpness, By<Camera>::Write<&CBrisqCamera::SetVpaSharpness>},
    {VpaWhiteBalance, By<Camera>::Write<&CBrisqCamera::SetVpaWhiteBalance>},
    {VpaBackLightComp, By<Camera>::Write<&CBrisqCamera::SetVpaBackLightComp>},
    {VpaSaturation, By<Camera>::Write<&CBrisqCamera::SetVpaSaturation>},
};

constexpr SWriter kVideoCodecWriters[] = {
    {VideoCodecResolution, By<VideoStream>::Write<&CBrisqCamera::SetVideoCodecResolution>},
    {VideoCodecBitRate, By<VideoStream>::Write<&CBrisqCamera::SetVideoCodecBitRate>},
    {VideoCodecQuality, By<VideoStream>::Write<&CBrisqCamera::SetVideoCodecQuality>},
    {VideoCodecFrameRate, By<VideoStream>::Write<&CBrisqCamera::SetVideoCodecFrameRate>},
    {VideoCodecKeyFrameInterval, By<VideoStream>::Write<&CBrisqCamera::SetVideoCodecKeyFrameInterval>},
    {VideoCodecMaxBitRate, By<VideoStream>::Write<&CBrisqCamera::SetVideoCodecMaxBitRate>},
    {VideoCodecBitRateControl, By<VideoStream>::Write<&CBrisqCamera::SetVideoCodecBitRateControl>},
    {VideoCodecProfile, By<VideoStream>::Write<&CBrisqCamera::SetVideoCodecProfile>},
    {VideoCodecEncodingPriority, By<Camera>::Write<&CBrisqCamera::SetVideoCodecEncodingPriority>},
};

constexpr SWriter kAudioInputWriters[] = {
    {AudioInputVolume, By<Input>::Write<&CBrisqCamera::SetAudioInputVolume>},
};

// These take the codec of "stream", which the controller parses.
struct SAudioCodecWriter {
  EP_PROPERTY_ID id;
  By<Input, AudioCodec>::Operation<const CString&> set;
};

constexpr SAudioCodecWriter kAudioCodecWriters[] = {
    {AudioInputCodecBitRate, &CBrisqCamera::SetAudioInputCodecBitRate},
    {AudioInputCodecQuality, &CBrisqCamera::SetAudioInputCodecQuality},
};

constexpr SWriter kPtzWriters[] = {
    {PtzEnabled, By<Camera>::Write<&CBrisqCamera::SetPtzEnabled>},
    {PtzPosition, By<Camera>::Write<&CBrisqCamera::SetPtzPosition>},
    {PtzNorthPos, By<Camera>::Write<&CBrisqCamera::SetPtzNorthPos>},
    {PtzInvert, By<Camera>::Write<&CBrisqCamera::SetPtzInvert>},
    {PtzPanPos, By<Camera>::Write<&CBrisqCamera::SetPtzPanPos>},
    {PtzTiltPos, By<Camera>::Write<&CBrisqCamera::SetPtzTiltPos>},
    {PtzZoomPos, By<Camera>::Write<&CBrisqCamera::SetPtzZoomPos>},
    {PtzPresetName, By<Camera, Preset>::Write<&CBrisqCamera::SetPtzPresetName>},
    {PtzPatternName, By<Camera, Pattern>::Write<&CBrisqCamera::SetPtzPatternName>},
    {PtzPort, By<Camera>::Write<&CBrisqCamera::SetPtzPort>},
};

constexpr SWriter kDryContactWriters[] = {
    {DryContactInputDeBounce, By<Input>::Write<&CBrisqCamera::SetDryContactInputDeBounce>},
    {DryContactInputActiveState, By<Input>::Write<&CBrisqCamera::SetDryContactInputActiveState>},
};

constexpr SWriter kRelayOutputWriters[] = {
    {RelayOutputState, By<Camera, Index>::Write<&CBrisqCamera::SetRelayOutputState>},
};

template <std::size_t Size>
CError Write(const SWriter (&table)[Size], CBrisqCamera& camera, const CValueProperty& value, EP_PROPERTY_ID id) {
  const SWriter* row = FindRow(table, id);
  return row ? row->write(camera, value) : UnsupportedOperationError();
}

}  // namespace

CError CBrisqController::SetCameraProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  return Write(kCameraWriters, *m_camera, value, id);
}

CError CBrisqController::SetLensProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  return Write(kLensWriters, *m_camera, value, id);
}

CError CBrisqController::SetVpaProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  return Write(kVpaWriters, *m_camera, value, id);
}

CError CBrisqController::SetVideoCodecProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  if (id == VideoCodecEncodingPriority) return Write(kVideoCodecWriters, *m_camera, value, id);

  const SVideoStreamId stream = ParseVideoStreamIdParam(value);
  CError result = Write(kVideoCodecWriters, *m_camera, value, id);
  if (!result) InvalidateVideoStream(stream);
  return result;
}

CError CBrisqController::SetVideoResourceProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  if (id != VideoResourceConfig) return UnsupportedOperationError();

  const int camera = Camera::From(value);
  const int resource = StreamNumber::From(value);
  const int profile = m_camera->StreamIdResourceToProfile(camera, resource);
  if (profile < 0) return brisq_camera_base::UnknownStreamError();

  const auto config = boost::lexical_cast<SBrisqVideoStreamConfig>(GetValue<std::string>(value));
  CError result = m_camera->SetVideoResourceConfig(camera, {resource}, {profile}, config);
  if (!result) InvalidateVideoStream({camera, config.codec, resource});
  return result;
}

CError CBrisqController::SetAudioInputProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  const SAudioCodecWriter* row = FindRow(kAudioCodecWriters, id);
  if (!row) return Write(kAudioInputWriters, *m_camera, value, id);

  const SAudioStreamId stream = GetAudioStreamParam(value);
  const auto text = GetValue<CString>(value);
  CError result = (*m_camera.*row->set)(Input::From(value), stream.codec, text);
  if (!result) InvalidateAudioStream(stream);
  return result;
}

CError CBrisqController::SetPtzProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  return Write(kPtzWriters, *m_camera, value, id);
}

CError CBrisqController::SetVideoEventProperty(const CValueProperty& /*value*/, EP_PROPERTY_ID /*id*/) {
  return UnsupportedOperationError();
}

CError CBrisqController::SetVideoAnalyticsProperty(const CValueProperty& /*value*/, EP_PROPERTY_ID /*id*/) {
  return UnsupportedOperationError();
}

CError CBrisqController::SetDryContactProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  if (id != DryContactInputActiveState) return Write(kDryContactWriters, *m_camera, value, id);

  const int input = Input::From(value);
  const boost::lock_guard lock(m_eventStreamMutex);
  CError result = Write(kDryContactWriters, *m_camera, value, id);
  if (!result) InvalidateEventStream(input);
  return result;
}

CError CBrisqController::SetRelayOutputProperty(const CValueProperty& value, EP_PROPERTY_ID id) {
  return Write(kRelayOutputWriters, *m_camera, value, id);
}

}  // namespace plenvar::brisq_controller::v1_0
