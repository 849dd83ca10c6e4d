#pragma once

#include <atomic>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "framework/camera/video_stream_config.h"
#include "framework/services/brisq_url.h"
#include "framework/services/handler_auth.h"
#include "framework/services/property_ids.h"
#include "platform/handlerapi/contexts.h"
#include "platform/handlerapi/device_info.h"
#include "platform/handlerapi/event_states.h"
#include "platform/handlerapi/property.h"
#include "platform/handlerapi/stream_controller.h"
#include "platform/handlerimpl/stream_ids.h"

// Nearly everything includes this header, so it names the heavy types without including them.

namespace plenvar::gst {
template <typename T>
class ref_gptr;
template <typename T>
class weak_gptr;
}  // namespace plenvar::gst

namespace plenvar::brisq_capability {
class CProperty;
class CSimpleCapability;
struct SBrisqVideoStreamCapability;
}  // namespace plenvar::brisq_capability

namespace plenvar::brisq_utility::inline v1_0 {
class CBrisqEventHandlerBlur;
class CBrisqEventHandlerDc;
class CBrisqEventHandlerFace;
class CBrisqEventHandlerMotion;
class CBrisqEventService;
class CBrisqMetaHandlerFace;
class CBrisqMetaHandlerMotion;
class CBrisqModelList;
template <typename T>
class CMatrix;
enum BrisqEventType : int;
struct SBrisqAnalyticsProperties;
struct SBrisqEventConnectionOption;
struct SBrisqEventDcProperties;
struct SEventStreamId;
}  // namespace plenvar::brisq_utility::v1_0

namespace plenvar::brisq_camera_base::inline v1_0 {

using namespace brisq_handler_base;
using namespace brisq_utility;
using namespace device_handler;
using namespace handler_impl;
using brisq_capability::SBrisqVideoStreamCapability;
using brisq_http_utility::CHandlerAuth;

class CEventAttachments;
class CStreamRegistry;
struct SPipelineKind;

// The equivalent model of a camera that runs on the generic profile.
inline constexpr char kGenericEqModel[] = "Generic";

// The settings of one audio stream.
struct SBrisqAudValsInDb {
  CString quality;
  CString bitRate;  // in kbit/s
};

// One device. As it stands it answers from its model's capability profile and from the host's configuration database;
// a vendor's camera replaces what the device itself must answer.
//
// It is always owned through shared pointers: by the device controller, the PTZ controllers and the event handlers.
// Their workers, the host's threads, the event loop and its own retry thread may all be in it at once. Only
// reachability and identity can be asked before `initialize` has answered true.
//
// Cameras, inputs and outputs are numbered from 0. Operations that fill a list append to it. Derived cameras are built
// against the order of the virtual operations: never reorder them.
class CBrisqCamera : public boost::enable_shared_from_this<CBrisqCamera> {
 public:
  CBrisqCamera(const boost::shared_ptr<IDeviceContext>& context, const std::string& address,
               const boost::shared_ptr<CBrisqModelList>& modelList, const std::string& dataDirectory);

  // True once the camera is up. The first call makes one attempt itself; after a failure, the next call starts a thread
  // that tries once a second.
  bool initialize();

  virtual TimestampSource GetTimeStampType(std::string scheme);
  virtual int GetHttpPort(int input);

  // ---- Bring-up

  // One turn of the retry thread. The thread holds the camera only for a turn, so it never keeps it alive for long.
  virtual void ThreadInitialize();
  // One attempt: identifies the device, loads its profile, and runs `CustomInitialize` until that has succeeded.
  virtual bool InitializeEx();
  virtual ~CBrisqCamera();  // NOLINT(bugprone-exception-escape)
  virtual bool CustomInitialize();
  // A DeviceClass.
  virtual int GetDeviceClass() const;
  // The model whose profile stands in for the device's, or kGenericEqModel. Empty when its own model has one.
  virtual std::string GetEqModel();

