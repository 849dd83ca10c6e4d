#pragma once

#include <iosfwd>

namespace plenvar::handler_impl {

enum VideoCodec : int { VideoCodec_Mjpeg = 0, VideoCodec_Mpeg4 = 1, VideoCodec_H264 = 2 };
enum AudioCodec : int { AudioCodec_G711A = 0, AudioCodec_G711U = 1, AudioCodec_G726 = 2, AudioCodec_Aac = 3 };

// The name to show and the media type. Empty for a value that is no codec.
const char* VideoCodec_GetName(VideoCodec codec);
const char* VideoCodec_GetMime(VideoCodec codec);
const char* AudioCodec_GetName(AudioCodec codec);
const char* AudioCodec_GetMime(AudioCodec codec);

// The text forms, which data files and stored settings hold: mjpeg, mpeg4, h264; g711a, g711u, g726, aac.
// A value or a word that is no codec fails the stream.
std::ostream& operator<<(std::ostream& out, VideoCodec codec);
std::istream& operator>>(std::istream& in, VideoCodec& codec);
std::ostream& operator<<(std::ostream& out, AudioCodec codec);
std::istream& operator>>(std::istream& in, AudioCodec& codec);

}  // namespace plenvar::handler_impl
