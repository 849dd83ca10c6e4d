// The camera's live audio: from a stream id to a pipeline for the host.

#include <string_view>

#include <boost/algorithm/string/predicate.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/camera/media/pipeline_builder.h"
#include "framework/camera/media/stream_registry.h"
#include "framework/services/text.h"
#include "platform/gst/elements.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

constexpr SPipelineKind AudioPipeline(Transport transport, ErrorOrigin origin, const char* noSource) {
  return {.name = "audio-pipeline",
          .transport = transport,
          .origin = origin,
          .busOrigin = kFromUnspecified,
          .noPipeline = "audio pipeline could not be created.",
          .noBin = "audio source bin could not be created.",
          .noTimeStamper = "audio timeeventgen element could not be created.",
          .noSource = noSource};
}

constexpr SPipelineKind kRtspAudio =
    AudioPipeline(Transport::Rtsp, kFromHandler, "audio source element could not be created.");
constexpr SPipelineKind kHttpAudio =
    AudioPipeline(Transport::Http, kFromUnspecified, "HTTP source element could not be created.");

void on_rtsp_audio_pad_added(GstElement* /*source*/, GstPad* pad, GstElement* timeStamper) {
  if (boost::contains(CapsText(gst_pad_query_caps(pad, nullptr)), "audio")) {
    gst_pad_link(pad, SinkPadOf(timeStamper).get());
  }
}

gboolean select_audio_sdp_media(GstElement* /*source*/, const gst::SSdpMedia* media, gpointer) {
  return std::string_view(media->name) == "audio";
}

void on_audio_demux_pad_added(GstElement* /*demultiplexer*/, GstPad* pad, GstElement* parser) {
  const std::string caps = CapsText(gst_pad_get_current_caps(pad));
  if (boost::iequals(caps, "audio/pcmu")) {
    ReplaceCaps(pad, "audio/x-mulaw, rate=(int)8000, channels=(int)1");
  } else if (boost::iequals(caps, "audio/32kadpcm") || boost::iequals(caps, "audio/x-adpcm")) {
    ReplaceCaps(pad, "audio/x-adpcm, rate=(int)8000, channels=(int)1, layout=(string)g726, bitrate=(int)32000");
  } else {
    return;
  }
  LinkDemultiplexerPad(pad, SinkPadOf(parser).get());
}

GstElement* AddG711Parser(CPipelineBuilder& builder) {
  return builder.Add("pv_g711parse", "g711parser", "audio pv_g711parse element could not be created.");
}

GstElement* AddG726Parser(CPipelineBuilder& builder, const SBrisqAudValsInDb& values) {
  constexpr guint kBitsPerKilobit = 1000;
  GstElement* parser = builder.Add("pv_g726parse", "g726parser", "audio pv_g726parse element could not be created.");
  g_object_set(parser, "default-bitrate", static_cast<guint>(LeadingLong(values.bitRate.str())) * kBitsPerKilobit,
               nullptr);
  return parser;
}

// These two add all up to the parser, and return that.

GstElement* AddRtspElements(CPipelineBuilder& builder, AudioCodec codec, const SBrisqAudValsInDb& values) {
  GstElement* depayloader = nullptr;
  GstElement* parser = nullptr;
  switch (codec) {
    case AudioCodec_G711A:
      depayloader = builder.Add("rtppcmadepay", "audiodepay", "audio rtppcmadepay element could not be created.");
      parser = AddG711Parser(builder);
      break;
    case AudioCodec_G711U:
      depayloader = builder.Add("rtppcmudepay", "audiodepay", "audio rtppcmudepay element could not be created.");
      gst::SetPropertyIfPresent(depayloader, "talkspurt-workaround", TRUE);
      parser = AddG711Parser(builder);
      break;
    case AudioCodec_G726:
      depayloader = builder.Add("rtpg726depay", "audiodepay", "audio rtpg726depay element could not be created.");
      parser = AddG726Parser(builder, values);
      break;
    case AudioCodec_Aac:
      depayloader = builder.Add(gst::CreateRtpMp4gDepay("depay"), "rtpmp4gdepay element could not be created.");
      parser = builder.Add("aacparse", "parse", "aacparser element could not be created.");
      break;
    default:
      throw CError(kTypeError, kFromHandler, "Audio codec is not supported");
  }
  OnPadAdded(builder.Source(), on_rtsp_audio_pad_added, builder.TimeStamper());
  g_signal_connect(builder.Source(), "sdp-media", G_CALLBACK(select_audio_sdp_media), nullptr);
  CPipelineBuilder::Link({builder.TimeStamper(), depayloader, parser});
  return parser;
}

