// What the base answers for the operations that only a camera which speaks the device's protocol can perform.

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

CError SucceedIf(bool supported, const std::string& operation) {
  return supported ? CError::Success() : CError(kNotSupported, kFromHandler, operation + " is unsupported");
}

}  // namespace

// ---- Maintenance

bool CBrisqCamera::IsFactoryDefaultsSupported() { return false; }
bool CBrisqCamera::IsRebootSupported() { return false; }
bool CBrisqCamera::IsPowerOffSupported() { return false; }

CError CBrisqCamera::RebootDevice() { return SucceedIf(IsRebootSupported(), __func__); }
CError CBrisqCamera::ResetToFactoryDefaults() { return SucceedIf(IsFactoryDefaultsSupported(), __func__); }
CError CBrisqCamera::PowerOffDevice() { return SucceedIf(IsPowerOffSupported(), __func__); }
CError CBrisqCamera::GetLog() { return SucceedIf(false, __func__); }
CError CBrisqCamera::GetDiscoveryInfoBrief(SDiscoveryInfo&) { return UnsupportedFeatureError(kFromHandler); }

// ---- Success without any action

CError CBrisqCamera::InitializeVideoInput(int) { return CError::Success(); }
CError CBrisqCamera::InitializeAudioInput(int) { return CError::Success(); }
CError CBrisqCamera::InitializeEventInput(int) { return CError::Success(); }
CError CBrisqCamera::SetRelayOutputPulse(int, int, bool, int*) { return CError::Success(); }
CError CBrisqCamera::SetAbsolutePtz(int, int, int, int) { return CError::Success(); }
CError CBrisqCamera::SetRelativePtz(int, int, int, int, int, int) { return CError::Success(); }
CError CBrisqCamera::SetContinuousPtz(int, int, int, int) { return CError::Success(); }
CError CBrisqCamera::SetContinuousPtzFocus(int, int) { return CError::Success(); }
CError CBrisqCamera::SetContinuousPtzIris(int, int) { return CError::Success(); }
CError CBrisqCamera::GetPtzPosition(int, std::string&, std::string&, std::string&, std::string&, std::string&) {
  return CError::Success();
}
CError CBrisqCamera::GetAudioCodecBitRateDefault(int, SAudioStreamId, std::string&) { return CError::Success(); }
CError CBrisqCamera::GetAudioCodecQualityDefault(int, SAudioStreamId, std::string&) { return CError::Success(); }
CError CBrisqCamera::SyncVideoCodecProperties(BrisqVideoCfgInDb&, const SVideoStreamId&, int) {
  return CError::Success();
}
CError CBrisqCamera::SetVideoConfigToCamera(BrisqVideoCfgInDb&, const SVideoStreamId&, int) {
  return CError::Success();
}

// ---- Event parsers that recognise nothing

bool CBrisqCamera::ParseEventDc(CBrisqEventHandlerDc*, const std::string&, DCState&) { return false; }
bool CBrisqCamera::ParseEventBlur(CBrisqEventHandlerBlur*, const std::string&, BlurDetectState&) { return false; }
bool CBrisqCamera::ParseEventFace(CBrisqEventHandlerFace*, const std::string&, FaceDetectState&,
                                  boost::optional<Box>&) {
  return false;
}
bool CBrisqCamera::ParseEventMotion(CBrisqEventHandlerMotion*, const std::string&, MotionDetectState&,
                                    boost::optional<Box>&) {
  return false;
}
bool CBrisqCamera::ParseMetaMotion(CBrisqMetaHandlerMotion*, const std::string&, gst::ref_gptr<GstCaps>&,
                                   boost::shared_ptr<CMatrix<unsigned char>>&) {
  return false;
}
bool CBrisqCamera::ParseMetaFace(CBrisqMetaHandlerFace*, const std::string&, gst::ref_gptr<GstCaps>&,
                                 boost::shared_ptr<CMatrix<unsigned char>>&) {
  return false;
}

// ---- PTZ operations that are not supported

bool CBrisqCamera::IsPtzFlipSupported() { return false; }
CError CBrisqCamera::SetLensRefocus(int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzFlipped(int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::AddPtzPresetPos(int camera, int preset) { return SetPtzPresetPos(camera, preset); }
CError CBrisqCamera::SetPtzPresetPos(int, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::CallPtzPresetPos(int, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::ClearPtzPresetPos(int, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SelectPtzPattern(int, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::StartPtzPatternRecord(int, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::StopPtzPatternRecord(int, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::CancelPtzPatternRecord(int, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::ClearPtzPatternRecord(int, int) { return UnsupportedFeatureError(); }

// ---- Setters that are not supported

CError CBrisqCamera::SetLensFocus(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetLensAutoFocus(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetLensIris(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetLensAutoIris(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetLensDayNightMode(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetLensWdr(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetLensFocusWindow(int, const CString&) { return UnsupportedFeatureError(); }

CError CBrisqCamera::SetVpaVideoStandard(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaRotateImage(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaMirrorImage(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaBrightness(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaContrast(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaHue(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaPanoramicMount(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaSharpness(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaWhiteBalance(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaBackLightComp(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetVpaSaturation(int, const CString&) { return UnsupportedFeatureError(); }

CError CBrisqCamera::SetVideoCodecEncodingPriority(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetAudioInputVolume(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetAudioInputCodecBitRate(int, AudioCodec, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetAudioInputCodecQuality(int, AudioCodec, const CString&) { return UnsupportedFeatureError(); }

CError CBrisqCamera::SetPtzPosition(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzNorthPos(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzInvert(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzPanPos(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzTiltPos(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzZoomPos(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzPort(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzPresetName(int, int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetPtzPatternName(int, int, const CString&) { return UnsupportedFeatureError(); }

CError CBrisqCamera::SetDryContactInputDeBounce(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetDryContactInputActiveState(int, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::SetRelayOutputState(int, int, const CString&) { return UnsupportedFeatureError(); }

}  // namespace plenvar::brisq_camera_base::v1_0