  // ---- Requests that the data files describe

  virtual CHandlerAuth GetHandlerAuth();
  virtual CError GetCamMultiValues(const SBrisqUrl& request, std::vector<std::string>& values);
  virtual CError GetCamRawResponse(const SBrisqUrl& request, std::string& body);
  virtual CError GetCamSingleValue(const SBrisqUrl& request, std::string& value);

  // ---- Features and maintenance

  virtual bool IsAudioSupported();
  virtual bool IsPtzSupported();
  virtual bool IsDryContactSupported();
  virtual bool IsFactoryDefaultsSupported();
  virtual bool IsRebootSupported();
  virtual bool IsPowerOffSupported();
  virtual CError InitializeVideoInput(int input);
  virtual CError InitializeAudioInput(int input);
  virtual CError InitializeEventInput(int input);
  virtual CError RebootDevice();
  virtual CError ResetToFactoryDefaults();
  virtual CError PowerOffDevice();
  virtual CError GetLog();
  // From the host's index to the camera's, by the number at which the profile says the property's items start.
  virtual int ReIndex(int index, EP_PROPERTY_ID id);
  virtual int InputBase(EP_PROPERTY_ID id);
  virtual CError GetDiscoveryInfoBrief(SDiscoveryInfo& info);

  // ---- Reachability

  // Probes the device, and remembers the outcome.
  virtual CError CheckTcpConnection(int input, CString& value);
  // The remembered outcome. While that is false the device is probed again from time to time.
  virtual bool IsDeviceOnline(int input);

  virtual CError GetVideoResourceCodecs(int camera, const CNvrResourceId& resource, const CCameraProfileId& profile,
                                        std::vector<VideoCodec>& codecs);

  // ---- What PTZ can do

  virtual bool IsPtzCamera();
  virtual bool IsAbsolutePtzSupported();
  virtual bool IsRelativePtzSupported();
  virtual bool IsContinuousPtzSupported();
  virtual bool IsPtzFlipSupported();
  virtual bool IsPtzPatternSupported();
  virtual bool IsPtzPresetSupported();
  virtual CError GetPtzPosition(int camera, std::string& pan, std::string& tilt, std::string& zoom, std::string& iris,
                                std::string& focus);
  virtual CError SetLensRefocus(int camera);

  // ---- Video streams

  virtual CError SyncVideoCodecProperties(BrisqVideoCfgInDb& config, int camera, VideoCodec codec,
                                          const CNvrResourceId& resource, const CCameraProfileId& profile);
  virtual CError SetVideoConfigToCamera(BrisqVideoCfgInDb& config, int camera, VideoCodec codec,
                                        const CNvrResourceId& resource, const CCameraProfileId& profile);
  // Negative when there is no such stream.
  virtual int StreamIdResourceToProfile(int camera, int resource);
  virtual int StreamIdProfileToResource(int camera, int profile);
  virtual gst::ref_gptr<GstElement> GetVideoCapsSetter(const SVideoStreamId& id);
  virtual CError CreateHTTPVideoStreamPipeline(IStreamController*& controller, boost::optional<SVideoStreamId> id,
                                               const std::string& url);
  virtual CError CreateRTSPVideoStreamPipeline(IStreamController*& controller, boost::optional<SVideoStreamId> id,
                                               const std::string& url);
  virtual CError CreateVideoStreamPipeline(IStreamController*& controller, boost::optional<SVideoStreamId> id,
                                           const std::string& url);
  // Like every operation that creates a stream, it hands the new controller to the caller.
  virtual CError CreateVideoStream(IStreamController*& controller, const CString& id);
  // Tells the live pipelines of a stream that the host must ask for a new one.
  virtual void InvalidateVideoStream(SVideoStreamId id);
  virtual void CleanInvalidVideoStream(SVideoStreamId id);
  virtual bool IsActiveVideoStream(SVideoStreamId id);

  // ---- Audio streams

