#include "tools/camsim/encoding.h"

#include <map>

#include "tools/camsim/text.h"

namespace plenvar::camsim {
namespace {

// Codec tables, by the device's names. The video encoders hold no frame back and start no threads, since many run at
// once. Like a camera, no payloader puts two frames into one packet, where they would share a timestamp.
using Codecs = std::map<std::string, SEncoding>;

Codecs VideoCodecs(const std::string& picture, const std::string& keyFrameInterval) {
  return {
      {"H.264",
       {picture + "x264enc tune=zerolatency speed-preset=ultrafast threads=1 key-int-max=" + keyFrameInterval +
            " ! video/x-h264,stream-format=byte-stream",
        "rtph264pay config-interval=-1", "video/h264"}},
      {"MPEG4",
       {picture + "avenc_mpeg4 threads=1 gop-size=" + keyFrameInterval + " name=" + kUntimedEncoder,
        "rtpmp4vpay max-ptime=0", "video/mpeg4"}},
      {"MJPEG", {picture + "jpegenc", "rtpjpegpay", "image/jpeg"}},
  };
}

Codecs AudioCodecs() {
  const std::string tone = "audiotestsrc is-live=true samplesperbuffer=160 ! audio/x-raw,channels=1,";
  return {
      {"G.711ulaw", {tone + "rate=8000 ! mulawenc", "rtppcmupay", "audio/pcmu"}},
      {"G.711alaw", {tone + "rate=8000 ! alawenc", "rtppcmapay", "audio/pcma"}},
      {"G.726", {tone + "rate=8000 ! avenc_g726 bitrate=32000", "rtpg726pay", "audio/32kadpcm"}},
      {"AAC", {tone + "rate=16000 ! voaacenc", "rtpmp4gpay", ""}},
  };
}

boost::optional<SEncoding> Find(const Codecs& codecs, const std::string& name) {
  if (!codecs.contains(name)) return boost::none;
  return codecs.at(name);
}

std::string Setting(const CDocuments& documents, int channel, const std::string& name) {
  return documents.Value("/Streaming/channels/" + std::to_string(channel) + "/" + name);
}

}  // namespace

boost::optional<SEncoding> VideoEncoding(const CDocuments& documents, int channel) {
  const auto setting = [&](const std::string& name) { return Setting(documents, channel, "Video/" + name); };
  const std::string width = setting("videoResolutionWidth");
  const std::string height = setting("videoResolutionHeight");
  const std::string hundredthsPerSecond = setting("maxFrameRate");
  // Nothing but numbers may get from a document into a pipeline's description.
  if (!ToInt(width) || !ToInt(height) || !ToInt(hundredthsPerSecond)) return boost::none;
  const int keyFrameInterval = ToInt(setting("keyFrameInterval")).value_or(1);

  const std::string picture = "videotestsrc is-live=true pattern=ball ! video/x-raw,format=I420,width=" + width +
                              ",height=" + height + ",framerate=" + hundredthsPerSecond + "/100 ! ";
  return Find(VideoCodecs(picture, std::to_string(keyFrameInterval)), setting("videoCodecType"));
}

boost::optional<SEncoding> AudioEncoding(const CDocuments& documents, int channel) {
  if (Setting(documents, channel, "Audio/enabled") != "true") return boost::none;
  return Find(AudioCodecs(), Setting(documents, channel, "Audio/audioCompressionType"));
}

}  // namespace plenvar::camsim
