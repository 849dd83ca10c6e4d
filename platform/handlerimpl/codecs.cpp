#include "platform/handlerimpl/codecs.h"

#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace plenvar::handler_impl {
namespace {

struct SCodecTexts {
  const char* word;
  const char* name;
  const char* mime;
};

// Both in the order of their enumeration.
constexpr SCodecTexts kVideoCodecs[] = {
    {"mjpeg", "MJPEG", "image/jpeg"},
    {"mpeg4", "MPEG-4", "video/mp4v-es"},
    {"h264", "H.264", "video/h264"},
};
constexpr SCodecTexts kAudioCodecs[] = {
    {"g711a", "G.711 A-law", "audio/pcma"},
    {"g711u", "G.711 mu-law", "audio/pcmu"},
    {"g726", "G.726", "audio/g726-32"},
    {"aac", "AAC", "audio/aac"},
};

SCodecTexts TextsOf(std::span<const SCodecTexts> codecs, int codec) {
  const auto row = static_cast<std::size_t>(codec);
  return row < codecs.size() ? codecs[row] : SCodecTexts{"", "", ""};
}

std::ostream& Write(std::ostream& out, const SCodecTexts& texts) {
  if (*texts.word == '\0') out.setstate(std::ios::failbit);
  return out << texts.word;
}

template <typename Codec>
std::istream& Read(std::istream& in, std::span<const SCodecTexts> codecs, Codec& codec) {
  std::string word;
  in >> word;
  for (std::size_t row = 0; row < codecs.size(); ++row) {
    if (word == codecs[row].word) {
      codec = static_cast<Codec>(row);
      return in;
    }
  }
  in.setstate(std::ios::failbit);
  return in;
}

}  // namespace

const char* VideoCodec_GetName(VideoCodec codec) { return TextsOf(kVideoCodecs, codec).name; }
const char* VideoCodec_GetMime(VideoCodec codec) { return TextsOf(kVideoCodecs, codec).mime; }
const char* AudioCodec_GetName(AudioCodec codec) { return TextsOf(kAudioCodecs, codec).name; }
const char* AudioCodec_GetMime(AudioCodec codec) { return TextsOf(kAudioCodecs, codec).mime; }

std::ostream& operator<<(std::ostream& out, VideoCodec codec) { return Write(out, TextsOf(kVideoCodecs, codec)); }
std::istream& operator>>(std::istream& in, VideoCodec& codec) { return Read(in, kVideoCodecs, codec); }
std::ostream& operator<<(std::ostream& out, AudioCodec codec) { return Write(out, TextsOf(kAudioCodecs, codec)); }
std::istream& operator>>(std::istream& in, AudioCodec& codec) { return Read(in, kAudioCodecs, codec); }

}  // namespace plenvar::handler_impl