  virtual void InvalidateAudioStream(SAudioStreamId id);
  virtual CError CreateRTSPAudioStreamPipeline(IStreamController*& controller, boost::optional<SAudioStreamId> id,
                                               const std::string& url, const SBrisqAudValsInDb& values);
  virtual CError CreateHTTPAudioStreamPipeline(IStreamController*& controller, boost::optional<SAudioStreamId> id,
                                               const std::string& url, const SBrisqAudValsInDb& values);
  virtual CError CreateAudioStreamPipeline(IStreamController*& controller, boost::optional<SAudioStreamId> id,
                                           const std::string& url, const SBrisqAudValsInDb& values);
  virtual CError CreateAudioStream(IStreamController*& controller, const CString& id);

  // ---- Event and analytics streams

  virtual CError GetEventStreamProperties(int input, SBrisqEventDcProperties& properties);
  virtual void InvalidateEventStream(int input);
  virtual CError CreateEventStream(IStreamController*& controller, int input);
  // The parsers run on the event loop. True means that `document` concerns the handler, and the outputs are set.
  virtual bool ParseEventDc(CBrisqEventHandlerDc* handler, const std::string& document, DCState& state);
  virtual bool ParseEventBlur(CBrisqEventHandlerBlur* handler, const std::string& document, BlurDetectState& state);
  virtual bool ParseEventFace(CBrisqEventHandlerFace* handler, const std::string& document, FaceDetectState& state,
                              boost::optional<Box>& region);
  virtual bool ParseEventMotion(CBrisqEventHandlerMotion* handler, const std::string& document,
                                MotionDetectState& state, boost::optional<Box>& region);
  virtual bool ParseMetaMotion(CBrisqMetaHandlerMotion* handler, const std::string& document,
                               gst::ref_gptr<GstCaps>& caps, boost::shared_ptr<CMatrix<unsigned char>>& matrix);
  virtual bool ParseMetaFace(CBrisqMetaHandlerFace* handler, const std::string& document, gst::ref_gptr<GstCaps>& caps,
                             boost::shared_ptr<CMatrix<unsigned char>>& matrix);
  virtual CError GetEventConnectionOptions(int input, BrisqEventType type, SBrisqEventConnectionOption& option);
  virtual CError AddEventDc(const gst::weak_gptr<GstElement>& appsrc, int input);
  virtual CError RemoveEventDc(int input);
  // Without an index, these two take every index that the camera has for the type.
  virtual CError AddMultiEventType(const gst::weak_gptr<GstElement>& appsrc, int camera, const std::string& type,
                                   boost::optional<int> index);
  virtual CError RemoveMultiEventType(int camera, const std::string& type, boost::optional<int> index);
  virtual CError AddVideoAnalyticsStream(const gst::weak_gptr<GstElement>& appsrc, int camera, const std::string& type);
  virtual CError RemoveVideoAnalyticsStream(int camera, const std::string& type);
  virtual CError CreateMultiEventStream(IEventStreamController*& controller);
  virtual CError GetAnalyticsStreamProperties(const std::string& type, SBrisqAnalyticsProperties& properties);
  virtual CError CreateVideoAnalyticsStream(IStreamController*& controller, const CString& type);
  // For the controllers of these streams.
  CEventAttachments& GetEventAttachments() const { return *m_eventAttachments; }

  // ---- Stored stream settings

  virtual CError GetVideoStreamDefaults(SVideoStreamId id, SBrisqVideoStreamConfig& config);
  virtual CError SetVideoStreamDBValues(const SVideoStreamId& id, const SBrisqVideoStreamConfig& config);
  // Reads the fields that the mask selects. Those that aren't stored yet get their defaults, and are stored.
  virtual CError GetVideoStreamDBValues(SVideoStreamId id, SBrisqVideoStreamConfig& config);
  virtual CError GetAudioStreamDefaults(SAudioStreamId id, SBrisqAudValsInDb& values);

