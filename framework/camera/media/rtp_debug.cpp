/*
 * Implements a pass-through element that compares each RTP packet with the one before it and
 * reports the differences to GStreamer's debug log. CreateRtpDebugSrc registers the plugin on
 * first use and then makes the element through its factory. Buffers enter by a requested sink pad,
 * go through gst_rtpdebug_chain and leave by the one source pad. The properties and the pad
 * counter are guarded by the object lock, while the last packet belongs to the streaming thread
 * and has no lock, so two sink pads fed from different threads would race on it.
 */
#include "framework/camera/media/rtp_debug.h"

#include <mutex>

#include <boost/optional.hpp>
#include <gst/gst.h>
#include <gst/rtp/gstrtpbuffer.h>

#include "framework/services/gst_holders.h"

// Level "none" is below every threshold, so whoever has inserted the element needn't switch the log on as well.
#define RTPDEBUG_REPORT(element, ...) \
  gst_debug_log(Category(), GST_LEVEL_NONE, "GstRtpDebug", __func__, __LINE__, G_OBJECT(element), __VA_ARGS__)

namespace plenvar::gstrtpdebug {
namespace {

using gst::ref_gptr;

constexpr char kName[] = "rtpdebug";
// A buffer that can't be mapped as RTP still passes, but takes no part in the checks.
constexpr char kRtpCaps[] = "application/x-rtp; application/x-rdt";

GstStaticPadTemplate g_sourceTemplate =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(kRtpCaps));
GstStaticPadTemplate g_sinkTemplate =
    GST_STATIC_PAD_TEMPLATE("sink_%d", GST_PAD_SINK, GST_PAD_REQUEST, GST_STATIC_CAPS(kRtpCaps));

enum GstRTPDebugFlags : guint { kSsrc = 1, kTimestamp = 2, kPayload = 4, kSequence = 8 };
constexpr guint kAllFlags = kSsrc | kTimestamp | kPayload | kSequence;

enum PropertyId : guint { kFlagsProperty = 1, kDebugCapsProperty = 2 };

// What is kept of a packet to compare it with its successor. The buffer time is only printed, not
// compared.
struct SPacket {
  guint32 ssrc;
  guint32 timestamp;
  GstClockTime bufferTime;
  guint8 payloadType;
  guint16 sequence;
};

// GObject zeroes an instance, and runs no constructor.
struct GstRtpDebug {
  // Has to stay the first member: GObject treats a pointer to the instance as a pointer to its
  // parent, and AsRtpDebug relies on both having the same address.
  GstElement element;
  GstPad* sourcePad;

  // Under the object lock.
  guint sinkCount;
  guint flags;  // kept for those who set it, but every check always runs
  gboolean debugCaps;

