#pragma once

// The recorder's GStreamer elements. Any thread may call these functions once GStreamer is initialised.

#include "platform/handlerapi/gst_types.h"

namespace plenvar::gst {

// Makes "pv_timeeventgen", "pv_jpegparse", "pv_g711parse", "pv_g726parse" and "pv_capssetter" known by name. Only the
// first call in a process does anything.
void RegisterElements();

// The custom downstream event of "pv_timeeventgen", and its fields: the element's "event_subtype", and the wall-clock
// time in nanoseconds since the epoch (unsigned, 64 bits).
inline constexpr char kTimeEventName[] = "pv-time-event";
inline constexpr char kTimeEventSubtype[] = "subtype";
inline constexpr char kTimeEventTime[] = "time";

// What the RTSP source's signal "sdp-media" asks about, once for each medium that the camera offers:
//   gboolean Handler(GstElement* source, const SSdpMedia* media, gpointer userData);
// A medium is set up unless the handler answers FALSE.
struct SSdpMedia {
  const char* name;  // "video", "audio", ...
};

// Each returns a new, floating element of the given name, or null when the plug-in that it is built on is missing.

// Receives RTP over TCP. For a "location" without a port it uses PV_RTSP_PORT, or else 554.
GstElement* CreateRtspSource(const char* name);
// A live source, which stamps what it receives with the running time.
GstElement* CreateHttpSource(const char* name);
GstElement* CreateRtpJpegDepay(const char* name);
GstElement* CreateRtpMp4vDepay(const char* name);
GstElement* CreateRtpH264Depay(const char* name);
GstElement* CreateRtpMp4gDepay(const char* name);
GstElement* CreateMpeg4VideoParse(const char* name);
GstElement* CreateH264Parse(const char* name);

// Sets a numeric or boolean property that only some builds of an element have.
void SetPropertyIfPresent(GstElement* element, const char* name, int value);

}  // namespace plenvar::gst