  // ---- Relays and PTZ movement

  virtual CError SetRelayOutputPulse(int camera, int output, bool state, int* duration);
  virtual CError SetAbsolutePtz(int camera, int pan, int tilt, int zoom);
  virtual CError SetRelativePtz(int camera, int pan, int tilt, int zoom, int iris, int focus);
  virtual CError SetContinuousPtz(int camera, int pan, int tilt, int zoom);
  virtual CError SetContinuousPtzFocus(int camera, int speed);
  virtual CError SetContinuousPtzIris(int camera, int speed);
  virtual CError SetPtzFlipped(int camera);
  virtual CError AddPtzPresetPos(int camera, int preset);
  virtual CError SetPtzPresetPos(int camera, int preset);
  virtual CError CallPtzPresetPos(int camera, int preset);
  virtual CError ClearPtzPresetPos(int camera, int preset);
  virtual CError SelectPtzPattern(int camera, int pattern);
  virtual CError StartPtzPatternRecord(int camera, int pattern);
  virtual CError StopPtzPatternRecord(int camera, int pattern);
  virtual CError CancelPtzPatternRecord(int camera, int pattern);
  virtual CError ClearPtzPatternRecord(int camera, int pattern);

  // ---- Hooks for stream settings

  virtual CError GetAudioCodecBitRateDefault(int input, SAudioStreamId id, std::string& bitRate);
  virtual CError GetAudioCodecQualityDefault(int input, SAudioStreamId id, std::string& quality);
  virtual CError GetVideoResourceCodecs(int camera, int profile, std::vector<VideoCodec>& codecs);
  // Called with the stored settings when a stream is set up.
  virtual CError SyncVideoCodecProperties(BrisqVideoCfgInDb& config, const SVideoStreamId& id, int profile);
  // Called with the new settings when the host changes them.
  virtual CError SetVideoConfigToCamera(BrisqVideoCfgInDb& config, const SVideoStreamId& id, int profile);

  // ---- Property getters

  virtual CError GetUnitProperties(CVector<CString>& values);
  virtual CError GetUnitOemName(CString& value);
  virtual CError GetUnitModelName(CString& value);
  virtual CError GetUnitSerial(CString& value);
  virtual CError GetUnitFirmwareVersion(CString& value);

  virtual CError GetInterfaceProperties(CVector<CString>& values);
  virtual CError GetInterfaceCount(CString& value);
  virtual CError GetInterfaceMac(int interface, CString& value);
  virtual CError GetInterfaceConnection(int interface, CString& value);
  virtual CError GetInterfaceBandwidthCap(int interface, CString& value, CRanged& range);

  virtual CError GetCameraProperties(int camera, CVector<CString>& values);
  virtual CError GetCameraCount(CString& value);
  virtual CError GetCameraName(int camera, CString& value, CRanged& range);
  virtual CError GetCameraMaxStreams(int camera, CString& value);

  virtual CError GetLensProperties(int camera, CVector<CString>& values);
  virtual CError GetLensFocus(int camera, CString& value, CRanged& range);
  virtual CError GetLensAutoFocus(int camera, CString& value);
  virtual CError GetLensIris(int camera, CString& value, CRanged& range);
  virtual CError GetLensAutoIris(int camera, CString& value);
  virtual CError GetLensDayNightMode(int camera, CString& value, CRanged& range);
  virtual CError GetLensWdr(int camera, CString& value, CRanged& range);
  virtual CError GetLensFocusWindow(int camera, const std::string& region, CString& value);
  virtual CError GetLensFocusMethods(int camera, CVector<CString>& values);

