#include "tools/dhctl/host/stream_tap.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace plenvar::host {

// The handler can post a message from a thread of its own at any time, so the listener is shared with GStreamer's
// callbacks, and is emptied under a lock when the tap goes.
struct CStreamTap::SShared {
  using Reference = std::shared_ptr<SShared>;

  template <typename Item>
  static void Tell(gpointer reference, std::function<void(Item*)> SStreamListener::*function, Item* item) {
    SShared& shared = **static_cast<Reference*>(reference);
    const std::shared_lock lock(shared.mutex);
    if (shared.listener.*function) (shared.listener.*function)(item);
  }

  static GstPadProbeReturn OnData(GstPad* /*pad*/, GstPadProbeInfo* info, gpointer reference) {
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
      Tell(reference, &SStreamListener::onBuffer, GST_PAD_PROBE_INFO_BUFFER(info));
    } else {
      Tell(reference, &SStreamListener::onEvent, GST_PAD_PROBE_INFO_EVENT(info));
    }
    return GST_PAD_PROBE_OK;
  }

  static GstBusSyncReply OnMessage(GstBus* /*bus*/, GstMessage* message, gpointer reference) {
    Tell(reference, &SStreamListener::onMessage, message);
    gst_message_unref(message);  // nobody reads the bus, so it would pile up there
    return GST_BUS_DROP;
  }

  static void Release(gpointer reference) { delete static_cast<Reference*>(reference); }

  std::shared_mutex mutex;
  SStreamListener listener;
};

CStreamTap::CStreamTap(std::unique_ptr<device_handler::IStreamController> stream, SStreamListener listener,
                       const char* caps)
    : m_shared(std::make_shared<SShared>()), m_stream(std::move(stream)) {
  m_shared->listener = std::move(listener);

  // The sink takes things as they come, and doesn't wait for a first buffer: an event stream never has one.
  GstElement* const sink = gst_element_factory_make("fakesink", "host-sink");
  if (!sink) throw std::runtime_error("GStreamer has no fakesink");
  g_object_set(sink, "sync", FALSE, "async", FALSE, "enable-last-sample", FALSE, nullptr);
  gst_bin_add(GST_BIN(m_stream->getPipeline()), sink);

  GstPad* const sinkPad = GST_PAD(sink->sinkpads->data);
  GstPad* const streamPad = m_stream->getPad();
  g_autoptr(GstCaps) formats = caps ? gst_caps_from_string(caps) : nullptr;
  if (!gst_element_link_pads_filtered(GST_PAD_PARENT(streamPad), GST_PAD_NAME(streamPad), sink, "sink", formats)) {
    throw std::runtime_error("the stream's pad can't be linked");
  }
  const auto wanted = static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM);
  gst_pad_add_probe(sinkPad, wanted, &SShared::OnData, new SShared::Reference(m_shared), &SShared::Release);

  // What was posted before there was a listener.
  SShared::Reference reference = m_shared;
  gst_bus_set_sync_handler(m_stream->getBus(), &SShared::OnMessage, new SShared::Reference(m_shared),
                           &SShared::Release);
  while (GstMessage* const message = gst_bus_pop(m_stream->getBus())) {
    SShared::OnMessage(m_stream->getBus(), message, &reference);
  }
}

CStreamTap::~CStreamTap() {
  const std::lock_guard lock(m_shared->mutex);
  m_shared->listener = {};
}

std::string DescribeError(GstMessage* message) {
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* debug = nullptr;
  gst_message_parse_error(message, &error, &debug);

  // The first line of the debug text is a place in GStreamer's sources.
  const char* const details = debug ? std::strchr(debug, '\n') : nullptr;
  std::string text = std::string(error->message) + (details ? details : "");
  std::replace(text.begin(), text.end(), '\n', ' ');

  g_autoptr(GRegex) credentials = g_regex_new(R"(://\S*@)", G_REGEX_RAW, GRegexMatchFlags{}, nullptr);
  g_autofree gchar* line =
      g_regex_replace_literal(credentials, text.c_str(), -1, 0, "://", GRegexMatchFlags{}, nullptr);
  return line;
}

}  // namespace plenvar::host
