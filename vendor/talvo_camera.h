#pragma once

// The camera class for the vendor's cameras and encoders: it asks the device itself, over its HTTP/XML protocol, where
// the base answers from the capability profile. Each section below has a source file of its own.
//
// The device controller, the PTZ controllers and the event handlers share it, and call it from their threads while
// bring-up may still be running on another. The cache and each channel list lock themselves; requests share nothing.

#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/synchronized_value.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/description/capability/values.h"
#include "framework/services/auth_profile.h"
#include "framework/services/http_executor.h"
#include "framework/services/timed_cache.h"
#include "vendor/channel_ids.h"
#include "vendor/device_document.h"
#include "vendor/guarded.h"
#include "vendor/model_list_document.h"
#include "vendor/resource_paths.h"

namespace plenvar::talvo_camera {

using namespace brisq_camera_base;
using brisq_http_utility::CHttpExecutor;

struct SImageSetting;
struct SSlotRequest;

// Orders resolutions such as "640x480" by the sum of their sides. Throws for a side that is no number.
bool CompareResolutionBySum(const std::string& a, const std::string& b);

// The device's audio codecs that the host is offered.
std::vector<std::string> AudioCodecFilter(const std::vector<std::string>& names);

class CTalvoCamera : public CBrisqCamera {
 public:
  // Throws when the data directory has no readable model list.
  CTalvoCamera(const boost::shared_ptr<IDeviceContext>& context, const std::string& address,
               const boost::shared_ptr<CBrisqModelList>& modelList, const std::string& dataDirectory)
      : CBrisqCamera(context, address, modelList, dataDirectory),
        m_resourceCache([this](const std::string& path) { return talGetResourceCallback(path); }),
        m_modelListParser(ParseModelList(dataDirectory)),
        m_putHeaders(curl_slist_append(nullptr, "Expect:")),
        m_putOptFunc([this](void* handle, CHttpExecutor::HTTP_METHOD method) { return PutCallBack(handle, method); }) {
    if (!m_putHeaders) throw std::bad_alloc();
    InstallEventConnection();
  }

  // --- Requests (requests.cpp) ---

  // Replies have been through EraseXmlns. Neither form uses the cache.
  static CError talGetResource(const std::string& path, std::string& reply, const CAuthentication& credentials,
                               const brisq_utility::SBrisqAuthProfile& profile, const std::string& host);
  CError talGetResource(const std::string& path, std::string& reply);
  // The cache's loader. Throws the request's error.
  std::string talGetResourceCallback(const std::string& path);

  // The result is that of the device's status reply. A device may answer that a change needs a reboot.
  CError talPutResource(const std::string& path, const std::string& body, bool rebootIfRequired = true);
  CError talDeleteResource(const std::string& path, const std::string& body, bool rebootIfRequired = true);
  CURLcode PutCallBack(void* handle, CHttpExecutor::HTTP_METHOD method);

  // The values that an XPath selects in a cached document, up to the first that can't be read. Empty when the request
  // fails, and `readResult` then says why. The library holds the instance for int.
  template <typename T = int>
  std::vector<T> NodeSetGetContent(const std::string& path, const std::string& xpath, CError* readResult = nullptr);

  // --- Bring-up and device type (initialization.cpp) ---

  bool CustomInitialize() override;
  CError TalCustomInitialize();
  CError InitDeviceDescription();
  void TalSetKeysGroup(const std::vector<std::string>& paths, int group);
  // The streaming channels of a camera. Throws std::out_of_range when the device has no such camera.
  std::vector<int> TalGetAssociateStreamIds(int camera) const;

  // All false until bring-up has read the device's description.
  virtual bool talIsIPCamera();
  virtual bool talIsIPDome();
  virtual bool talIsEncoder();
  static bool talIsIPCamera(const std::string& description);
  static bool talIsIPDome(const std::string& description);
  static bool talIsEncoder(const std::string& description);
  // Asks the device.
  virtual bool talIsFisheye();

  // --- Identity and maintenance (identity.cpp) ---

  bool IsFactoryDefaultsSupported() override { return true; }
  bool IsRebootSupported() override { return true; }
  bool IsPowerOffSupported() override { return false; }
  CError RebootDevice() override;
  CError ResetToFactoryDefaults() override;
  CError GetDiscoveryInfoBrief(SDiscoveryInfo& info) override;
  CError GetUnitModelName(CString& value) override;
  CError GetUnitSerial(CString& value) override;
  CError GetUnitFirmwareVersion(CString& value) override;
  CError GetInterfaceMac(int interface, CString& value) override;
  CError GetCameraCount(CString& value) override;
  CError GetCameraName(int camera, CString& value, CRanged& range) override;
  CError GetCameraMaxStreams(int camera, CString& value) override;
  CError SetCameraName(int camera, const CString& value) override;
  CError PreInitGetUnitModelName(std::string& model) override;
  CError PreInitGetUnitSerial(std::string& serial) override;
  virtual CError IsUnitFirmwareSupported(CString& value);
  virtual CError IsUnitModelSupported(CString& value);