  virtual CError GetVpaProperties(int camera, CVector<CString>& values);
  virtual CError GetVpaVideoStandard(int camera, CString& value, CRanged& range);
  virtual CError GetVpaRotateImage(int camera, CString& value, CRanged& range);
  virtual CError GetVpaMirrorImage(int camera, CString& value, CRanged& range);
  virtual CError GetVpaBrightness(int camera, CString& value, CRanged& range);
  virtual CError GetVpaContrast(int camera, CString& value, CRanged& range);
  virtual CError GetVpaHue(int camera, CString& value, CRanged& range);
  virtual CError GetVpaPanoramicDewarp(int camera, CString& value);
  virtual CError GetVpaPanoramicMount(int camera, CString& value, CRanged& range);
  virtual CError GetVpaSharpness(int camera, CString& value, CRanged& range);
  virtual CError GetVpaWhiteBalance(int camera, CString& value, CRanged& range);
  virtual CError GetVpaBackLightComp(int camera, CString& value, CRanged& range);
  virtual CError GetVpaInterlaced(int camera, CString& value, CRanged& range);
  virtual CError GetVpaSaturation(int camera, CString& value, CRanged& range);

  virtual CError GetVideoCodecProperties(int camera, CVector<CString>& values);
  virtual CError GetVideoCodecCount(int camera, CString& value);
  virtual CError GetVideoCodecId(int camera, int index, CString& value);
  virtual CError GetVideoCodecName(int camera, VideoCodec codec, CString& value);
  virtual CError GetVideoCodecMime(int camera, VideoCodec codec, CString& value);
  virtual CError GetVideoCodecResolutionList(int camera, VideoCodec codec, CVector<CString>& values);
  virtual CError GetVideoCodecMaxStreams(int camera, VideoCodec codec, CString& value);
  virtual CError GetVideoCodecStreams(int camera, VideoCodec codec, CVector<CString>& values);

  virtual CError GetVideoResourceProperties(CVector<CString>& values);
  virtual CError GetVideoResourceCount(int camera, CString& value);
  virtual CError GetVideoResourceConfig(int camera, int stream, CString& value);
  virtual CError GetVideoResourceCapabilities(int camera, int stream, CString& value);

  virtual CError GetVideoEventProperties(int camera, CVector<CString>& values);
  virtual CError GetVideoEventTypes(int camera, CVector<CString>& values);
  virtual CError GetVideoEventCount(int camera, const std::string& type, CString& value);
  virtual CError GetVideoEventName(int camera, const std::string& type, int index, CString& value);
  virtual CError GetVideoEventGetConfig(const std::string& type, int index, CString& value);

  virtual CError GetVideoAnalyticsProperties(int camera, CVector<CString>& values);
  virtual CError GetVideoAnalyticsStreamCount(int camera, CString& value);
  virtual CError GetVideoAnalyticsStreams(int camera, int input, CString& value);
  virtual CError GetVideoAnalyticsStreamType(int camera, const std::string& type, CString& value);

  virtual CError GetAudioInputProperties(int input, CVector<CString>& values);
  virtual CError GetAudioInputCount(CString& value);
  virtual CError GetAudioInputVolume(int input, CString& value, CRanged& range);
  virtual CError GetAudioInputCodecCount(int input, CString& value);
  virtual CError GetAudioInputCodecId(int input, int index, CString& value);
  virtual CError GetAudioInputCodecBitRate(int input, AudioCodec codec, CString& value, CRanged& range);
  virtual CError GetAudioInputCodecQuality(int input, AudioCodec codec, CString& value, CRanged& range);

