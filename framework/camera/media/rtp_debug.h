#pragma once

// The diagnostic element "rtpdebug". None of our pipelines has it: put it behind an RTP source, on a requested pad
// "sink_%d". It passes every buffer on unchanged, and writes each break in SSRC, timestamp, payload type and sequence
// number to GStreamer's debug log, whatever the log's threshold. It watches one stream at a time.

#include <glib-object.h>

#include "framework/services/gst_context.h"
#include "platform/handlerapi/gst_types.h"

namespace plenvar::gstrtpdebug {

// A new, floating element, or null when it can't be registered. From any thread. The context is only the proof that
// GStreamer is initialised.
GstElement* CreateRtpDebugSrc(brisq_gstcontext::CGstContext* context, const char* name);

GType gst_rtpdebug_get_type();

}  // namespace plenvar::gstrtpdebug