  // The streaming thread's own.
  SPacket last;
  // False from the zeroed memory until the first valid RTP packet, which has nothing to be
  // compared with.
  bool seen;
};

struct GstRtpDebugClass {
  GstElementClass parent;
};

GstRtpDebug& AsRtpDebug(gpointer object) { return *static_cast<GstRtpDebug*>(object); }

// The first caller describes it.
GstDebugCategory* Category(const char* description = "rtpdebug element") {
  // Made once, under the language's lock for local statics, so a description passed by a later
  // call has no effect.
  static GstDebugCategory* const category = [description] {
    GstDebugCategory* made = nullptr;
    GST_DEBUG_CATEGORY_INIT(made, kName, 0, description);
    return made;
  }();
  return category;
}

GType FlagsType() {
  // Static because GLib keeps a pointer to the table instead of copying it. The entry of zeros
  // ends it.
  static constexpr GFlagsValue kValues[] = {
      {kSsrc, "error ssrc output", "ssrc"},
      {kTimestamp, "error timestamp output", "timestamp"},
      {kPayload, "error pay load type output", "payload"},
      {kSequence, "error sequence number output", "sequence"},
      {0, nullptr, nullptr},
  };
  static const GType type = g_flags_register_static("GstRTPDebugFlags", kValues);
  return type;
}

// Nothing for a buffer that is no valid RTP packet.
boost::optional<SPacket> ReadPacket(GstBuffer* buffer) {
  GstRTPBuffer rtp{};
  if (!gst_rtp_buffer_map(buffer, GST_MAP_READ, &rtp)) return boost::none;
  // The fields are copied out while the buffer is mapped, so the result stays good after the
  // unmap.
  const SPacket packet{gst_rtp_buffer_get_ssrc(&rtp), gst_rtp_buffer_get_timestamp(&rtp), GST_BUFFER_PTS(buffer),
                       gst_rtp_buffer_get_payload_type(&rtp), gst_rtp_buffer_get_seq(&rtp)};
  gst_rtp_buffer_unmap(&rtp);
  return packet;
}

// Reads the packet first, because the push at the end gives the buffer away. The four checks are
// independent, so one packet can cause several reports, and none of them holds the buffer back.
GstFlowReturn gst_rtpdebug_chain(GstPad* /*pad*/, GstObject* element, GstBuffer* buffer) {
  GstRtpDebug& self = AsRtpDebug(element);
  const boost::optional<SPacket> packet = ReadPacket(buffer);

  if (packet && self.seen) {
    const SPacket& last = self.last;
    if (packet->ssrc != last.ssrc) {
      RTPDEBUG_REPORT(element, "get different ssrc value 0x%08x(origin 0x%08x), sequence %u", packet->ssrc, last.ssrc,
                      packet->sequence);
    }
    // Equal timestamps are no break, since the packets of one video frame share theirs.
    if (packet->timestamp < last.timestamp) {
      RTPDEBUG_REPORT(element,
                      "get timestamp %u (buffer time %" G_GUINT64_FORMAT
                      ") prior to latest one %u (buffer time %" G_GUINT64_FORMAT "), sequence %u",
                      packet->timestamp, packet->bufferTime, last.timestamp, last.bufferTime, packet->sequence);
    }
    if (packet->payloadType != last.payloadType) {
      RTPDEBUG_REPORT(element, "get payload type changed %u(old:%u), sequence %u", packet->payloadType,
                      last.payloadType, packet->sequence);
    }
    // The cast makes the expected number wrap like the 16-bit field: after 65535 the sum is 65536,
    // which becomes 0, so a packet numbered 0 is in order. Without it the comparison would be made
    // in int and report every wrap.
    if (packet->sequence != static_cast<guint16>(last.sequence + 1)) {
      RTPDEBUG_REPORT(element, "get sequence number not continuous %u(old:%u)", packet->sequence, last.sequence);
    }
  }
  if (packet) {
    // Stored after a break too, so the next packet is measured against the new state: 10, 15, 16
    // gives one report, at 15. A late packet gives more: 10, 12, 11, 13 is reported at 12, 11 and
    // 13. A buffer that isn't RTP leaves the old values in place.
    self.last = *packet;
    self.seen = true;
  }
  // Downstream's flow result goes back unchanged, so upstream learns of an end of stream or an
  // error as if the element weren't there.
  return gst_pad_push(self.sourcePad, buffer);
}

// Prints what the peer could send and what our pad has now. The latter is null until a caps event
// has arrived, which the format accepts. Both calls return a reference of their own, which the
// holders release.
void on_pad_linked(GstPad* pad, GstPad* peer, gpointer element) {
  const auto peerCaps = ref_gptr<GstCaps>::xfer(gst_pad_query_caps(peer, nullptr));
  const auto ownCaps = ref_gptr<GstCaps>::xfer(gst_pad_get_current_caps(pad));
  RTPDEBUG_REPORT(element, "pad: %" GST_PTR_FORMAT " was linked in to pad: %" GST_PTR_FORMAT, peerCaps.get(),
                  ownCaps.get());
}

// The element changes nothing, so its neighbours negotiate with each other.
GstPad* AddPad(GstElement* element, GstPad* pad) {
  GST_PAD_SET_PROXY_CAPS(pad);
  GST_PAD_SET_PROXY_ALLOCATION(pad);
  // Activated before it is added, because a sink pad can be requested while the element is already
  // running, and an inactive pad refuses data.
  gst_pad_set_active(pad, TRUE);
  return gst_element_add_pad(element, pad) ? pad : nullptr;
}

// Pads are numbered in the order of their requests, whatever name is asked for.
GstPad* RequestSinkPad(GstElement* element, GstPadTemplate* padTemplate, const gchar* requestedName,
                       const GstCaps* /*caps*/) {
  GST_CAT_INFO_OBJECT(Category(), element, "requesting sink pad %s", GST_STR_NULL(requestedName));
  GstRtpDebug& self = AsRtpDebug(element);

  // Released before AddPad, since gst_element_add_pad takes this same lock, which isn't recursive.
  // The work in between needs only the two copies.
  GST_OBJECT_LOCK(element);
  // Counts from 0 and doesn't go down here, so the first two requests give "sink_0" and "sink_1",
  // and two pads can't get the same number from concurrent requests.
  const guint number = self.sinkCount++;
  const bool debugCaps = self.debugCaps;
  GST_OBJECT_UNLOCK(element);

  g_autofree gchar* name = g_strdup_printf("sink_%u", number);
  GstPad* pad = gst_pad_new_from_template(padTemplate, name);
  gst_pad_set_chain_function(pad, gst_rtpdebug_chain);
  // Decided when the pad is requested: a later change of "debugcaps" affects only pads requested
  // after it.
  if (debugCaps) g_signal_connect_object(pad, "linked", G_CALLBACK(on_pad_linked), element, GConnectFlags{});
  return AddPad(element, pad);
}

void SetProperty(GObject* element, guint id, const GValue* value, GParamSpec* property) {
  // Holds the object lock until the function returns, against RequestSinkPad, which reads these
  // fields on another thread.
  [[maybe_unused]] g_autoptr(GMutexLocker) lock = g_mutex_locker_new(GST_OBJECT_GET_LOCK(element));
  if (id == kFlagsProperty) {
    AsRtpDebug(element).flags = g_value_get_flags(value);
  } else if (id == kDebugCapsProperty) {
    AsRtpDebug(element).debugCaps = g_value_get_boolean(value);
  } else {
    G_OBJECT_WARN_INVALID_PROPERTY_ID(element, id, property);
  }
}

void GetProperty(GObject* element, guint id, GValue* value, GParamSpec* property) {
  [[maybe_unused]] g_autoptr(GMutexLocker) lock = g_mutex_locker_new(GST_OBJECT_GET_LOCK(element));
  if (id == kFlagsProperty) {
    g_value_set_flags(value, AsRtpDebug(element).flags);
  } else if (id == kDebugCapsProperty) {
    g_value_set_boolean(value, AsRtpDebug(element).debugCaps);
  } else {
    G_OBJECT_WARN_INVALID_PROPERTY_ID(element, id, property);
  }
}

void InitialiseClass(gpointer type, gpointer /*data*/) {
  GObjectClass* objectClass = G_OBJECT_CLASS(type);
  objectClass->set_property = SetProperty;
  objectClass->get_property = GetProperty;
  // A construct property: GObject sets it through SetProperty while making the instance, so a new
  // element starts with all four flags.
  g_object_class_install_property(
      objectClass, kFlagsProperty,
      g_param_spec_flags("flags", "debug flags",
                         "to print out first got or error occured of ssrc, timestamp, payloadtype, sequence number",
                         FlagsType(), kAllFlags, static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT)));
  // Not a construct property, so its declared default isn't applied to a new instance, and the
  // value from InitialiseInstance stands.
  g_object_class_install_property(
      objectClass, kDebugCapsProperty,
      g_param_spec_boolean("debugcaps", "output sink caps", "to print out caps input from sink pad", FALSE,
                           G_PARAM_READWRITE));

