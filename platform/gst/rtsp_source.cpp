// The RTSP source: a subclass of the stock one, so that no further pad lies in the stream's way and the host's own
// stock sources stay as they are.

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gst/gst.h>
#include <gst/sdp/sdp.h>

#include "platform/gst/elements.h"

namespace plenvar::gst {
namespace {

constexpr char kSdpMediaSignal[] = "sdp-media";

// The URL with the port added, if it names a host and no port.
std::string WithDefaultPort(std::string url, const std::string& port) {
  const std::size_t slashes = url.find("//");
  if (slashes == std::string::npos) return url;
  const std::size_t end = std::min(url.find_first_of("/?#", slashes + 2), url.size());
  // What comes last before the path tells: a colon starts a port, unless it is in a password or an IPv6 address.
  const std::size_t mark = url.find_last_of(":]@/", end - 1);
  const bool lacksHost = mark == end - 1 && url[mark] != ']';
  return url[mark] == ':' || lacksHost ? url : url.insert(end, ':' + port);
}

std::string WithoutLogin(std::string text) {
  const std::size_t slashes = text.find("//");
  const std::size_t at = text.rfind('@');
  if (slashes < at && at != std::string::npos) text.erase(slashes + 2, at - slashes - 1);
  return text;
}

void ApplyDefaultPort(GstElement* source) {
  const char* port = std::getenv("PV_RTSP_PORT");
  g_autofree gchar* location = nullptr;
  g_object_get(source, "location", &location, nullptr);
  if (port && *port && location) g_object_set(source, "location", WithDefaultPort(location, port).c_str(), nullptr);
}

GstElementClass* StockClass(GstElement* source) {
  return GST_ELEMENT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(source)));
}

GstStateChangeReturn ChangeState(GstElement* source, GstStateChange transition) {
  if (transition == GST_STATE_CHANGE_NULL_TO_READY) ApplyDefaultPort(source);
  return StockClass(source)->change_state(source, transition);
}

// The stock source's progress reports quote the URL with its password, and a host may well log what is on its bus.
// Giving it the login apart from the URL is no way out: it then repeats a wrong one until cameras lock the account.
gboolean PostMessage(GstElement* source, GstMessage* message) {
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_PROGRESS) {
    message = gst_message_make_writable(message);
    GstStructure* const fields = gst_message_writable_structure(message);
    const char* const text = gst_structure_get_string(fields, "text");
    if (text) gst_structure_set(fields, "text", G_TYPE_STRING, WithoutLogin(text).c_str(), nullptr);
  }
  return StockClass(source)->post_message(source, message);
}

gboolean SelectStream(GstElement* source, guint /*index*/, GstCaps* caps, gpointer) {
  if (!g_signal_has_handler_pending(source, g_signal_lookup(kSdpMediaSignal, G_OBJECT_TYPE(source)), 0, FALSE)) {
    return TRUE;
  }
  const char* name = gst_structure_get_string(gst_caps_get_structure(caps, 0), "media");
  const SSdpMedia media{name ? name : ""};
  gboolean wanted = FALSE;
  g_signal_emit_by_name(source, kSdpMediaSignal, &media, &wanted);
  return wanted;
}

// The stock source makes a caps field of each "ssrc" attribute, named after the session's random number, and GLib keeps
// every field name for good: a small leak at each reconnection. They only serve to synchronise several media.
void DropSsrcAttributes(GstElement* /*source*/, GstSDPMessage* description, gpointer) {
  for (guint i = 0; i < gst_sdp_message_medias_len(description); ++i) {
    auto* const media = const_cast<GstSDPMedia*>(gst_sdp_message_get_media(description, i));
    for (guint index = gst_sdp_media_attributes_len(media); index-- > 0;) {
      if (g_strcmp0(gst_sdp_media_get_attribute(media, index)->key, "ssrc") == 0) {
        gst_sdp_media_remove_attribute(media, index);
      }
    }
  }
}

void InitClass(gpointer sourceClass, gpointer) {
  GST_ELEMENT_CLASS(sourceClass)->change_state = ChangeState;
  GST_ELEMENT_CLASS(sourceClass)->post_message = PostMessage;
  g_signal_new(kSdpMediaSignal, G_TYPE_FROM_CLASS(sourceClass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr,
               G_TYPE_BOOLEAN, 1, G_TYPE_POINTER);
}

// The stock source has no public header, so its sizes are asked for.
GType RegisterSubclass(GType stock) {
  GTypeQuery sizes{};
  g_type_query(stock, &sizes);
  return g_type_register_static_simple(stock, "PvRtspSrc", sizes.class_size, InitClass, sizes.instance_size, nullptr,
                                       GTypeFlags{});
}

}  // namespace

GstElement* CreateRtspSource(const char* name) {
  g_autoptr(GstElementFactory) listed = gst_element_factory_find("rtspsrc");
  if (!listed) return nullptr;
  g_autoptr(GstPluginFeature) loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(listed));
  if (!loaded) return nullptr;
  static const GType type = RegisterSubclass(gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(loaded)));

  // Over TCP a recording loses no packet. The stock latency stays: packets in order don't wait for it, and with less
  // the timestamps would follow the network's jitter in place of the camera's clock.
  auto* source = GST_ELEMENT(g_object_new(type, "name", name, nullptr));
  gst_util_set_object_arg(G_OBJECT(source), "protocols", "tcp");
  g_signal_connect(source, "on-sdp", G_CALLBACK(DropSsrcAttributes), nullptr);
  g_signal_connect(source, "select-stream", G_CALLBACK(SelectStream), nullptr);
  return source;
}

}  // namespace plenvar::gst
