// The device carries an input's audio inside the first streaming channel of the camera with the same index.

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "framework/services/text.h"
#include "vendor/talvo_camera.h"

namespace plenvar::talvo_camera {
namespace {

constexpr int kResourceWithAudio = 0;
constexpr char kEnabledXpath[] = "//Audio/enabled";
constexpr char kCodecXpath[] = "//Audio/audioCompressionType";

// A value map answers with an empty text for a codec that it lacks.
std::string RequireTranslation(const std::string& translation, const std::string& codec) {
  if (translation.empty()) throw std::runtime_error("the profile can't translate the audio codec " + codec);
  return translation;
}

// False when the element already had the text.
bool ChangeText(CDeviceDocument& document, const char* xpath, const std::string& text) {
  if (document.Text(xpath) == text) return false;
  document.SetText(xpath, text);
  return true;
}

}  // namespace

std::vector<std::string> AudioCodecFilter(const std::vector<std::string>& names) {
  std::vector<std::string> offered;
  std::copy_if(names.begin(), names.end(), std::back_inserter(offered),
               [](const std::string& name) { return name == "G.711ulaw"; });
  return offered;
}

std::vector<std::string> CTalvoCamera::OfferedAudioCodecs(int input) {
  return AudioCodecFilter(OptionsOf(ReadStreamingLimits(input, kResourceWithAudio).Required(kCodecXpath)));
}

bool CTalvoCamera::IsAudioSupported() { return !m_audioChannelIds.Empty(); }

CError CTalvoCamera::GetAudioInputCount(CString& value) {
  value = MakePropValue(m_audioChannelIds.Count());
  return CError::Success();
}

CError CTalvoCamera::CreateAudioStream(IStreamController*& controller, const CString& id) {
  if (m_deviceContext) m_deviceContext->log(kLogDebug, "createAudioStream (%s)", id.c_str());
  return CBrisqCamera::CreateAudioStream(controller, id);
}

CError CTalvoCamera::GetAudioStreamUrl(SBrisqAudValsInDb& /*values*/, SAudioStreamId id, std::string& url) {
  const SCallSite site;
  return WithEarlyResult([&] {
    const CAuthentication credentials = RequiredCredentials();
    const int channelId = StreamingChannelOf(id.input, kResourceWithAudio);
    const std::string path = kStreamingChannels.Path(channelId);
    CDeviceDocument channel = ReadCached(path);

    const bool switchedOn = ChangeText(channel, kEnabledXpath, "true");
    if (switchedOn) LogDebug("enable audio");

    const std::string codec = ToText(id.codec);
    const std::string name = RequireTranslation(ValueMapOf(AudioInputCodecId).GetCameraValue(codec), codec);
    const bool codecChanged = ChangeText(channel, kCodecXpath, name);
    if (codecChanged) LogDebug("set audio codec to %s", name.c_str());

    if (switchedOn || codecChanged) {
      EndOnFailure(talPutResource(path, channel.DumpString()));
      m_resourceCache.EraseGroup(kStreamingGroup);
    }
    url = RtspUrl(credentials, channelId, site);
  });
}

CError CTalvoCamera::GetAudioInputCodecCount(int input, CString& value) {
  return Guarded([&] { value = std::to_string(OfferedAudioCodecs(input).size()); });
}

CError CTalvoCamera::GetAudioInputCodecId(int input, int index, CString& value) {
  return Guarded([&] {
    const std::string name = OfferedAudioCodecs(input).at(index);
    value = RequireTranslation(ValueMapOf(AudioInputCodecId).GetNvrValue(name), name);
  });
}

CError CTalvoCamera::GetAudioInputVolume(int input, CString& value, CRanged& range) {
  return Guarded([&] {
    value = ReadUncached(kAudioChannels.Path(m_audioChannelIds.At(input))).Text("//microphoneVolume");
    range.setRange(CEmptyRange());
  });
}

}  // namespace plenvar::talvo_camera
