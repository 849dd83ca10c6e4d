#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/algorithm/string/join.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/services/text.h"

namespace plenvar::test {

using namespace brisq_camera_base;

// A camera without a device, which writes down what its controller asks of it, as in "GetVideoCodecId(1, 4)". A getter
// answers with its own name. Set the public members while the controller is idle.
class CRecordingCamera : public CBrisqCamera {
 public:
  using CBrisqCamera::CBrisqCamera;

  static inline const CVector<CString> kList{"first", "second"};
  static inline const CSteppedRange kRange{"0", "9"};

  // The calls since the last time.
  std::vector<std::string> TakeCalls() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_calls, {});
  }

  // By operation: what it answers in place of its name, and what it does in place of succeeding.
  std::map<std::string, CString> texts;
  std::map<std::string, boost::function<CError()>> outcomes;

  std::atomic<bool> comesUp = true;
  bool online = true;
  bool ptz = true;
  DeviceClass deviceClass = DeviceClass_Camera;
  std::string equivalentModel;
  std::string onlyFeature;

  bool InitializeEx() override { return comesUp; }
  bool IsDeviceOnline(int /*input*/) override { return online; }
  bool IsPtzCamera() override { return ptz; }
  int GetDeviceClass() const override { return deviceClass; }
  std::string GetEqModel() override { return equivalentModel; }
  int StreamIdResourceToProfile(int /*camera*/, int resource) override { return resource * 10; }

  bool IsAudioSupported() override { return onlyFeature == "audio"; }
  bool IsDryContactSupported() override { return onlyFeature == "dry contact"; }
  bool IsPtzSupported() override { return onlyFeature == "ptz"; }
  bool IsFactoryDefaultsSupported() override { return onlyFeature == "factory defaults"; }
  bool IsRebootSupported() override { return onlyFeature == "reboot"; }
  bool IsPowerOffSupported() override { return onlyFeature == "power off"; }

  void InvalidateVideoStream(SVideoStreamId id) override { Record(__func__, id); }
  void InvalidateAudioStream(SAudioStreamId id) override { Record(__func__, id); }
  void InvalidateEventStream(int input) override { Record(__func__, input); }

 private:
  using Text = CString&;
  using List = CVector<CString>&;
  using Range = CRanged&;
  using NewText = const CString&;
  using StreamId = const SVideoStreamId&;
  using Word = const std::string&;

