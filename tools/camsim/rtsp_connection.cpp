/*
 * Serves one RTSP client on the calling thread, through a GStreamer server client that wraps the
 * connected socket. ServeRtspConnection sets up login, sessions, mount points and signal handlers,
 * then runs a main context of its own until the closed handler raises a flag. A describe request
 * turns the channel's current settings into a pipeline description and mounts it at the requested
 * path, where the library then looks for it. Setup requests are reported to the caller with the
 * channel number that the describe request left in the shared conversation.
 */
#include "tools/camsim/rtsp_connection.h"

#include <atomic>

#include <fcntl.h>
#include <gst/rtsp-server/rtsp-server.h>

#include "tools/camsim/encoding.h"
#include "tools/camsim/glib_owner.h"
#include "tools/camsim/text.h"

namespace plenvar::camsim {
namespace {

// Links the login token of RequireLogin to the permissions that OnDescribe gives its factory. If
// the two roles differed, a client that had logged in would still be refused.
constexpr char kRole[] = "viewer";
constexpr std::string_view kChannelsPath = "/Streaming/Channels/";

// What the signal handlers of one client share.
struct SConversation {
  const CDocuments& documents;
  const boost::function<void(const SRtspSetup&)>& onSetup;
  GMainContext* context;
  int channel = 0;
  std::atomic<bool> closed = false;
};

void RequireLogin(GstRTSPClient* client, const SHttpOptions& options) {
  if (options.auth == Auth::None) return;
  const char* user = options.user.c_str();
  const char* password = options.password.c_str();
  const auto auth = Own(gst_rtsp_auth_new());
  const auto token =
      Own(gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING, kRole, nullptr), gst_rtsp_token_unref);
  gst_rtsp_auth_add_basic(auth.get(), TakeText(gst_rtsp_auth_make_basic(user, password)).c_str(), token.get());
  gst_rtsp_auth_add_digest(auth.get(), user, password, token.get());

  // Basic leaves only the first flag and Digest only the second. Any other value that gets this
  // far offers both, and the client picks one.
  const int methods = (options.auth != Auth::Digest ? GST_RTSP_AUTH_BASIC : GST_RTSP_AUTH_NONE) |
                      (options.auth != Auth::Basic ? GST_RTSP_AUTH_DIGEST : GST_RTSP_AUTH_NONE);
  gst_rtsp_auth_set_supported_methods(auth.get(), static_cast<GstRTSPAuthMethod>(methods));
  gst_rtsp_client_set_auth(client, auth.get());
}

// A medium that the client doesn't set up flows nowhere. The tee keeps that from failing the other one too.
std::string Branch(const SEncoding& encoding, const std::string& payloaderName) {
  // The name goes to the last element of the payloader text, so that has to be the payloader
  // itself. The library finds the streams by the names pay0 and pay1.
  return encoding.source + " ! tee allow-not-linked=true ! " + encoding.payloader + " name=" + payloaderName;
}

GstPadProbeReturn StampWithRunningTime(GstPad* pad, GstPadProbeInfo* info, gpointer) {
  // This may return a copy in place of the probe's buffer, hence the assignment to info->data
  // below. Without it the pad would go on with a buffer that has been given up.
  GstBuffer* frame = gst_buffer_make_writable(gst_pad_probe_info_get_buffer(info));
  // An encoder moves its segment a long way from 0, and a time before the segment counts as none.
  const GstSegment* segment = nullptr;
  // The parsed segment points into this event, so the event must be held until the position has
  // been computed.
  const auto event = Own(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0), gst_event_unref);
  gst_event_parse_segment(event.get(), &segment);
  const GstClockTime now = gst_element_get_current_running_time(GST_PAD_PARENT(pad));
  // Turns the running time into a position within the segment. With a segment that starts at 1000
  // s and has no base or offset, a frame at running time 2 s is stamped 1002 s, which downstream
  // elements map back to 2 s.
  GST_BUFFER_PTS(frame) = GST_BUFFER_DTS(frame) = gst_segment_position_from_running_time(segment, GST_FORMAT_TIME, now);
  info->data = frame;
  return GST_PAD_PROBE_OK;
}

void OnMedia(GstRTSPMediaFactory*, GstRTSPMedia* media, gpointer) {
  // Runs for each medium that the factory builds, before it plays, so the probe sees the first
  // frame too. A pipeline without an element of this name keeps its own timestamps.
  const auto encoder = Own(gst_bin_get_by_name(GST_BIN(Own(gst_rtsp_media_get_element(media)).get()), kUntimedEncoder));
  if (!encoder) return;
  gst_pad_add_probe(Own(gst_element_get_static_pad(encoder.get(), "src")).get(), GST_PAD_PROBE_TYPE_BUFFER,
                    StampWithRunningTime, nullptr, nullptr);
}