  // --- Image and lens (image.cpp) ---

  // The two lists throw std::out_of_range when the device has no such camera.
  CError GetLensProperties(int camera, CVector<CString>& names) override;
  CError GetVpaProperties(int camera, CVector<CString>& names) override;
  CError GetLensDayNightMode(int camera, CString& value, CRanged& range) override;
  CError GetLensWdr(int camera, CString& value, CRanged& range) override;
  CError GetVpaVideoStandard(int camera, CString& value, CRanged& range) override;
  CError GetVpaBrightness(int camera, CString& value, CRanged& range) override;
  CError GetVpaContrast(int camera, CString& value, CRanged& range) override;
  CError GetVpaHue(int camera, CString& value, CRanged& range) override;
  CError GetVpaPanoramicDewarp(int camera, CString& value) override;
  CError GetVpaPanoramicMount(int camera, CString& value, CRanged& range) override;
  CError GetVpaSharpness(int camera, CString& value, CRanged& range) override;
  CError GetVpaSaturation(int camera, CString& value, CRanged& range) override;
  CError SetLensDayNightMode(int camera, const CString& value) override;
  CError SetLensWdr(int camera, const CString& value) override;
  CError SetVpaVideoStandard(int camera, const CString& value) override;
  CError SetVpaBrightness(int camera, const CString& value) override;
  CError SetVpaContrast(int camera, const CString& value) override;
  CError SetVpaHue(int camera, const CString& value) override;
  CError SetVpaPanoramicMount(int camera, const CString& value) override;
  CError SetVpaSharpness(int camera, const CString& value) override;
  CError SetVpaSaturation(int camera, const CString& value) override;
  // Only camera 0 can be one. False too when the device doesn't answer.
  virtual bool IsFisheyeChannel(int camera);
  // A level of the camera's image channel, with its limits on the device's own scale.
  virtual CError ImageChannelsGetValueRange(int camera, CString& value, CRanged& range, const std::string& xpath);

  // --- Video (video.cpp) ---

  using CBrisqCamera::GetVideoCodecStreams;
  using CBrisqCamera::GetVideoResourceCapabilities;
  using CBrisqCamera::GetVideoResourceCodecs;
  using CBrisqCamera::GetVideoResourceConfig;

  // Changes the camera's first stream to the best codec that it offers.
  CError InitializeVideoInput(int camera) override;
  CError GetVideoResourceCodecs(int camera, const CNvrResourceId& resource, const CCameraProfileId& profile,
                                std::vector<VideoCodec>& codecs) override;
  CError CreateVideoStream(IStreamController*& controller, const CString& id) override;
  CError GetVideoResourceConfig(int camera, const CNvrResourceId& resource, const CCameraProfileId& profile,
                                SBrisqVideoStreamConfig& config) override;
  CError GetVideoResourceCapabilities(int camera, const CNvrResourceId& resource, const CCameraProfileId& profile,
                                      std::map<VideoCodec, SBrisqVideoStreamCapability>& capabilities) override;
  // These three throw for a camera or a resource that the device doesn't have.
  CError GetVideoResourceCount(int camera, CString& value) override;
  CError SetVideoResourceConfig(int camera, CNvrResourceId resource, CCameraProfileId profile,
                                const SBrisqVideoStreamConfig& config) override;
  CError GetVideoStreamUrl(const SBrisqVideoStreamConfig& config, int camera, VideoCodec codec,
                           const CNvrResourceId& resource, const CCameraProfileId& profile, std::string& url) override;
  virtual CError GetVideoCodecStreams(int camera, VideoCodec codec, int stream, CVector<CString>& values);

  // --- Audio (audio.cpp) ---

  bool IsAudioSupported() override;
  CError CreateAudioStream(IStreamController*& controller, const CString& id) override;
  CError GetAudioInputCount(CString& value) override;
  CError GetAudioInputVolume(int input, CString& value, CRanged& range) override;
  CError GetAudioInputCodecCount(int input, CString& value) override;
  CError GetAudioInputCodecId(int input, int index, CString& value) override;
  // First switches the device's audio on, in that codec. Throws for an input or a codec that it can't name.
  CError GetAudioStreamUrl(SBrisqAudValsInDb& values, SAudioStreamId id, std::string& url) override;

  // --- Events and dry contacts (events.cpp) ---