  GstElementClass* elementClass = GST_ELEMENT_CLASS(type);
  gst_element_class_set_static_metadata(elementClass, "RtpDebug", "Generic", "To debug rtp packets, caps from rtspsrc",
                                        "Plenvar");
  gst_element_class_add_static_pad_template(elementClass, &g_sourceTemplate);
  gst_element_class_add_static_pad_template(elementClass, &g_sinkTemplate);
  elementClass->request_new_pad = RequestSinkPad;
}

void InitialiseInstance(GTypeInstance* instance, gpointer /*type*/) {
  GstRtpDebug& self = AsRtpDebug(instance);
  self.debugCaps = TRUE;  // on in a new element, although the property declares it off
  // The source pad exists from the start and for as long as the element, as its template says, so
  // the chain function can use it without a check.
  self.sourcePad = AddPad(&self.element, gst_pad_new_from_static_template(&g_sourceTemplate, "src"));
}

gboolean InitialisePlugin(GstPlugin* plugin) {
  // Comes before the type function, which would otherwise create the category with the default
  // description.
  Category("rtpdebug Element");
  // Without a rank, automatic plugging passes the element over; it has to be made by name.
  return gst_element_register(plugin, kName, GST_RANK_NONE, gst_rtpdebug_get_type());
}

// A failure is tried again at the next call.
bool RegisterPlugin() {
  static std::mutex mutex;
  static bool registered = false;
  // Keeps two threads from registering at the same time; the second waits and then finds the flag
  // set.
  const std::lock_guard lock(mutex);
  if (registered) return true;

  guint major = 0, minor = 0, micro = 0, nano = 0;
  // GStreamer refuses a plugin made for another major version or a newer minor one, so the plugin
  // declares the version that is running.
  gst_version(&major, &minor, &micro, &nano);
  registered = gst_plugin_register_static(static_cast<gint>(major), static_cast<gint>(minor), kName,
                                          "Element debug rtp header(SSRC,Timestamp,PayloadType,SequenceNumber)",
                                          InitialisePlugin, "0.1", "Proprietary", "StreamHandler", "NVR", "Plenvar");
  return registered;
}

}  // namespace

GstElement* CreateRtpDebugSrc(brisq_gstcontext::CGstContext* /*context*/, const char* name) {
  // The factory can be found by name only after registration, hence the order.
  return RegisterPlugin() ? gst_element_factory_make(kName, name) : nullptr;
}

GType gst_rtpdebug_get_type() {
  // The element's functions log through the category, so it is made before an instance can exist,
  // even for a caller that comes here without the plugin.
  Category();
  static const GType type =
      g_type_register_static_simple(GST_TYPE_ELEMENT, "GstRtpDebug", sizeof(GstRtpDebugClass), InitialiseClass,
                                    sizeof(GstRtpDebug), InitialiseInstance, GTypeFlags{});
  return type;
}

}  // namespace plenvar::gstrtpdebug