// The channel is mounted only now, so that the stream has the latest settings.
GstRTSPStatusCode OnDescribe(GstRTSPClient* client, GstRTSPContext* request, SConversation* conversation) {
  const std::string path = request->uri->abspath;
  if (!path.starts_with(kChannelsPath)) return GST_RTSP_STS_NOT_FOUND;
  // "/Streaming/Channels/101" gives 101. Anything but a whole number after the prefix, such as
  // "101/x", gives 0, and the lookup below decides whether that exists.
  conversation->channel = ToInt(path.substr(kChannelsPath.size())).value_or(0);
  const boost::optional<SEncoding> video = VideoEncoding(conversation->documents, conversation->channel);
  if (!video) return GST_RTSP_STS_NOT_FOUND;

  // Video is always pay0 and audio pay1, an order that OnSetup relies on to name the medium. Audio
  // is optional, but a channel without video isn't served.
  std::string description = Branch(*video, "pay0");
  if (const boost::optional<SEncoding> audio = AudioEncoding(conversation->documents, conversation->channel)) {
    description += " " + Branch(*audio, "pay1");
  }

  auto factory = Own(gst_rtsp_media_factory_new());
  gst_rtsp_media_factory_set_launch(factory.get(), ("( " + description + " )").c_str());
  g_signal_connect(factory.get(), "media-configure", G_CALLBACK(OnMedia), nullptr);
  // UDP would open ports beyond loopback.
  gst_rtsp_media_factory_set_protocols(factory.get(), GST_RTSP_LOWER_TRANS_TCP);
  gst_rtsp_media_factory_add_role(factory.get(), kRole, GST_RTSP_PERM_MEDIA_FACTORY_ACCESS, G_TYPE_BOOLEAN, TRUE,
                                  GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT, G_TYPE_BOOLEAN, TRUE, nullptr);
  // The mount points take over the factory, hence the release. A second describe request for the
  // same path replaces the earlier factory, and so picks up changed settings.
  gst_rtsp_mount_points_add_factory(Own(gst_rtsp_client_get_mount_points(client)).get(), path.c_str(),
                                    factory.release());
  return GST_RTSP_STS_OK;
}

void OnSetup(GstRTSPClient*, GstRTSPContext* request, SConversation* conversation) {
  // The channel is the one described last on this connection, since the request's own path isn't
  // parsed again. Stream index 0 is pay0.
  conversation->onSetup({conversation->channel, gst_rtsp_stream_get_index(request->stream) == 0 ? "video" : "audio"});
}

// May come from a streaming thread, and the conversation may be gone as soon as the flag is set.
void OnClosed(GstRTSPClient*, SConversation* conversation) {
  // Holds a reference of its own, because ServeRtspConnection may return and drop the context
  // between the next two lines.
  const auto context = Own(g_main_context_ref(conversation->context), g_main_context_unref);
  conversation->closed = true;
  // The loop may be blocked inside an iteration and would not look at the flag by itself. A wakeup
  // that comes before it blocks isn't lost, as it ends the next iteration at once.
  g_main_context_wakeup(context.get());
}

}  // namespace

void ServeRtspConnection(int socket, const CDocuments& documents, const SHttpOptions& options,
                         const boost::function<void(const SRtspSetup&)>& onSetup) {
  // The GSocket closes its descriptor when it goes, so it gets a duplicate. Both refer to the same
  // connection, which is why a shutdown of the caller's descriptor also ends the conversation
  // here.
  const auto duplicate = Own(g_socket_new_from_fd(fcntl(socket, F_DUPFD_CLOEXEC, 0), nullptr));
  GstRTSPConnection* connection = nullptr;
  if (!duplicate || gst_rtsp_connection_create_from_socket(duplicate.get(), options.address.c_str(), 0, nullptr,
                                                           &connection) != GST_RTSP_OK) {
    return;
  }

  // Declared before the conversation and the client, and so destroyed after them. The client goes
  // first, while what its handlers point to still exists.
  const auto context = Own(g_main_context_new(), g_main_context_unref);
  SConversation conversation{documents, onSetup, context.get()};

  // Nothing is shared between clients, so all that one leaves behind goes with it.
  const auto client = Own(gst_rtsp_client_new());
  // On success the client owns the connection. Only on failure does it have to be freed here.
  if (!gst_rtsp_client_set_connection(client.get(), connection)) {
    gst_rtsp_connection_free(connection);
    return;
  }
  gst_rtsp_client_set_session_pool(client.get(), Own(gst_rtsp_session_pool_new()).get());
  gst_rtsp_client_set_mount_points(client.get(), Own(gst_rtsp_mount_points_new()).get());
  gst_rtsp_client_set_thread_pool(client.get(), Own(gst_rtsp_thread_pool_new()).get());
  RequireLogin(client.get(), options);
  g_signal_connect(client.get(), "pre-describe-request", G_CALLBACK(OnDescribe), &conversation);
  g_signal_connect(client.get(), "setup-request", G_CALLBACK(OnSetup), &conversation);
  g_signal_connect(client.get(), "closed", G_CALLBACK(OnClosed), &conversation);

  // Requests are handled from here on, so the login and the handlers must already be in place.
  gst_rtsp_client_attach(client.get(), context.get());
  while (!conversation.closed)
    g_main_context_iteration(context.get(), TRUE);
}

}  // namespace plenvar::camsim
