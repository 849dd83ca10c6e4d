// A video input's resources: its numbered streams, whose settings the host reads and writes as a whole.

#include <boost/lexical_cast.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/camera/conditions_maker.h"
#include "framework/camera/item_count.h"
#include "framework/description/capability/simple_capability.h"
#include "framework/services/log.h"
#include "framework/services/text.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

int CBrisqCamera::StreamIdResourceToProfile(int /*camera*/, int resource) { return resource; }

int CBrisqCamera::StreamIdProfileToResource(int /*camera*/, int profile) { return profile; }

CError CBrisqCamera::GetVideoResourceCodecs(int camera, const CNvrResourceId& /*resource*/,
                                            const CCameraProfileId& profile, std::vector<VideoCodec>& codecs) {
  return GetVideoResourceCodecs(camera, profile.value, codecs);
}

CError CBrisqCamera::GetVideoResourceCodecs(int camera, int /*profile*/, std::vector<VideoCodec>& codecs) {
  CString text;
  if (CError error = GetVideoCodecCount(camera, text)) return error;
  const int count = ListableCount(ConvertPropValue<int>(text));
  for (int index = 0; index < count; ++index) {
    if (CError error = GetVideoCodecId(camera, index, text)) return error;
    codecs.push_back(boost::lexical_cast<VideoCodec>(text.str()));
  }
  return CError::Success();
}

CError CBrisqCamera::GetVideoCodecStreams(int camera, VideoCodec codec, CVector<CString>& values) {
  CString text;
  if (CError error = GetVideoCodecMaxStreams(camera, codec, text)) return error;
  const int count = ListableCount(ConvertPropValue<int>(text));
  for (int stream = 0; stream < count; ++stream) {
    values.emplace_back(SVideoStreamId{camera, codec, stream}.toString());
  }
  return CError::Success();
}

CError CBrisqCamera::SyncVideoCodecProperties(BrisqVideoCfgInDb& config, int camera, VideoCodec codec,
                                              const CNvrResourceId& resource, const CCameraProfileId& profile) {
  return SyncVideoCodecProperties(config, {camera, codec, resource.value}, profile.value);
}

CError CBrisqCamera::SetVideoConfigToCamera(BrisqVideoCfgInDb& config, int camera, VideoCodec codec,
                                            const CNvrResourceId& resource, const CCameraProfileId& profile) {
  return SetVideoConfigToCamera(config, {camera, codec, resource.value}, profile.value);
}

CError CBrisqCamera::SetVideoResourceConfig(int camera, CNvrResourceId resource, CCameraProfileId profile,
                                            const SBrisqVideoStreamConfig& config) {
  if (resource.value < 0) return {kOutOfRange, kFromHandler, "invalid resource range"};

  const SVideoStreamId id{camera, config.codec, resource.value};
  if (CError error = SetVideoStreamDBValues(id, config)) return error;

  BrisqVideoCfgInDb applied{.storeBack = false, .settings = config};
  if (CError error = SetVideoConfigToCamera(applied, id, profile.value)) return error;

  // The camera has changed, even if storing its adjustments should fail.
  m_resourceCodecs[camera][resource.value] = config.codec;
  return applied.storeBack ? SetVideoStreamDBValues(id, applied.settings) : CError::Success();
}

CError CBrisqCamera::GetVideoResourceConfig(int camera, const CNvrResourceId& resource,
                                            const CCameraProfileId& /*profile*/, SBrisqVideoStreamConfig& config) {
  // A resource that was never set or streamed counts as MJPEG.
  const VideoCodec codec = m_resourceCodecs[camera].try_emplace(resource.value, VideoCodec_Mjpeg).first->second;
  return GetVideoStreamDBValues({camera, codec, resource.value}, config);
}

CError CBrisqCamera::GetVideoResourceConfig(int camera, int stream, CString& value) {
  const int profile = StreamIdResourceToProfile(camera, stream);
  if (profile < 0) return UnknownStreamError();

  SBrisqVideoStreamConfig config;
  if (CError error = GetVideoResourceConfig(camera, {stream}, {profile}, config)) return error;
  value = ToText(config);
  return CError::Success();
}

CError CBrisqCamera::GetVideoResourceCapabilities(int camera, const CNvrResourceId& resource,
                                                  const CCameraProfileId& profile,
                                                  std::map<VideoCodec, SBrisqVideoStreamCapability>& capabilities) {
  const std::string scope =
      SConditionsMaker::Make("camera", camera)("resourceId", resource.value)("profileId", profile.value);
  const auto description = FindCapability(VideoResourceCapabilities, scope).GetResourceCapability(scope);
  if (!description) {
    const std::string text = "conditions{" + scope + "}, cannot find any ResourceCapability";
    LogDebug("%s", text.c_str());
    return {kGeneralFailure, kFromHandler, text};
  }
  capabilities = description.GetCaps();
  return CError::Success();
}

CError CBrisqCamera::GetVideoResourceCapabilities(int camera, int stream, CString& value) {
  const int profile = StreamIdResourceToProfile(camera, stream);
  if (profile < 0) return UnknownStreamError();

  brisq_capability::VideoStreamCapabilities capabilities;
  if (CError error = GetVideoResourceCapabilities(camera, {stream}, {profile}, capabilities)) return error;
  value = ToText(capabilities);
  return CError::Success();
}

}  // namespace plenvar::brisq_camera_base::v1_0