  CError GetEventConnectionOptions(int input, BrisqEventType type, SBrisqEventConnectionOption& option) override;
  // The same for every input, so that a device has one channel. It holds the password.
  virtual CError GetEventStreamUrl(int input, std::string& url);
  CError GetEventStreamProperties(int input, SBrisqEventDcProperties& properties) override;
  CError InitializeEventInput(int /*input*/) override { return CError::Success(); }
  CError CreateEventStream(IStreamController*& controller, int input) override;
  // Only camera 0 has these two.
  CError GetVideoEventTypes(int camera, CVector<CString>& values) override;
  CError GetVideoEventProperties(int camera, CVector<CString>& values) override;
  // Of several alerts for the handler's source, the first counts.
  bool ParseEventDc(CBrisqEventHandlerDc* handler, const std::string& document, DCState& state) override;
  bool ParseEventMotion(CBrisqEventHandlerMotion* handler, const std::string& document, MotionDetectState& state,
                        boost::optional<Box>& region) override;
  bool IsDryContactSupported() override { return !m_ioInputIds.Empty(); }
  CError GetDryContactInputCount(CString& value) override;
  CError GetDryContactInputState(int input, CString& value) override;
  CError GetDryContactInputActiveState(int input, CString& value, CRanged& range) override;
  CError SetDryContactInputActiveState(int input, const CString& value) override;

  // --- PTZ (ptz.cpp) ---

  bool IsPtzSupported() override;
  // By the device's family; the same for all its cameras.
  CError GetPtzPatternCount(int camera, CString& value) override;
  CError SetContinuousPtz(int camera, int pan, int tilt, int zoom) override;
  CError SetContinuousPtzFocus(int camera, int speed) override;
  CError SetContinuousPtzIris(int camera, int speed) override;
  // Also serves the base's `AddPtzPresetPos`.
  CError SetPtzPresetPos(int camera, int preset) override;
  CError CallPtzPresetPos(int camera, int preset) override;
  CError ClearPtzPresetPos(int camera, int preset) override;
  CError SelectPtzPattern(int camera, int pattern) override;
  CError StartPtzPatternRecord(int camera, int pattern) override;
  CError StopPtzPatternRecord(int camera, int pattern) override;
  CError ClearPtzPatternRecord(int camera, int pattern) override;

 protected:
  // --- Steps for the body of a Guarded operation, which they end when they fail (see guarded.h) ---

  CDeviceDocument ReadCached(const std::string& path);
  CDeviceDocument ReadUncached(const std::string& path);
  // The host's credentials for the device, which must be set.
  CAuthentication RequiredCredentials() const;

  // --- Shared by the settings ---

  // How the profile translates a property's values between the host and the device. Without a map, or a profile, every
  // value translates to the empty text.
  brisq_capability::CValueMap ValueMapOf(EP_PROPERTY_ID property) const;
  // Puts a document, and drops a cache group even if that fails: the device may have kept some of it.
  CError WriteAndDrop(const std::string& path, const std::string& body, CacheGroup group);

  // Replies by resource path.
  handler_impl::CTimedCache<std::string, std::string, int> m_resourceCache;

  // Filled by bring-up.
  boost::synchronized_value<std::string> m_deviceDescription;
  CChannelIds m_videoInputIds;
  CChannelIds m_streamingChannelIds;
  CChannelIds m_audioChannelIds;
  CChannelIds m_ioInputIds;
  CChannelIds m_ptzChannelIds;
  CChannelIds m_ptzCtrlChannelIds;
  CChannelIds m_imageChannelIds;

 private:
  enum class Change { Put, Delete };

  CError SendChange(Change change, const std::string& path, const std::string& body, bool rebootIfRequired,
                    brisq_utility::SCallSite site = {});
  CError ReadChannelLists();
  void RegisterCacheGroups();
  void HidePtzProperties();

  // For the whole process, and for good.
  void InstallEventConnection() const;

  // The id of a video resource's streaming channel. Throws std::out_of_range when there is none.
  int StreamingChannelOf(int camera, int resource) const;
  CDeviceDocument ReadStreamingLimits(int camera, int resource);
  std::vector<std::string> OfferedAudioCodecs(int input);
  // Logs the URL without its password.
  std::string RtspUrl(const CAuthentication& credentials, int channel, SCallSite site) const;

  std::string OwnerPath(int camera, const SImageSetting& setting) const;
  CError ReadSetting(const SImageSetting& setting, int camera, CString& value, CRanged& range, SCallSite site = {});
  CError WriteSetting(const SImageSetting& setting, int camera, const CString& value, SCallSite site = {});
  void AppendSettingsFound(const std::string& path, std::initializer_list<SImageSetting> settings,
                           CVector<CString>& names);
  void RequireFisheye(int camera);

  CError MoveLens(int camera, const char* root, const std::string& part, int speed, SCallSite site = {});
  CError SendSlotRequest(const SSlotRequest& request, int camera, int index, SCallSite site = {});

  const xml_parser::CXMLParser m_modelListParser;
  const brisq_http_utility::HeaderList m_putHeaders;
  const CHttpExecutor::OptionHook m_putOptFunc;
};

}  // namespace plenvar::talvo_camera
