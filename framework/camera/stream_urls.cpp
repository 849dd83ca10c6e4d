// Where a stream comes from, as the capability profile describes it, and the settings that audio starts with.

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/camera/conditions_maker.h"
#include "framework/description/capability/simple_capability.h"
#include "framework/services/text.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using brisq_capability::CStream;

constexpr char kDefaultAudioQuality[] = "70";
constexpr char kDefaultAudioBitRate[] = "64";

CError RenderUrl(const brisq_capability::CSimpleCapability* profile, CStream::StreamType type, const std::string& scope,
                 const std::string& host, const CAuthentication& credentials, std::string& url) {
  if (!credentials.isSet()) return NoCredentialsError();
  const CStream::CUrl description =
      (profile ? profile->GetStream(type, scope) : CStream(xml_parser::Node())).GetStreamUrl();
  if (!description) return {kBadAuthentication, kFromHandler, "Unable to get stream URL"};
  url = description.ToString(host, OrEmpty(credentials.getUsername()), OrEmpty(credentials.getPassword()));
  return CError::Success();
}

}  // namespace

CError CBrisqCamera::GetVideoStreamUrl(const SBrisqVideoStreamConfig& /*config*/, int camera, VideoCodec codec,
                                       const CNvrResourceId& resource, const CCameraProfileId& profile,
                                       std::string& url) {
  SConditionsMaker scope = SConditionsMaker::Make("camera", camera)("codec", ToText(codec));
  scope("resourceId", resource.value)("profileId", profile.value);
  return RenderUrl(GetProfile(), CStream::Video, scope, m_address, m_deviceContext->getAuthentication(), url);
}

CError CBrisqCamera::GetAudioStreamUrl(SBrisqAudValsInDb& /*values*/, SAudioStreamId id, std::string& url) {
  return RenderUrl(GetProfile(), CStream::Audio, AudioScope(id), m_address, m_deviceContext->getAuthentication(), url);
}

CError CBrisqCamera::GetAudioStreamDefaults(SAudioStreamId id, SBrisqAudValsInDb& values) {
  std::string bitRate = kDefaultAudioBitRate;
  std::string quality = kDefaultAudioQuality;
  // A hook that fails leaves a usable text all the same.
  GetAudioCodecBitRateDefault(id.input, id, bitRate);
  GetAudioCodecQualityDefault(id.input, id, quality);
  values = {.quality = quality, .bitRate = bitRate};
  return CError::Success();
}

}  // namespace plenvar::brisq_camera_base::v1_0