GstElement* AddHttpElements(CPipelineBuilder& builder, AudioCodec codec, const SBrisqAudValsInDb& values) {
  if (codec != AudioCodec_G711U && codec != AudioCodec_G726) {
    throw CError(kTypeError, kFromHandler, "Unknown audio codec Type");
  }
  GstElement* parser = codec == AudioCodec_G726 ? AddG726Parser(builder, values) : AddG711Parser(builder);
  OnPadAdded(builder.AddDemultiplexer(), on_audio_demux_pad_added, parser);
  return parser;
}

}  // namespace

CError CBrisqCamera::CreateAudioStream(IStreamController*& controller, const CString& idText) {
  const auto id = SAudioStreamId::FromString(idText.str());
  if (!id) return BadStreamIdError();
  if (id->input < 0) return {kBadArgument, kFromHandler, "input parameter is out of range"};
  InvalidateAudioStream(*id);

  // Whatever goes wrong, the host gets a stream. On this URL it fails when it is started, and the host asks again.
  std::string url = "rtsp:///";
  SBrisqAudValsInDb stored;
  try {
    if (initialize()) {
      SBrisqAudValsInDb defaults;
      GetAudioStreamDefaults(*id, defaults);
      const std::string key = ToText(id->codec) + "_audio_brate";
      if (!ReadFromInputDb(InputClass_Audio, id->input, key.c_str(), stored.bitRate, defaults.bitRate) &&
          !GetAudioStreamUrl(stored, *id, url)) {
        return CreateAudioStreamPipeline(controller, id, url, stored);
      }
    } else {
      m_deviceContext->log(kLogWarning, "%s: unable to communicate with camera", __func__);
    }
  } catch (...) {
    LogCaughtException();
  }
  return CreateAudioStreamPipeline(controller, id, url, stored);
}

CError CBrisqCamera::CreateAudioStreamPipeline(IStreamController*& controller, boost::optional<SAudioStreamId> id,
                                               const std::string& url, const SBrisqAudValsInDb& values) {
  return url.starts_with("rtsp:") ? CreateRTSPAudioStreamPipeline(controller, id, url, values)
                                  : CreateHTTPAudioStreamPipeline(controller, id, url, values);
}

CError CBrisqCamera::CreateRTSPAudioStreamPipeline(IStreamController*& controller, boost::optional<SAudioStreamId> id,
                                                   const std::string& url, const SBrisqAudValsInDb& values) {
  return BuildAudioPipeline(kRtspAudio, controller, id.value(), url, values);
}

CError CBrisqCamera::CreateHTTPAudioStreamPipeline(IStreamController*& controller, boost::optional<SAudioStreamId> id,
                                                   const std::string& url, const SBrisqAudValsInDb& values) {
  return BuildAudioPipeline(kHttpAudio, controller, id.value(), url, values);
}

CError CBrisqCamera::BuildAudioPipeline(const SPipelineKind& kind, IStreamController*& controller,
                                        const SAudioStreamId& id, const std::string& url,
                                        const SBrisqAudValsInDb& values) {
  return ReportingFailure(*m_deviceContext, [&] {
    CPipelineBuilder builder(kind, url);
    const auto addElements = kind.transport == Transport::Rtsp ? AddRtspElements : AddHttpElements;
    auto stream = builder.Finish(addElements(builder, id.codec, values));
    m_streamRegistry->audio.Add(id, builder.Source());
    controller = stream.release();
    return CError::Success();
  });
}

}  // namespace plenvar::brisq_camera_base::v1_0