  virtual CError GetPtzProperties(int camera, CVector<CString>& values);
  virtual CError GetPtzMethods(int camera, CVector<CString>& values);
  virtual CError GetPtzEnabled(int camera, CString& value);
  virtual CError GetPtzPosition(int camera, CString& value, CRanged& range);
  virtual CError GetPtzNorthPos(int camera, CString& value, CRanged& range);
  virtual CError GetPtzInvert(int camera, CString& value);
  virtual CError GetPtzPanPos(int camera, CString& value, CRanged& range);
  virtual CError GetPtzTiltPos(int camera, CString& value, CRanged& range);
  virtual CError GetPtzZoomPos(int camera, CString& value, CRanged& range);
  virtual CError GetPtzPresetCount(int camera, CString& value);
  virtual CError GetPtzPresetList(int camera, CVector<CString>& values);
  virtual CError GetPtzPresetName(int camera, int preset, CString& value);
  virtual CError GetPtzPatternCount(int camera, CString& value);
  virtual CError GetPtzPatternName(int camera, int pattern, CString& value);
  virtual CError GetPtzPatternList(int camera, CVector<CString>& values);
  virtual CError GetPtzPort(int camera, CString& value);
  virtual CError GetPtzBusAddress(int camera, CString& value);

  virtual CError GetDryContactInputProperties(CVector<CString>& values);
  virtual CError GetDryContactInputCount(CString& value);
  virtual CError GetDryContactInputState(int input, CString& value);
  virtual CError GetDryContactInputDeBounce(int input, CString& value, CRanged& range);
  virtual CError GetDryContactInputActiveState(int input, CString& value, CRanged& range);

  virtual CError GetRelayOutputProperties(CVector<CString>& values);
  virtual CError GetRelayOutputCount(int camera, CString& value);
  virtual CError GetRelayOutputState(int camera, int index, CString& value);

  // ---- Property setters

  virtual CError SetCameraName(int camera, const CString& value);

  virtual CError SetLensFocus(int camera, const CString& value);
  virtual CError SetLensAutoFocus(int camera, const CString& value);
  virtual CError SetLensIris(int camera, const CString& value);
  virtual CError SetLensAutoIris(int camera, const CString& value);
  virtual CError SetLensDayNightMode(int camera, const CString& value);
  virtual CError SetLensWdr(int camera, const CString& value);
  virtual CError SetLensFocusWindow(int camera, const CString& value);

  virtual CError SetVpaVideoStandard(int camera, const CString& value);
  virtual CError SetVpaRotateImage(int camera, const CString& value);
  virtual CError SetVpaMirrorImage(int camera, const CString& value);
  virtual CError SetVpaBrightness(int camera, const CString& value);
  virtual CError SetVpaContrast(int camera, const CString& value);
  virtual CError SetVpaHue(int camera, const CString& value);
  virtual CError SetVpaPanoramicMount(int camera, const CString& value);
  virtual CError SetVpaSharpness(int camera, const CString& value);
  virtual CError SetVpaWhiteBalance(int camera, const CString& value);
  virtual CError SetVpaBackLightComp(int camera, const CString& value);
  virtual CError SetVpaSaturation(int camera, const CString& value);

  virtual CError SetVideoResourceConfig(int camera, CNvrResourceId resource, CCameraProfileId profile,
                                        const SBrisqVideoStreamConfig& config);

  virtual CError SetAudioInputVolume(int input, const CString& value);
  virtual CError SetAudioInputCodecBitRate(int input, AudioCodec codec, const CString& value);
  virtual CError SetAudioInputCodecQuality(int input, AudioCodec codec, const CString& value);

  virtual CError SetPtzEnabled(int camera, const CString& value);
  virtual CError SetPtzPosition(int camera, const CString& value);
  virtual CError SetPtzNorthPos(int camera, const CString& value);
  virtual CError SetPtzInvert(int camera, const CString& value);
  virtual CError SetPtzPanPos(int camera, const CString& value);
  virtual CError SetPtzTiltPos(int camera, const CString& value);
  virtual CError SetPtzZoomPos(int camera, const CString& value);
  virtual CError SetPtzPresetName(int camera, int preset, const CString& value);
  virtual CError SetPtzPatternName(int camera, int pattern, const CString& value);
  virtual CError SetPtzPort(int camera, const CString& value);

  virtual CError SetDryContactInputDeBounce(int input, const CString& value);
  virtual CError SetDryContactInputActiveState(int input, const CString& value);
  virtual CError SetRelayOutputState(int camera, int index, const CString& value);

