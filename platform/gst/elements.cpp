#include "platform/gst/elements.h"

#include <mutex>

#include "platform/gst/filter.h"

namespace plenvar::gst {

void RegisterElements() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const SFilterKind* kind : {&kTimeEventGen, &kJpegParse, &kG711Parse, &kG726Parse, &kCapsSetter}) {
      RegisterFilter(*kind);
    }
  });
}

GstElement* CreateHttpSource(const char* name) {
  return gst_element_factory_make_full("souphttpsrc", "name", name, "is-live", TRUE, "do-timestamp", TRUE,
                                       "iradio-mode", FALSE, nullptr);
}

GstElement* CreateRtpJpegDepay(const char* name) { return gst_element_factory_make("rtpjpegdepay", name); }
GstElement* CreateRtpMp4vDepay(const char* name) { return gst_element_factory_make("rtpmp4vdepay", name); }
GstElement* CreateRtpH264Depay(const char* name) { return gst_element_factory_make("rtph264depay", name); }
GstElement* CreateRtpMp4gDepay(const char* name) { return gst_element_factory_make("rtpmp4gdepay", name); }
GstElement* CreateMpeg4VideoParse(const char* name) { return gst_element_factory_make("mpeg4videoparse", name); }
GstElement* CreateH264Parse(const char* name) { return gst_element_factory_make("h264parse", name); }

void SetPropertyIfPresent(GstElement* element, const char* name, int value) {
  if (!g_object_class_find_property(G_OBJECT_GET_CLASS(element), name)) return;
  g_auto(GValue) number = G_VALUE_INIT;
  g_value_set_int(g_value_init(&number, G_TYPE_INT), value);
  g_object_set_property(G_OBJECT(element), name, &number);  // converts to the property's type
}

}  // namespace plenvar::gst
