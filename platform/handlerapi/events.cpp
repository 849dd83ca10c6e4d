#include "platform/handlerapi/events.h"

#include <gst/gst.h>

namespace plenvar::device_handler::inline v1_0 {
namespace {

constexpr char kStructureName[] = "pv-host-event";

GstEvent* Encode(const SHostEvent& content) {
  GstStructure* const fields = gst_structure_new_empty(kStructureName);
  gst_structure_set(fields, "kind", G_TYPE_INT, content.kind, "time", G_TYPE_UINT64, content.time, nullptr);
  gst_structure_set(fields, "camera", G_TYPE_UINT, content.camera, "index", G_TYPE_UINT, content.index, nullptr);
  gst_structure_set(fields, "state", G_TYPE_INT, content.state, nullptr);

  // A structure takes only UTF-8, and the name may come from a device.
  gchar* const name = g_utf8_make_valid(content.name.c_str(), -1);
  gst_structure_set(fields, "name", G_TYPE_STRING, name, nullptr);
  g_free(name);

  if (const auto& box = content.region) {
    gst_structure_set(fields, "left", G_TYPE_FLOAT, box->left, "top", G_TYPE_FLOAT, box->top, nullptr);
    gst_structure_set(fields, "right", G_TYPE_FLOAT, box->right, "bottom", G_TYPE_FLOAT, box->bottom, nullptr);
  }
  return gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, fields);
}

std::unique_ptr<CEventBase> VideoEvent(SHostEvent::Kind kind, uint64_t time, uint32_t camera, uint32_t index, int state,
                                       const char* name, const Box* region) {
  SHostEvent content{kind, time, state, camera, index, name ? name : ""};
  if (region) content.region = *region;
  return std::make_unique<CEventBase>(content);
}

}  // namespace

boost::optional<SHostEvent> ReadHostEvent(GstEvent* event) {
  if (!gst_event_has_name(event, kStructureName)) return boost::none;
  const GstStructure* const fields = gst_event_get_structure(event);

  SHostEvent content;
  gst_structure_get(fields, "kind", G_TYPE_INT, &content.kind, "time", G_TYPE_UINT64, &content.time, nullptr);
  gst_structure_get(fields, "camera", G_TYPE_UINT, &content.camera, "index", G_TYPE_UINT, &content.index, nullptr);
  gst_structure_get_int(fields, "state", &content.state);
  content.name = gst_structure_get_string(fields, "name");

  Box box{};
  if (gst_structure_get(fields, "left", G_TYPE_FLOAT, &box.left, "top", G_TYPE_FLOAT, &box.top, "right", G_TYPE_FLOAT,
                        &box.right, "bottom", G_TYPE_FLOAT, &box.bottom, nullptr)) {
    content.region = box;
  }
  return content;
}

GstEvent* CEventBase::refEvent() const { return Encode(m_content); }

std::unique_ptr<CEventBase> CPingEvent::Create(uint64_t time) {
  return std::make_unique<CEventBase>(SHostEvent{SHostEvent::Ping, time});
}

std::unique_ptr<CEventBase> CDCStateEvent::Create(uint64_t time, DryContactState state) {
  return std::make_unique<CEventBase>(SHostEvent{SHostEvent::DryContact, time, state});
}

std::unique_ptr<CEventBase> CMotionDetectEvent::Create(uint64_t time, uint32_t camera, uint32_t index,
                                                       MotionDetectState state, const char* name, const Box* region) {
  return VideoEvent(SHostEvent::Motion, time, camera, index, state, name, region);
}

std::unique_ptr<CEventBase> CFaceDetectEvent::Create(uint64_t time, uint32_t camera, uint32_t index,
                                                     FaceDetectState state, const char* name, const Box* region) {
  return VideoEvent(SHostEvent::Face, time, camera, index, state, name, region);
}

std::unique_ptr<CEventBase> CBlurDetectEvent::Create(uint64_t time, uint32_t camera, uint32_t index,
                                                     BlurDetectState state, const char* name) {
  return VideoEvent(SHostEvent::Blur, time, camera, index, state, name, nullptr);
}

}  // namespace plenvar::device_handler::v1_0