  // ---- A video stream's settings, whole and field by field

  virtual CError GetVideoResourceConfig(int camera, const CNvrResourceId& resource, const CCameraProfileId& profile,
                                        SBrisqVideoStreamConfig& config);
  virtual CError GetVideoResourceCapabilities(int camera, const CNvrResourceId& resource,
                                              const CCameraProfileId& profile,
                                              std::map<VideoCodec, SBrisqVideoStreamCapability>& capabilities);

  virtual CError GetVideoCodecResolution(const SVideoStreamId& id, CString& value, CRanged& range);
  virtual CError GetVideoCodecBitRate(const SVideoStreamId& id, CString& value, CRanged& range);
  virtual CError GetVideoCodecQuality(const SVideoStreamId& id, CString& value, CRanged& range);
  virtual CError GetVideoCodecFrameRate(const SVideoStreamId& id, CString& value, CRanged& range);
  virtual CError GetVideoCodecKeyFrameInterval(const SVideoStreamId& id, CString& value, CRanged& range);
  virtual CError GetVideoCodecMaxBitRate(const SVideoStreamId& id, CString& value, CRanged& range);
  virtual CError GetVideoCodecBitRateControl(const SVideoStreamId& id, CString& value, CRanged& range);
  virtual CError GetVideoCodecProfile(const SVideoStreamId& id, CString& value, CRanged& range);
  virtual CError GetVideoCodecEncodingPriority(int camera, CString& value, CRanged& range);

  virtual CError SetVideoCodecResolution(const SVideoStreamId& id, const CString& value);
  virtual CError SetVideoCodecBitRate(const SVideoStreamId& id, const CString& value);
  virtual CError SetVideoCodecQuality(const SVideoStreamId& id, const CString& value);
  virtual CError SetVideoCodecFrameRate(const SVideoStreamId& id, const CString& value);
  virtual CError SetVideoCodecKeyFrameInterval(const SVideoStreamId& id, const CString& value);
  virtual CError SetVideoCodecMaxBitRate(const SVideoStreamId& id, const CString& value);
  virtual CError SetVideoCodecBitRateControl(const SVideoStreamId& id, const CString& value);
  virtual CError SetVideoCodecProfile(const SVideoStreamId& id, const CString& value);
  virtual CError SetVideoCodecEncodingPriority(int camera, const CString& value);

  // ---- Stream URLs. They hold the credentials.

  virtual CError GetVideoStreamUrl(const SBrisqVideoStreamConfig& config, int camera, VideoCodec codec,
                                   const CNvrResourceId& resource, const CCameraProfileId& profile, std::string& url);
  virtual CError GetAudioStreamUrl(SBrisqAudValsInDb& values, SAudioStreamId id, std::string& url);

  // ---- The capability profile. `scope` chooses among a property's descriptions: see SConditionsMaker.

  virtual CError GetValueListRangeFromCapability(EP_PROPERTY_ID id, CVector<CString>& values, CRanged& range,
                                                 const std::string& scope);
  virtual CError GetValueListFromCapability(EP_PROPERTY_ID id, CVector<CString>& values, const std::string& scope);
  virtual CError GetValueFromCapability(EP_PROPERTY_ID id, CString& value, const std::string& scope);
  virtual CError GetRangeFromCapability(EP_PROPERTY_ID id, CRanged& range, const std::string& scope);
  virtual CError GetValueRangeFromCapability(EP_PROPERTY_ID id, CString& value, CRanged& range,
                                             const std::string& scope);

  // ---- The host's configuration databases. A read with a default stores it when the key is missing.

  virtual CError ReadFromDeviceDb(const char* key, CString& value);
  virtual CError ReadFromDeviceDb(const char* key, CString& value, const CString& defaultValue);
  virtual CError WriteToDeviceDb(const char* key, const CString& value);
  virtual CError ReadFromInputDb(InputClass inputClass, int input, const char* key, CString& value,
                                 const CString& defaultValue);
  virtual CError ReadFromInputDb(InputClass inputClass, int input, const char* key, CString& value);
  virtual CError WriteToInputDb(InputClass inputClass, int input, const char* key, const CString& value);

