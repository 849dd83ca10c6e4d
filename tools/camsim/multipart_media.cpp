/*
 * Turns a request for live video or audio into a multipart reply that a GStreamer pipeline feeds.
 * The request selects a channel's encoding, a feeder starts the pipeline, and frames pass from
 * GStreamer's streaming thread through OnSample into the reply's stream. The reply shares
 * ownership of the feeder, which keeps the pipeline playing.
 */
#include "tools/camsim/multipart_media.h"

#include <boost/make_shared.hpp>
#include <gst/app/gstappsink.h>

#include "tools/camsim/encoding.h"
#include "tools/camsim/glib_owner.h"
#include "tools/camsim/text.h"

namespace plenvar::camsim {
namespace {

// Like a real camera, it drops frames for a client that has stopped reading.
constexpr size_t kMaxWaitingFrames = 250;

// Feeds one reply from a pipeline's streaming thread, for as long as it lives.
class CFeeder {
 public:
  CFeeder(const SEncoding& encoding, boost::shared_ptr<CReplyStream> stream)
      : m_partType(encoding.partType), m_stream(std::move(stream)) {
    // With sync=false the sink hands frames over at once instead of holding them for the clock, so
    // the pace is set upstream.
    const std::string description = encoding.source + " ! appsink name=sink sync=false";
    GError* error = nullptr;
    m_pipeline.reset(gst_parse_launch(description.c_str(), &error));
    // gst_parse_launch can set an error and still return a pipeline, so the error is what decides.
    if (error) throw std::runtime_error(Own(error, g_error_free)->message);

    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = OnSample;
    const auto sink = Own(gst_bin_get_by_name(GST_BIN(m_pipeline.get()), "sink"));
    gst_app_sink_set_callbacks(GST_APP_SINK(sink.get()), &callbacks, this, nullptr);
    gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);
  }

  // Going to NULL stops the streaming thread, so OnSample can't run once the members are being
  // destroyed.
  ~CFeeder() { gst_element_set_state(m_pipeline.get(), GST_STATE_NULL); }

 private:
  static GstFlowReturn OnSample(GstAppSink* sink, gpointer self) {
    const auto& feeder = *static_cast<CFeeder*>(self);
    // Pulled even if it is then dropped, or the sink's own queue would grow instead.
    const auto sample = Own(gst_app_sink_pull_sample(sink), gst_sample_unref);
    if (!sample || feeder.m_stream->Backlog() >= kMaxWaitingFrames) return GST_FLOW_OK;

    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    std::string frame(gst_buffer_get_size(buffer), '\0');
    gst_buffer_extract(buffer, 0, frame.data(), frame.size());
    feeder.m_stream->Send(Part(feeder.m_partType, frame));
    return GST_FLOW_OK;
  }

  const std::string m_partType;
  const boost::shared_ptr<CReplyStream> m_stream;
  std::unique_ptr<GstElement, void (*)(gpointer)> m_pipeline{nullptr, gst_object_unref};
};

}  // namespace

boost::optional<SReply> ServeMultipartMedia(const CDocuments& documents, const SRequest& request) {
  const std::string root = "/Live/";
  if (request.method != "GET" || !request.target.starts_with(root)) return boost::none;
  const std::vector<std::string> steps = Split(request.Path().substr(root.size()), '/');
  if (steps.size() != 2) return boost::none;

  // "/Live/2/video" leaves "2" and "video" as steps. An ID that isn't a number becomes channel 0.
  const int channel = ToInt(steps.front()).value_or(0);
  boost::optional<SEncoding> encoding;
  if (steps.back() == "video") encoding = VideoEncoding(documents, channel);
  if (steps.back() == "audio") encoding = AudioEncoding(documents, channel);
  if (!encoding || encoding->partType.empty()) return boost::none;

  SReply reply = SReply::Stream(kMultipartType);
  reply.feeder = boost::make_shared<CFeeder>(*encoding, reply.stream);
  return reply;
}

}  // namespace plenvar::camsim
