/*
 * Turns an SFilterKind into a registered GStreamer element type whose stream work is done by a
 * CFilter. RegisterFilter hands the kind to the type system, InitClass stores it in the class, and
 * InitInstance builds the two pads, whose functions forward buffers and events to the filter. That
 * filter is made on the way from READY to PAUSED, so the property has to be set before then.
 * Streaming thread and application share the property, which is copied under the object's lock.
 */
#include "platform/gst/filter.h"

#include <new>

namespace plenvar::gst {
namespace {

constexpr guint kPropertyId = 1;

struct SElementClass {
  // GObject casts between parent and derived structs, so the parent's struct must stay the first
  // member here and in SElement.
  GstElementClass base;
  const SFilterKind* kind;
};

struct SElement {
  GstElement base;
  // GObject hands out zeroed memory, so this has no type until the first CopyLocked gives it one.
  GValue property;  // under the object's lock
  std::unique_ptr<CFilter> filter;
};

SElement& Self(gpointer object) { return *static_cast<SElement*>(object); }
const SFilterKind& KindOf(gpointer objectClass) { return *static_cast<SElementClass*>(objectClass)->kind; }
GstElementClass* BaseClass() { return GST_ELEMENT_CLASS(g_type_class_peek(GST_TYPE_ELEMENT)); }

// Borrowed: the element keeps its pads for life.
GstPad* PadOf(GstElement* element, const char* name) {
  // The reference taken here is dropped on return, and the pointer stays good through the
  // element's own reference.
  g_autoptr(GstPad) pad = gst_element_get_static_pad(element, name);
  return pad;
}

void CopyLocked(GObject* object, const GValue* from, GValue* to) {
  GST_OBJECT_LOCK(object);
  // g_value_copy needs an initialised target. When reading, GObject has already prepared it.
  if (!G_IS_VALUE(to)) g_value_init(to, G_VALUE_TYPE(from));  // the default value, during construction
  g_value_copy(from, to);
  GST_OBJECT_UNLOCK(object);
}

GstStateChangeReturn ChangeState(GstElement* element, GstStateChange transition) {
  // The pads aren't active yet, so no stream is in the old filter.
  if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) {
    // Must precede the parent's change_state, which activates the pads. The previous run's filter
    // lives until this assignment replaces it.
    Self(element).filter = KindOf(G_OBJECT_GET_CLASS(element)).makeFilter(element);
  }
  return BaseClass()->change_state(element, transition);
}

void Finalize(GObject* object) {
  // No C++ destructor runs for a GObject instance, so this pairs with the placement new in
  // InitInstance.
  std::destroy_at(&Self(object).filter);
  g_value_unset(&Self(object).property);
  G_OBJECT_CLASS(BaseClass())->finalize(object);
}

void InitClass(gpointer objectClass, gpointer data) {
  const auto& kind = *static_cast<const SFilterKind*>(data);
  static_cast<SElementClass*>(objectClass)->kind = &kind;

  GstElementClass* element = GST_ELEMENT_CLASS(objectClass);
  element->change_state = ChangeState;
  // GStreamer keeps these pointers without copying, so the kind's texts must live as long as the
  // class.
  gst_element_class_set_static_metadata(element, kind.factoryName, "Filter", kind.description, "Plenvar");
  g_autoptr(GstCaps) caps = kind.caps ? gst_caps_from_string(kind.caps) : gst_caps_new_any();
  gst_element_class_add_pad_template(element, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, caps));
  gst_element_class_add_pad_template(element, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, caps));

  GObjectClass* object = G_OBJECT_CLASS(objectClass);
  object->finalize = Finalize;
  if (!kind.makeProperty) return;
  object->set_property = [](GObject* self, guint, const GValue* value, GParamSpec*) {
    CopyLocked(self, value, &Self(self).property);
  };
  object->get_property = [](GObject* self, guint, GValue* value, GParamSpec*) {
    CopyLocked(self, &Self(self).property, value);
  };
  // G_PARAM_CONSTRUCT makes GObject set the default on each new element, so a filter can read the
  // property even if nobody set it.
  constexpr int kFlags = G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GST_PARAM_MUTABLE_READY;
  g_object_class_install_property(object, kPropertyId, kind.makeProperty(static_cast<GParamFlags>(kFlags)));
}

void InitInstance(GTypeInstance* instance, gpointer objectClass) {
  SElement& self = Self(instance);
  new (&self.filter) std::unique_ptr<CFilter>();

  GstElementClass* element = GST_ELEMENT_CLASS(objectClass);
  GstPad* sink = gst_pad_new_from_template(gst_element_class_get_pad_template(element, "sink"), "sink");
  GstPad* src = gst_pad_new_from_template(gst_element_class_get_pad_template(element, "src"), "src");
  gst_pad_set_chain_function(
      sink, [](GstPad*, GstObject* parent, GstBuffer* buffer) { return Self(parent).filter->OnBuffer(buffer); });
  gst_pad_set_event_function(sink, [](GstPad*, GstObject* parent, GstEvent* event) -> gboolean {
    return Self(parent).filter->OnEvent(event);
  });
  if (KindOf(objectClass).caps) {
    // CompleteCaps may change the caps, so the source pad answers with its own and doesn't proxy
    // the sink's.
    gst_pad_use_fixed_caps(src);
  } else {
    for (GstPad* pad : {sink, src}) {
      GST_PAD_SET_PROXY_CAPS(pad);
      GST_PAD_SET_PROXY_ALLOCATION(pad);
    }
  }
  gst_element_add_pad(&self.base, sink);
  gst_element_add_pad(&self.base, src);
}

}  // namespace

CFilter::CFilter(GstElement* element)
    : m_element(element), m_sinkPad(PadOf(element, "sink")), m_srcPad(PadOf(element, "src")) {}

GstFlowReturn CFilter::OnBuffer(GstBuffer* buffer) { return gst_pad_push(m_srcPad, buffer); }

bool CFilter::OnEvent(GstEvent* event) {
  if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return gst_pad_push_event(m_srcPad, event);

  GstCaps* received = nullptr;
  gst_event_parse_caps(event, &received);
  // The parsed caps belong to the event, so they are copied before it is released; the copy can be
  // changed.
  g_autoptr(GstCaps) caps = gst_caps_copy(received);
  gst_event_unref(event);
  CompleteCaps(*gst_caps_get_structure(caps, 0));
  return gst_pad_push_event(m_srcPad, gst_event_new_caps(caps));
}

GstClockTime CFilter::Now() const {
  const GstClockTime now = gst_element_get_current_running_time(m_element);
  // Without a clock there is no running time, and 0 still gives the buffer a valid timestamp.
  return GST_CLOCK_TIME_IS_VALID(now) ? now : 0;
}

void RegisterFilter(const SFilterKind& kind) {
  GTypeInfo info{};
  info.class_size = sizeof(SElementClass);
  info.class_init = InitClass;
  // Only the pointer is kept, and InitClass reads it when the class is first used, so the kind
  // must have static lifetime.
  info.class_data = &kind;
  info.instance_size = sizeof(SElement);
  info.instance_init = InitInstance;
  const GType type = g_type_register_static(GST_TYPE_ELEMENT, kind.factoryName, &info, GTypeFlags{});
  gst_element_register(nullptr, kind.factoryName, GST_RANK_NONE, type);
}

}  // namespace plenvar::gst
