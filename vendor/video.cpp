// A camera's video resources are its streaming channels.

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "framework/description/capability/video_stream_capability.h"
#include "framework/services/text.h"
#include "vendor/credentials.h"
#include "vendor/talvo_camera.h"

namespace plenvar::talvo_camera {
namespace {

using streamconfig::CValueSet;

constexpr std::size_t kMaxResources = 2;
constexpr int kFrameRateScale = 100;  // the device counts in hundredths of a frame per second

struct SCodecName {
  VideoCodec codec;
  const char* name;
};

// The one we like best comes first.
constexpr SCodecName kCodecs[] = {{VideoCodec_H264, "H.264"}, {VideoCodec_Mpeg4, "MPEG4"}, {VideoCodec_Mjpeg, "MJPEG"}};

constexpr char kCodecXpath[] = "//videoCodecType";
constexpr char kWidthXpath[] = "//videoResolutionWidth";
constexpr char kHeightXpath[] = "//videoResolutionHeight";
constexpr char kFrameRateXpath[] = "//maxFrameRate";
constexpr char kQualityXpath[] = "//fixedQuality";
constexpr char kBitRateControlXpath[] = "//videoQualityControlType";
constexpr char kBitRateXpath[] = "//constantBitRate";
constexpr char kKeyFrameIntervalXpath[] = "//keyFrameInterval";

boost::optional<VideoCodec> CodecNamed(const std::string& name) {
  for (const SCodecName& known : kCodecs) {
    if (name == known.name) return known.codec;
  }
  return boost::none;
}

const char* NameOf(VideoCodec codec) {
  for (const SCodecName& known : kCodecs) {
    if (codec == known.codec) return known.name;
  }
  return kCodecs[0].name;
}

template <typename T>
void ReadIfPresent(const CDeviceDocument& channel, const char* xpath, boost::optional<T>& field) {
  if (const Node node = channel.Optional(xpath)) field = ConvertPropValue<T>(node.GetContent());
}

template <typename T>
void WriteIfSet(CDeviceDocument& channel, const char* xpath, const boost::optional<T>& field) {
  if (field) channel.SetText(xpath, ToText(*field));
}

void ReadSettings(const CDeviceDocument& channel, SBrisqVideoStreamConfig& config) {
  config.codec = CodecNamed(channel.Text(kCodecXpath)).value_or(config.codec);
  const std::string width = channel.Text(kWidthXpath);
  config.resolution = width + 'x' + channel.Text(kHeightXpath);
  config.frameRate = ToNumber(channel.Text(kFrameRateXpath)) / kFrameRateScale;
  ReadIfPresent(channel, kQualityXpath, config.quality);
  if (config.codec != VideoCodec_Mjpeg) {
    ReadIfPresent(channel, kBitRateControlXpath, config.bitRateControl);
    if (config.bitRateControl == std::string("CBR")) config.quality.reset();
    ReadIfPresent(channel, kBitRateXpath, config.bitRate);
  }
  ReadIfPresent(channel, kKeyFrameIntervalXpath, config.keyFrameInterval);
}

void WriteSettings(const SBrisqVideoStreamConfig& config, CDeviceDocument& channel) {
  channel.SetText(kCodecXpath, NameOf(config.codec));
  const std::vector<std::string> sides = Split(config.resolution, 'x');
  channel.SetText(kWidthXpath, sides.at(0));
  channel.SetText(kHeightXpath, sides.at(1));
  channel.SetText(kFrameRateXpath, std::to_string(std::int64_t{config.frameRate} * kFrameRateScale));
  WriteIfSet(channel, kQualityXpath, config.quality);
  WriteIfSet(channel, kBitRateControlXpath, config.bitRateControl);
  WriteIfSet(channel, kBitRateXpath, config.bitRate);
  WriteIfSet(channel, kKeyFrameIntervalXpath, config.keyFrameInterval);
}

std::vector<int> ToNumbers(const std::vector<std::string>& texts) {
  std::vector<int> numbers(texts.size());
  std::transform(texts.begin(), texts.end(), numbers.begin(), ToNumber);
  return numbers;
}

// The two kinds of value set. The default is the last value, and the maximum.

CValueSet ListSet(const char* name, const std::vector<int>& values) {
  CValueSet set(name, values);
  if (!values.empty()) set.setDefault(values.back());
  return set;
}

CValueSet RangeSet(const char* name, const Node& setting) {
  if (!setting) return {};
  const int maximum = ToNumber(setting.GetProp("max"));
  CValueSet set(name, ToNumber(setting.GetProp("min")), maximum);
  set.setDefault(maximum);
  return set;
}

std::vector<std::string> Resolutions(const Node& setting) {
  std::vector<std::string> resolutions = OptionsOf(setting);
  for (std::string& resolution : resolutions) {
    std::replace(resolution.begin(), resolution.end(), '*', 'x');
  }
  std::stable_sort(resolutions.begin(), resolutions.end(), CompareResolutionBySum);
  return resolutions;
}

// The host knows whole frame rates only.
std::vector<int> WholeFrameRates(const Node& setting) {
  std::vector<int> rates;
  for (const int scaled : ToNumbers(OptionsOf(setting))) {
    if (scaled > 0 && scaled % kFrameRateScale == 0) rates.push_back(scaled / kFrameRateScale);
  }
  std::sort(rates.begin(), rates.end());
  return rates;
}

SBrisqVideoStreamCapability ReadCapability(const CDeviceDocument& limits) {
  SBrisqVideoStreamCapability capability;
  capability.resolutions = Resolutions(limits.Required("//Video/videoResolutionWidth"));
  capability.resolutionDefault = capability.resolutions.back();
  capability.frameRates = ListSet("FrameRates", WholeFrameRates(limits.Required("//Video/maxFrameRate")));
  if (const Node quality = limits.Optional("//Video/fixedQuality")) {
    capability.qualities = ListSet("Qualities", ToNumbers(OptionsOf(quality)));
  }
  capability.bitRateControls = OptionsOf(limits.Required("//Video/videoQualityControlType"));
  capability.bitRateControlDefault = capability.bitRateControls.back();
  capability.bitRates = RangeSet("BitRates", limits.Optional("//Video/constantBitRate"));
  capability.keyFrameIntervals = RangeSet("KeyFrameIntervals", limits.Optional("//Video/keyFrameInterval"));
  return capability;
}

}  // namespace

bool CompareResolutionBySum(const std::string& a, const std::string& b) {
  const auto sum = [](const std::string& resolution) {
    const std::vector<int> sides = ToNumbers(Split(resolution, 'x'));
    return std::accumulate(sides.begin(), sides.end(), std::int64_t{0});
  };
  return sum(a) < sum(b);
}

int CTalvoCamera::StreamingChannelOf(int camera, int resource) const {
  return IdAt(TalGetAssociateStreamIds(camera), resource);
}

std::string CTalvoCamera::RtspUrl(const CAuthentication& credentials, int channel, SCallSite site) const {
  // Unlike the paths of the documents, this one has a capital C.
  const std::string location = m_address + "/Streaming/Channels/" + std::to_string(channel) + "?transportmode=unicast";
  LogDebug("%s, url{%s}", site.operation, UrlWithUserName("rtsp", credentials, location).c_str());
  return UrlWithCredentials("rtsp", credentials, location);
}

CError CTalvoCamera::CreateVideoStream(IStreamController*& controller, const CString& id) {
  if (m_deviceContext) m_deviceContext->log(kLogDebug, "%s (%s)", __func__, id.c_str());
  return CBrisqCamera::CreateVideoStream(controller, id);
}

CError CTalvoCamera::GetVideoResourceCodecs(int /*camera*/, const CNvrResourceId& /*resource*/,
                                            const CCameraProfileId& /*profile*/, std::vector<VideoCodec>& codecs) {
  codecs.insert(codecs.end(), {VideoCodec_H264, VideoCodec_Mjpeg, VideoCodec_Mpeg4});
  return CError::Success();
}

CError CTalvoCamera::GetVideoResourceCount(int camera, CString& value) {
  LogDebug("%s, camera{%d}", __func__, camera);
  value = std::to_string(std::min(TalGetAssociateStreamIds(camera).size(), kMaxResources));
  return CError::Success();
}

CError CTalvoCamera::GetVideoStreamUrl(const SBrisqVideoStreamConfig& /*config*/, int camera, VideoCodec /*codec*/,
                                       const CNvrResourceId& resource, const CCameraProfileId& /*profile*/,
                                       std::string& url) {
  const SCallSite site;
  return WithEarlyResult([&] {
    const CAuthentication credentials = RequiredCredentials();
    url = RtspUrl(credentials, StreamingChannelOf(camera, resource.value), site);
  });
}

CError CTalvoCamera::GetVideoResourceConfig(int camera, const CNvrResourceId& resource,
                                            const CCameraProfileId& /*profile*/, SBrisqVideoStreamConfig& config) {
  LogDebug("%s, camera{%d}, resourceId{%d}", __func__, camera, resource.value);
  return Guarded(
      [&] { ReadSettings(ReadCached(kStreamingChannels.Path(StreamingChannelOf(camera, resource.value))), config); });
}

CError CTalvoCamera::SetVideoResourceConfig(int camera, CNvrResourceId resource, CCameraProfileId /*profile*/,
                                            const SBrisqVideoStreamConfig& config) {
  LogDebug("%s, camera{%d}, resource{%d}", __func__, camera, resource.value);
  return WithEarlyResult([&] {
    const std::string path = kStreamingChannels.Path(StreamingChannelOf(camera, resource.value));
    CDeviceDocument channel = ReadCached(path);
    const boost::optional<VideoCodec> oldCodec = CodecNamed(channel.Text(kCodecXpath));
    WriteSettings(config, channel);
    EndOnFailure(WriteAndDrop(path, channel.DumpString(), kStreamingGroup));
    // The controller tells only the pipelines of the new codec, and the channel has stopped carrying the old one.
    if (oldCodec && *oldCodec != config.codec) InvalidateVideoStream({camera, *oldCodec, resource.value});
  });
}

CError CTalvoCamera::GetVideoResourceCapabilities(int camera, const CNvrResourceId& resource,
                                                  const CCameraProfileId& /*profile*/,
                                                  std::map<VideoCodec, SBrisqVideoStreamCapability>& capabilities) {
  LogDebug("%s, camera{%d}, resourceId{%d}", __func__, camera, resource.value);
  return Guarded([&] {
    const CDeviceDocument limits = ReadStreamingLimits(camera, resource.value);
    const SBrisqVideoStreamCapability capability = ReadCapability(limits);
    for (const std::string& name : OptionsOf(limits.Required("//Video/videoCodecType"))) {
      if (const auto codec = CodecNamed(name)) capabilities.emplace(*codec, capability);
    }
  });
}

CDeviceDocument CTalvoCamera::ReadStreamingLimits(int camera, int resource) {
  return ReadCached(kStreamingChannels.Path(StreamingChannelOf(camera, resource), "/capabilities"));
}

CError CTalvoCamera::InitializeVideoInput(int camera) {
  LogDebug("%s, %d", __func__, __LINE__);
  const CNvrResourceId resource{0};
  const CCameraProfileId profile{0};

  std::map<VideoCodec, SBrisqVideoStreamCapability> capabilities;
  if (CError error = GetVideoResourceCapabilities(camera, resource, profile, capabilities)) return error;
  const auto* const best = std::find_if(std::begin(kCodecs), std::end(kCodecs),
                                        [&](const SCodecName& known) { return capabilities.contains(known.codec); });
  if (best == std::end(kCodecs)) return {kAccessFailure, kFromDevice, "Requested resource or entity is not available"};

  // The read leaves this in place for a codec that we don't know, and the channel is then changed to one that we do.
  constexpr auto kUnknownCodec = static_cast<VideoCodec>(-1);
  SBrisqVideoStreamConfig config;
  config.codec = kUnknownCodec;
  if (CError error = GetVideoResourceConfig(camera, resource, profile, config)) return error;
  if (config.codec == best->codec) return CError::Success();
  config.codec = best->codec;
  return SetVideoResourceConfig(camera, resource, profile, config);
}

CError CTalvoCamera::GetVideoCodecStreams(int camera, VideoCodec codec, int /*stream*/, CVector<CString>& values) {
  return CBrisqCamera::GetVideoCodecStreams(camera, codec, values);
}

}  // namespace plenvar::talvo_camera
