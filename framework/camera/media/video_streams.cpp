// The camera's live video: from a stream id to a pipeline for the host.

#include <string_view>

#include <boost/algorithm/string/predicate.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/camera/media/pipeline_builder.h"
#include "framework/camera/media/stream_registry.h"
#include "framework/services/url_text.h"
#include "platform/gst/elements.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using gst::ref_gptr;
using gst::SetPropertyIfPresent;

// Holds what the two video kinds share; only the transport and two failure texts differ.
constexpr SPipelineKind VideoPipeline(Transport transport, const char* noSource, const char* noGhostPad) {
  return {.name = "video-pipeline",
          .transport = transport,
          .origin = kFromHandler,
          .busOrigin = kFromHandler,
          .noPipeline = "Pipeline could not be created.",
          .noBin = "source bin could not be created.",
          .noTimeStamper = "timeeventgen element could not be created.",
          .noSource = noSource,
          .noGhostPad = noGhostPad};
}

// A builder keeps a reference to its kind, so these constants have to outlive every build.
constexpr SPipelineKind kRtspVideo = VideoPipeline(Transport::Rtsp, "RTSP source element could not be created.",
                                                   "ghost pad for parse element could not be created.");
constexpr SPipelineKind kHttpVideo = VideoPipeline(Transport::Http, "HTTP source element could not be created.",
                                                   "ghost pad for parser element could not be created.");

constexpr char kNoCapsSetter[] = "capssetter element could not be created.";

// Makes the link that has to wait until the source has a pad. The time stamper's sink accepts one
// peer, so a further pad would stay unlinked.
void on_rtsp_video_pad_added(GstElement* /*source*/, GstPad* pad, GstElement* timeStamper) {
  gst_pad_link(pad, SinkPadOf(timeStamper).get());
}

// Answers TRUE only for media named exactly "video", in lower case, so audio gets FALSE.
gboolean select_video_sdp_media(GstElement* /*source*/, const gst::SSdpMedia* media, gpointer) {
  return std::string_view(media->name) == "video";
}

// Corrects the caps before linking, so that the parser meets a type it can negotiate. Only the
// bare media type matches, in any case: "video/H264" becomes "video/x-h264", while other caps,
// such as those of JPEG, stay as they are.
void on_demux_pad_added(GstElement* /*demultiplexer*/, GstPad* pad, GstPad* parserSink) {
  const std::string caps = CapsText(gst_pad_get_current_caps(pad));
  if (boost::iequals(caps, "video/mpeg4")) {
    ReplaceCaps(pad, "video/mpeg, mpegversion=(int)4, systemstream=(boolean)false, decode_buf=(int)76800");
  } else if (boost::iequals(caps, "video/h264")) {
    ReplaceCaps(pad, "video/x-h264");
  }
  LinkDemultiplexerPad(pad, parserSink);
}

// These two add all up to the parser and return that; null for a codec that they don't know.

GstElement* AddRtspElements(CPipelineBuilder& builder, VideoCodec codec) {
  constexpr char kNoDepayloader[] = "video depayload element could not be created.";
  constexpr char kNoParser[] = "video parse element could not be created.";
  GstElement* depayloader = nullptr;
  GstElement* parser = nullptr;
  switch (codec) {
    case VideoCodec_Mjpeg:
      depayloader = builder.Add(gst::CreateRtpJpegDepay("videodepay"), kNoDepayloader);
      parser = builder.Add("pv_jpegparse", "videoparse", kNoParser);
      break;
    case VideoCodec_Mpeg4:
      depayloader = builder.Add(gst::CreateRtpMp4vDepay("videodepay"), kNoDepayloader);
      parser = builder.Add(gst::CreateMpeg4VideoParse("videoparse"), kNoParser);
      break;
    case VideoCodec_H264:
      depayloader = builder.Add(gst::CreateRtpH264Depay("videodepay"), kNoDepayloader);
      // Set only where the element has such a property, so one without it can still be used.
      SetPropertyIfPresent(depayloader, "set-delta-unit", TRUE);
      parser = builder.Add(gst::CreateH264Parse("videoparse"), kNoParser);
      SetPropertyIfPresent(parser, "passthru-delta-unit", TRUE);
      break;
    default:
      // Nothing is connected yet. The caller turns the null into an error, and what the builder
      // has made goes with it.
      return nullptr;
  }
  // The source has no pad to link yet, so the chain below starts at the time stamper and this
  // handler joins the two later.
  OnPadAdded(builder.Source(), on_rtsp_video_pad_added, builder.TimeStamper());
  // The handler uses no data, so there is no target whose lifetime would have to bound the
  // connection.
  g_signal_connect(builder.Source(), "sdp-media", G_CALLBACK(select_video_sdp_media), nullptr);
  CPipelineBuilder::Link({builder.TimeStamper(), depayloader, parser});
  return parser;
}

