// Linked into every test program. The tests run with G_DEBUG=fatal-criticals, so that a GLib or GStreamer complaint
// ends them, but for one: rtspsrc 1.22 makes it, and carries on unharmed, when its first packet arrives while it is
// being stopped. Which tests it hits depends on timing alone.

#include <glib.h>

namespace {

gboolean IsFatal(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
  return !g_str_has_prefix(message, "gst_event_set_seqnum: assertion");
}

[[maybe_unused]] const bool kInstalled = (g_test_log_set_fatal_handler(IsFatal, nullptr), true);

}  // namespace