  // ---- Who the device is, asked during bring-up

  virtual CError PreInitGetUnitModelName(std::string& model);
  virtual CError PreInitGetUnitSerial(std::string& serial);

 protected:
  bool IsInitialized() const { return m_initialized; }

  // Null until the camera is up, except to bring-up itself, which loads and edits it while other threads may be asking.
  brisq_capability::CSimpleCapability* GetProfile() const;

  // The description of a property under a scope. Empty when there is none, or no profile yet.
  brisq_capability::CProperty FindCapability(EP_PROPERTY_ID id, const std::string& scope = {}) const;
  brisq_capability::CProperty FindCapability(const std::string& name, const std::string& scope = {}) const;

  // `IsDeviceOnline` by a given clock, which tells the time in seconds.
  bool IsDeviceOnlineBy(int input, const boost::function<std::time_t()>& clock);

  const boost::shared_ptr<IDeviceContext> m_deviceContext;
  const std::string m_address;
  const boost::shared_ptr<CBrisqModelList> m_modelList;
  const std::string m_dataDirectory;

  // Written only by bring-up.
  std::atomic<int> m_deviceClass = DeviceClass_Camera;

  // The codec that was last set or streamed, by camera and then by resource. For the device controller's worker only.
  std::map<int, std::map<int, VideoCodec>> m_resourceCodecs;

 private:
  struct SRetry;

  bool AttemptBringUp();
  void StartRetrying();
  bool LoadProfile();
  std::string ChooseProfile(const std::string& model);

  template <typename Send>
  CError Query(Send send);
  template <typename Ask>
  CError AskIdentity(const char* operation, Ask ask);

  bool HasPtzSlots(EP_PROPERTY_ID count, const char* operation) const;
  bool DescribesAny(std::initializer_list<const char*> names) const;

  CError GetStreamSetting(EP_PROPERTY_ID property, const char* suffix, const SVideoStreamId& id, CString& value,
                          CRanged& range);
  CError SetStreamSetting(const char* suffix, const SVideoStreamId& id, const CString& value);

  CError BuildVideoPipeline(const SPipelineKind& kind, IStreamController*& controller, const SVideoStreamId& id,
                            const std::string& url);
  CError BuildAudioPipeline(const SPipelineKind& kind, IStreamController*& controller, const SAudioStreamId& id,
                            const std::string& url, const SBrisqAudValsInDb& values);

  void AttachVideoHandler(CBrisqEventService& service, const gst::weak_gptr<GstElement>& appsrc,
                          const SBrisqEventConnectionOption& option, const SEventStreamId& id);
  void DetachVideoHandler(CBrisqEventService& service, const SEventStreamId& id);

  boost::mutex m_bringUpMutex;  // guards the next two
  bool m_firstAttemptMade = false;
  boost::shared_ptr<SRetry> m_retry;

  // Only one attempt runs at a time, and it writes these before it sets `m_initialized`.
  boost::shared_ptr<brisq_capability::CSimpleCapability> m_capability;
  std::string m_equivalentModel;
  std::string m_profileVersion;
  bool m_customInitialized = false;
  std::atomic<bool> m_initialized = false;
  std::atomic<std::thread::id> m_attemptThread;  // no thread between attempts

  std::atomic<bool> m_online = true;
  // The authentication methods that the camera last accepted, so that the next query needn't negotiate.
  std::atomic<long> m_acceptedAuth = brisq_http_utility::kAuthAny;

  const std::unique_ptr<CStreamRegistry> m_streamRegistry;
  const std::unique_ptr<CEventAttachments> m_eventAttachments;
};

}  // namespace plenvar::brisq_camera_base::v1_0