GstElement* AddHttpElements(CPipelineBuilder& builder, VideoCodec codec) {
  constexpr int kMpeg4SimpleProfileLevel3 = 3;
  GstElement* parser = nullptr;
  switch (codec) {
    case VideoCodec_Mjpeg:
      parser = builder.Add("pv_jpegparse", "parser", "MJPEG parser element could not be created.");
      break;
    case VideoCodec_Mpeg4:
      parser = builder.Add(gst::CreateMpeg4VideoParse("videoparse"), "MPEG4 parse element could not be created.");
      SetPropertyIfPresent(parser, "default-profile", kMpeg4SimpleProfileLevel3);
      SetPropertyIfPresent(parser, "send-user-data-event", TRUE);
      break;
    case VideoCodec_H264:
      parser = builder.Add(gst::CreateH264Parse("videoparse"), "H264 parse element could not be created.");
      SetPropertyIfPresent(parser, "access-unit", FALSE);
      break;
    default:
      return nullptr;
  }
  // Made only after the codec is known, so an unknown one returns without it. The builder links
  // the source to it; its output waits for the handler.
  GstElement* demultiplexer = builder.AddDemultiplexer();
  const auto parserSink = builder.PadOf(parser, "sink", "sink pad for parse element could not be created.");
  // The target is the parser's sink pad, not the parser. The parser owns the pad, so our reference
  // may go at the end of this function without ending the connection.
  OnPadAdded(demultiplexer, on_demux_pad_added, parserSink.get());
  return parser;
}

}  // namespace

// Parses the id, retires the stream's earlier pipelines, finds the URL and has the pipeline built.
// An error before the build leaves the controller untouched.
CError CBrisqCamera::CreateVideoStream(IStreamController*& controller, const CString& idText) {
  const auto id = SVideoStreamId::FromString(idText.str());
  if (!id) return BadStreamIdError();
  // Has to precede the build, which registers the new source under the same id: done afterwards,
  // it would declare the new stream stale too.
  InvalidateVideoStream(*id);

  // Without a real URL the host still gets a stream, which fails when it is started. The host then asks again later.
  std::string url = "rtsp://" + m_address + ":5540/force_delay";
  if (!initialize()) {
    m_deviceContext->log(kLogWarning, "%s: unable to communicate with camera", __func__);
    return CreateVideoStreamPipeline(controller, id, url);
  }

  const CNvrResourceId resource{id->stream};
  const CCameraProfileId profile{StreamIdResourceToProfile(id->input, id->stream)};
  // A negative profile means that the id names no stream of this camera, so no settings are looked
  // up for it.
  if (profile.value < 0) return UnknownStreamError();

  BrisqVideoCfgInDb stored;
  // If this block is skipped, the URL keeps its fallback from above and the build goes on with
  // that.
  if (!GetVideoStreamDBValues(*id, stored.settings)) {
    SyncVideoCodecProperties(stored, id->input, id->codec, resource, profile);
    if (stored.storeBack) SetVideoStreamDBValues(*id, stored.settings);
    if (CError error = GetVideoStreamUrl(stored.settings, id->input, id->codec, resource, profile, url)) {
      m_deviceContext->log(kLogWarning, "%s: get stream URL failed.", __func__);
      return error;
    }
  }
  // Recorded only once the URL step is past, so a failure there leaves the codec noted earlier for
  // this stream.
  m_resourceCodecs[id->input][id->stream] = id->codec;
  m_deviceContext->log(kLogInfo, "%s (%s)", __func__, id->toString().c_str());
  return CreateVideoStreamPipeline(controller, id, url);
}

// The scheme is compared without regard to case, and whatever doesn't begin with "rtsp:" is
// treated as HTTP.
CError CBrisqCamera::CreateVideoStreamPipeline(IStreamController*& controller, boost::optional<SVideoStreamId> id,
                                               const std::string& url) {
  return boost::istarts_with(url, "rtsp:") ? CreateRTSPVideoStreamPipeline(controller, id, url)
                                           : CreateHTTPVideoStreamPipeline(controller, id, url);
}

