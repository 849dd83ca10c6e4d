/*
 * Drives a camera through its reads, writes and stream queries for the fuzz targets. Methods with
 * the same signature share a table of member pointers, and CallEach runs a whole table with one
 * set of arguments. Each call has its own MayThrow, so one refusal doesn't keep the rest from
 * running. UseCamera walks the tables and then UseStreams, while the libFuzzer entry point turns
 * raw bytes into the string that a target's Fuzz receives.
 */
#include "tests/fuzz/fuzzing.h"

#include <cstdio>
#include <cstdlib>

#include <syslog.h>

#include "framework/services/events/connection_option.h"
#include "framework/services/events/event_types.h"
#include "tests/support/files.h"

namespace plenvar::fuzz {
namespace {

using namespace brisq_camera_base;
using Camera = CBrisqCamera;

// A method fits a table only if its parameters match exactly, so a changed signature stops the
// build instead of dropping out of the fuzzing unnoticed.
template <typename... Arguments>
using Operation = CError (Camera::*)(Arguments...);

constexpr Operation<CString&> kDeviceValues[] = {&Camera::GetUnitModelName,       &Camera::GetUnitSerial,
                                                 &Camera::GetUnitFirmwareVersion, &Camera::GetCameraCount,
                                                 &Camera::GetAudioInputCount,     &Camera::GetDryContactInputCount};

constexpr Operation<int, CString&> kValues[] = {&Camera::GetCameraMaxStreams, &Camera::GetVpaPanoramicDewarp,
                                                &Camera::GetAudioInputCodecCount, &Camera::GetDryContactInputState,
                                                &Camera::GetPtzEnabled};

constexpr Operation<int, CString&, CRanged&> kRangedValues[] = {
    &Camera::GetCameraName,       &Camera::GetLensDayNightMode,
    &Camera::GetLensWdr,          &Camera::GetVpaVideoStandard,
    &Camera::GetVpaBrightness,    &Camera::GetVpaPanoramicMount,
    &Camera::GetAudioInputVolume, &Camera::GetDryContactInputActiveState};

constexpr Operation<int, CVector<CString>&> kLists[] = {&Camera::GetLensProperties, &Camera::GetVpaProperties,
                                                        &Camera::GetVideoEventTypes, &Camera::GetPtzPresetList,
                                                        &Camera::GetPtzPatternList};

constexpr Operation<int, int, CString&> kIndexedValues[] = {&Camera::GetVideoResourceConfig,
                                                            &Camera::GetVideoResourceCapabilities,
                                                            &Camera::GetAudioInputCodecId, &Camera::GetPtzPresetName};

constexpr Operation<int, const CString&> kWriters[] = {&Camera::SetCameraName,
                                                       &Camera::SetLensDayNightMode,
                                                       &Camera::SetLensWdr,
                                                       &Camera::SetVpaBrightness,
                                                       &Camera::SetVpaPanoramicMount,
                                                       &Camera::SetVpaVideoStandard,
                                                       &Camera::SetDryContactInputActiveState};

// These return bool and not CError, so the alias above doesn't fit them. Their answers are
// discarded, as only the act of asking is under test.
constexpr bool (Camera::*kFeatures[])() = {&Camera::IsAudioSupported,       &Camera::IsDryContactSupported,
                                           &Camera::IsPtzSupported,         &Camera::IsPtzPresetSupported,
                                           &Camera::IsRelativePtzSupported, &Camera::IsContinuousPtzSupported};

template <typename Table, typename... Arguments>
void CallEach(Camera& camera, const Table& operations, Arguments&&... arguments) {
  // The arguments are passed on as lvalues and deliberately not forwarded: every operation in the
  // table gets the same objects, and a forwarded temporary could be moved from by the first. An
  // output that one call fills is handed to the next as it stands.
  for (const auto operation : operations)
    MayThrow([&] { (camera.*operation)(arguments...); });
}

void UseStreams(Camera& camera) {
  const CNvrResourceId resource{0};
  const CCameraProfileId profile{0};
  SBrisqVideoStreamConfig config;
  std::vector<VideoCodec> codecs;
  CVector<CString> streams;
  std::string url;
  MayThrow([&] { camera.InitializeVideoInput(0); });
  MayThrow([&] { camera.GetVideoResourceCodecs(0, resource, profile, codecs); });
  MayThrow([&] { camera.GetVideoCodecStreams(0, VideoCodec_H264, streams); });
  // The order matters: this call comes before the write and the URL request because they take the
  // same config, so values from the fuzzed reply travel on into both. If it throws, they still run
  // with whatever config holds by then.
  MayThrow([&] { camera.GetVideoResourceConfig(0, resource, profile, config); });
  MayThrow([&] { camera.SetVideoResourceConfig(0, resource, profile, config); });
  MayThrow([&] { camera.GetVideoStreamUrl(config, 0, VideoCodec_H264, resource, profile, url); });
  MayThrow([&] { camera.GetVideoStreamDefaults({0, VideoCodec_H264, 0}, config); });

  const SAudioStreamId audio{0, AudioCodec_G711U};
  SBrisqAudValsInDb values;
  // Likewise, the defaults are fetched first because the URL request takes the same values.
  MayThrow([&] { camera.GetAudioStreamDefaults(audio, values); });
  MayThrow([&] { camera.GetAudioStreamUrl(values, audio, url); });

  SBrisqEventConnectionOption option;
  MayThrow([&] { camera.GetEventConnectionOptions(0, Dry_Contact, option); });
}

}  // namespace

void Require(bool holds, const char* property) {
  if (holds) return;
  std::printf("This doesn't hold: %s\n", property);
  // abort need not flush stdio buffers, so without this the message could be lost when stdout is a
  // file or a pipe.
  std::fflush(stdout);
  std::abort();
}

const std::string& ShippedData() {
  static const std::string directory = test::SourcePath("data");
  return directory;
}

const std::string& HealthyReply() {
  // Read on the first call and kept for the life of the process, because a target may ask for it
  // on every input. The returned reference therefore stays valid.
  static const std::string reply = test::ReadFile(test::SourcePath("tests/fuzz/seeds/device_replies/healthy.xml"));
  return reply;
}

void UseCamera(CBrisqCamera& camera) {
  CString value;
  CRanged range;
  CVector<CString> values;
  CallEach(camera, kFeatures);
  CallEach(camera, kDeviceValues, value);
  CallEach(camera, kValues, 0, value);
  CallEach(camera, kRangedValues, 0, value, range);
  CallEach(camera, kLists, 0, values);
  CallEach(camera, kIndexedValues, 0, 0, value);
  // The setters come after the tables of getters, so within one call those read the camera before
  // any setter has run. The temporary "1" lives until CallEach returns, and so serves the whole
  // table.
  CallEach(camera, kWriters, 0, CString("1"));
  UseStreams(camera);
  MayThrow([&] { camera.SetContinuousPtz(0, 1, 1, 1); });
  MayThrow([&] { camera.ClearPtzPresetPos(0, 0); });
}

}  // namespace plenvar::fuzz

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Log lines are still formatted, but don't flood the machine's log.
  setlogmask(LOG_MASK(LOG_EMERG));
  // While there is an executor, libcurl isn't set up anew for each request.
  static const plenvar::brisq_http_utility::CHttpExecutor executor;
  // The bytes have no terminator and may contain zeros, so the string is built from a range and
  // keeps its full length. An empty input gives an empty string.
  plenvar::fuzz::Fuzz(std::string(data, data + size));
  return 0;
}