#define RECORD0(name) \
  CError name() override { return Record(#name); }
#define RECORD1(name, A) \
  CError name(A a) override { return Record(#name, a); }
#define RECORD2(name, A, B) \
  CError name(A a, B b) override { return Record(#name, a, b); }
#define RECORD3(name, A, B, C) \
  CError name(A a, B b, C c) override { return Record(#name, a, b, c); }
#define RECORD4(name, A, B, C, D) \
  CError name(A a, B b, C c, D d) override { return Record(#name, a, b, c, d); }

  RECORD1(InitializeVideoInput, int);
  RECORD1(InitializeAudioInput, int);
  RECORD1(InitializeEventInput, int);
  RECORD0(RebootDevice);
  RECORD0(ResetToFactoryDefaults);
  RECORD0(PowerOffDevice);
  RECORD0(GetLog);
  RECORD1(GetDiscoveryInfoBrief, SDiscoveryInfo&);
  RECORD2(CheckTcpConnection, int, Text);
  RECORD2(CreateVideoStream, IStreamController*&, NewText);
  RECORD2(CreateAudioStream, IStreamController*&, NewText);
  RECORD2(CreateEventStream, IStreamController*&, int);
  RECORD1(CreateMultiEventStream, IEventStreamController*&);
  RECORD2(CreateVideoAnalyticsStream, IStreamController*&, NewText);
  RECORD4(SetRelayOutputPulse, int, int, bool, int*);
  RECORD1(GetUnitProperties, List);
  RECORD1(GetUnitOemName, Text);
  RECORD1(GetUnitModelName, Text);
  RECORD1(GetUnitSerial, Text);
  RECORD1(GetUnitFirmwareVersion, Text);
  RECORD1(GetInterfaceProperties, List);
  RECORD1(GetInterfaceCount, Text);
  RECORD2(GetInterfaceMac, int, Text);
  RECORD2(GetInterfaceConnection, int, Text);
  RECORD3(GetInterfaceBandwidthCap, int, Text, Range);
  RECORD2(GetCameraProperties, int, List);
  RECORD1(GetCameraCount, Text);
  RECORD3(GetCameraName, int, Text, Range);
  RECORD2(GetCameraMaxStreams, int, Text);
  RECORD2(GetLensProperties, int, List);
  RECORD3(GetLensFocus, int, Text, Range);
  RECORD2(GetLensAutoFocus, int, Text);
  RECORD3(GetLensIris, int, Text, Range);
  RECORD2(GetLensAutoIris, int, Text);
  RECORD3(GetLensDayNightMode, int, Text, Range);
  RECORD3(GetLensWdr, int, Text, Range);
  RECORD3(GetLensFocusWindow, int, Word, Text);
  RECORD2(GetLensFocusMethods, int, List);
  RECORD2(GetVpaProperties, int, List);
  RECORD3(GetVpaVideoStandard, int, Text, Range);
  RECORD3(GetVpaRotateImage, int, Text, Range);
  RECORD3(GetVpaMirrorImage, int, Text, Range);
  RECORD3(GetVpaBrightness, int, Text, Range);
  RECORD3(GetVpaContrast, int, Text, Range);
  RECORD3(GetVpaHue, int, Text, Range);
  RECORD2(GetVpaPanoramicDewarp, int, Text);
  RECORD3(GetVpaPanoramicMount, int, Text, Range);
  RECORD3(GetVpaSharpness, int, Text, Range);
  RECORD3(GetVpaWhiteBalance, int, Text, Range);
  RECORD3(GetVpaBackLightComp, int, Text, Range);
  RECORD3(GetVpaInterlaced, int, Text, Range);
  RECORD3(GetVpaSaturation, int, Text, Range);
  RECORD2(GetVideoCodecProperties, int, List);
  RECORD2(GetVideoCodecCount, int, Text);
  RECORD3(GetVideoCodecId, int, int, Text);
  RECORD3(GetVideoCodecResolutionList, int, VideoCodec, List);
  RECORD3(GetVideoCodecMaxStreams, int, VideoCodec, Text);
  RECORD3(GetVideoCodecStreams, int, VideoCodec, List);
  RECORD1(GetVideoResourceProperties, List);
  RECORD2(GetVideoResourceCount, int, Text);
  RECORD3(GetVideoResourceConfig, int, int, Text);
  RECORD3(GetVideoResourceCapabilities, int, int, Text);
  RECORD2(GetVideoEventProperties, int, List);
  RECORD2(GetVideoEventTypes, int, List);
  RECORD3(GetVideoEventCount, int, Word, Text);
  RECORD4(GetVideoEventName, int, Word, int, Text);
  RECORD3(GetVideoEventGetConfig, Word, int, Text);
  RECORD2(GetVideoAnalyticsProperties, int, List);
  RECORD2(GetVideoAnalyticsStreamCount, int, Text);
  RECORD3(GetVideoAnalyticsStreams, int, int, Text);
  RECORD3(GetVideoAnalyticsStreamType, int, Word, Text);
  RECORD2(GetAudioInputProperties, int, List);
  RECORD1(GetAudioInputCount, Text);
  RECORD3(GetAudioInputVolume, int, Text, Range);
  RECORD2(GetAudioInputCodecCount, int, Text);
  RECORD3(GetAudioInputCodecId, int, int, Text);
  RECORD4(GetAudioInputCodecBitRate, int, AudioCodec, Text, Range);
  RECORD4(GetAudioInputCodecQuality, int, AudioCodec, Text, Range);
  RECORD2(GetPtzProperties, int, List);
  RECORD2(GetPtzMethods, int, List);
  RECORD2(GetPtzEnabled, int, Text);
  RECORD3(GetPtzPosition, int, Text, Range);
  RECORD3(GetPtzNorthPos, int, Text, Range);
  RECORD2(GetPtzInvert, int, Text);
  RECORD3(GetPtzPanPos, int, Text, Range);
  RECORD3(GetPtzTiltPos, int, Text, Range);
  RECORD3(GetPtzZoomPos, int, Text, Range);
  RECORD2(GetPtzPresetCount, int, Text);
  RECORD2(GetPtzPresetList, int, List);
  RECORD3(GetPtzPresetName, int, int, Text);
  RECORD2(GetPtzPatternCount, int, Text);
  RECORD3(GetPtzPatternName, int, int, Text);
  RECORD2(GetPtzPatternList, int, List);
  RECORD2(GetPtzPort, int, Text);
  RECORD2(GetPtzBusAddress, int, Text);
  RECORD1(GetDryContactInputProperties, List);
  RECORD1(GetDryContactInputCount, Text);
  RECORD2(GetDryContactInputState, int, Text);
  RECORD3(GetDryContactInputDeBounce, int, Text, Range);
  RECORD3(GetDryContactInputActiveState, int, Text, Range);
  RECORD1(GetRelayOutputProperties, List);
  RECORD2(GetRelayOutputCount, int, Text);
  RECORD3(GetRelayOutputState, int, int, Text);
  RECORD2(SetCameraName, int, NewText);
  RECORD2(SetLensFocus, int, NewText);
  RECORD2(SetLensAutoFocus, int, NewText);
  RECORD2(SetLensIris, int, NewText);
  RECORD2(SetLensAutoIris, int, NewText);
  RECORD2(SetLensDayNightMode, int, NewText);
  RECORD2(SetLensWdr, int, NewText);
  RECORD2(SetLensFocusWindow, int, NewText);
  RECORD2(SetVpaVideoStandard, int, NewText);
  RECORD2(SetVpaRotateImage, int, NewText);
  RECORD2(SetVpaMirrorImage, int, NewText);
  RECORD2(SetVpaBrightness, int, NewText);
  RECORD2(SetVpaContrast, int, NewText);
  RECORD2(SetVpaHue, int, NewText);
  RECORD2(SetVpaPanoramicMount, int, NewText);
  RECORD2(SetVpaSharpness, int, NewText);
  RECORD2(SetVpaWhiteBalance, int, NewText);
  RECORD2(SetVpaBackLightComp, int, NewText);
  RECORD2(SetVpaSaturation, int, NewText);
  RECORD4(SetVideoResourceConfig, int, CNvrResourceId, CCameraProfileId, const SBrisqVideoStreamConfig&);
  RECORD2(SetAudioInputVolume, int, NewText);
  RECORD3(SetAudioInputCodecBitRate, int, AudioCodec, NewText);
  RECORD3(SetAudioInputCodecQuality, int, AudioCodec, NewText);
  RECORD2(SetPtzEnabled, int, NewText);
  RECORD2(SetPtzPosition, int, NewText);
  RECORD2(SetPtzNorthPos, int, NewText);
  RECORD2(SetPtzInvert, int, NewText);
  RECORD2(SetPtzPanPos, int, NewText);
  RECORD2(SetPtzTiltPos, int, NewText);
  RECORD2(SetPtzZoomPos, int, NewText);
  RECORD3(SetPtzPresetName, int, int, NewText);
  RECORD3(SetPtzPatternName, int, int, NewText);
  RECORD2(SetPtzPort, int, NewText);
  RECORD2(SetDryContactInputDeBounce, int, NewText);
  RECORD2(SetDryContactInputActiveState, int, NewText);
  RECORD3(SetRelayOutputState, int, int, NewText);
  RECORD3(GetVideoCodecResolution, StreamId, Text, Range);
  RECORD3(GetVideoCodecBitRate, StreamId, Text, Range);
  RECORD3(GetVideoCodecQuality, StreamId, Text, Range);
  RECORD3(GetVideoCodecFrameRate, StreamId, Text, Range);
  RECORD3(GetVideoCodecKeyFrameInterval, StreamId, Text, Range);
  RECORD3(GetVideoCodecMaxBitRate, StreamId, Text, Range);
  RECORD3(GetVideoCodecBitRateControl, StreamId, Text, Range);
  RECORD3(GetVideoCodecProfile, StreamId, Text, Range);
  RECORD3(GetVideoCodecEncodingPriority, int, Text, Range);
  RECORD2(SetVideoCodecResolution, StreamId, NewText);
  RECORD2(SetVideoCodecBitRate, StreamId, NewText);
  RECORD2(SetVideoCodecQuality, StreamId, NewText);
  RECORD2(SetVideoCodecFrameRate, StreamId, NewText);
  RECORD2(SetVideoCodecKeyFrameInterval, StreamId, NewText);
  RECORD2(SetVideoCodecMaxBitRate, StreamId, NewText);
  RECORD2(SetVideoCodecBitRateControl, StreamId, NewText);
  RECORD2(SetVideoCodecProfile, StreamId, NewText);
  RECORD2(SetVideoCodecEncodingPriority, int, NewText);

#undef RECORD0
#undef RECORD1
#undef RECORD2
#undef RECORD3
#undef RECORD4

  // Writes down the inputs of one call, and fills its outputs.
  struct SArguments {
    CString answer;
    std::vector<std::string> inputs{};

    void Add(CString& value) { value = answer; }
    void Add(CVector<CString>& values) { values = kList; }
    void Add(CRanged& range) { range.setRange(kRange); }
    void Add(SDiscoveryInfo& info) { info.model = answer; }
    void Add(IStreamController* /*stream*/) {}
    void Add(IEventStreamController* /*stream*/) {}
    void Add(int* number) { Add(*number); }
    void Add(SVideoStreamId id) { Add(id.toString()); }
    void Add(SAudioStreamId id) { Add(id.toString()); }
    void Add(CNvrResourceId id) { Add(id.value); }
    void Add(CCameraProfileId id) { Add(id.value); }
    void Add(const SBrisqVideoStreamConfig& config) { Add(config.resolution); }
    template <typename Input>
    void Add(const Input& input) {
      inputs.push_back(ToText(input));
    }
  };

  template <typename... Arguments>
  CError Record(const std::string& operation, Arguments&... arguments) {
    SArguments call{texts.contains(operation) ? texts.at(operation) : CString(operation)};
    (call.Add(arguments), ...);
    {
      const std::lock_guard lock(m_mutex);
      m_calls.push_back(operation + '(' + boost::join(call.inputs, ", ") + ')');
    }
    return outcomes.contains(operation) ? outcomes.at(operation)() : CError::Success();
  }

  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

}  // namespace plenvar::test