// The id must be set. For an empty one value() throws before ReportingFailure is entered, and the
// exception reaches the caller. The HTTP method has the same precondition.
CError CBrisqCamera::CreateRTSPVideoStreamPipeline(IStreamController*& controller, boost::optional<SVideoStreamId> id,
                                                   const std::string& url) {
  return BuildVideoPipeline(kRtspVideo, controller, id.value(), url);
}

CError CBrisqCamera::CreateHTTPVideoStreamPipeline(IStreamController*& controller, boost::optional<SVideoStreamId> id,
                                                   const std::string& url) {
  return BuildVideoPipeline(kHttpVideo, controller, id.value(), url);
}

// Adds the elements for the transport, then an optional caps setter, and lets the builder finish
// the bin. Failures thrown as CError inside the lambda are logged and returned by
// ReportingFailure.
CError CBrisqCamera::BuildVideoPipeline(const SPipelineKind& kind, IStreamController*& controller,
                                        const SVideoStreamId& id, const std::string& url) {
  LogDebug("osid->codec = %d, sURL=%s", static_cast<int>(id.codec), HideCredentials(url).c_str());
  return ReportingFailure(*m_deviceContext, [&]() -> CError {
    CPipelineBuilder builder(kind, url);
    GstElement* const parser =
        kind.transport == Transport::Rtsp ? AddRtspElements(builder, id.codec) : AddHttpElements(builder, id.codec);
    // Returned, not thrown, so ReportingFailure passes it on without logging it.
    if (!parser) return {kTypeError, kFromHandler, "Unknown Codec Type"};

    const ref_gptr<GstElement> capsSetter = GetVideoCapsSetter(id);
    if (capsSetter) CPipelineBuilder::Link({parser, builder.Add(capsSetter, kNoCapsSetter)});

    // The bin's output has to come from the last element of the chain, which is the caps setter if
    // there is one and otherwise the parser.
    auto stream = builder.Finish(capsSetter ? capsSetter.get() : parser);
    // After Finish, so a failed build leaves no entry, and before the host gets the controller, so
    // an Invalidate can already find the source.
    m_streamRegistry->video.Add(id, builder.Source());
    stream->setTimestampSource(GetTimeStampType(url.substr(0, url.find(':'))));
    // The last step: the caller's pointer changes only on success, and ownership passes to the
    // caller.
    controller = stream.release();
    return CError::Success();
  });
}

// Makes an element that carries the input's panoramic settings in its "defaults" caps. An empty
// result is no failure: without a warp setting the stream needs no setter.
ref_gptr<GstElement> CBrisqCamera::GetVideoCapsSetter(const SVideoStreamId& id) {
  CString warp;
  if (GetVpaPanoramicDewarp(id.input, warp)) return {};

  GstStructure* const fields = gst_structure_new("ANY", "warp", G_TYPE_STRING, warp.c_str(), nullptr);
  // The caps take over the structure, so it isn't freed separately. Nobody else holds them yet,
  // which keeps them writable for the mount below.
  const auto defaults = ref_gptr<GstCaps>::xfer(gst_caps_new_full(fields, nullptr));
  CString mount;
  CRanged mounts;
  // The mount is optional: if it can't be read, the caps carry the warp alone.
  if (!GetVpaPanoramicMount(id.input, mount, mounts)) {
    gst_caps_set_simple(defaults.get(), "mount", G_TYPE_STRING, mount.c_str(), nullptr);
  }

  auto setter = ref_gptr<GstElement>::xfer(gst_element_factory_make("pv_capssetter", "capssetter"));
  // Thrown because an empty result would mean that no setter is wanted. BuildVideoPipeline calls
  // this inside ReportingFailure, which catches it.
  if (!setter) throw CError(kFailed, kFromHandler, kNoCapsSetter);
  g_object_set(setter.get(), "defaults", defaults.get(), nullptr);
  return setter;
}

// Expects the bare scheme in lower case; others, such as "https", get no timestamp source.
TimestampSource CBrisqCamera::GetTimeStampType(std::string scheme) {
  if (scheme == "rtsp") return TimestampSource_Rtsp;
  return scheme == "http" ? TimestampSource_Http : TimestampSource_None;
}

}  // namespace plenvar::brisq_camera_base::v1_0
