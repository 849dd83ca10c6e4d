// "pv_timeeventgen": sends the wall-clock time at which data arrived ahead of it.

#include <string>

#include "platform/gst/elements.h"
#include "platform/gst/filter.h"

namespace plenvar::gst {
namespace {

constexpr char kSubtypeProperty[] = "event_subtype";

class CTimeEventGen : public CFilter {
 public:
  explicit CTimeEventGen(GstElement* element) : CFilter(element) {
    g_autofree gchar* subtype = nullptr;
    g_object_get(element, kSubtypeProperty, &subtype, nullptr);
    if (subtype) m_subtype = subtype;
  }

  GstFlowReturn OnBuffer(GstBuffer* buffer) override {
    // The packets of one frame share their time, and one event does for all of them.
    const GstClockTime time = GST_BUFFER_PTS(buffer);
    if (!GST_CLOCK_TIME_IS_VALID(time) || time != m_lastTime) {
      m_lastTime = time;
      const guint64 now = g_get_real_time() * GST_USECOND;
      GstStructure* fields = gst_structure_new(kTimeEventName, kTimeEventSubtype, G_TYPE_STRING, m_subtype.c_str(),
                                               kTimeEventTime, G_TYPE_UINT64, now, nullptr);
      gst_pad_push_event(m_srcPad, gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, fields));
    }
    return CFilter::OnBuffer(buffer);
  }

 private:
  std::string m_subtype;
  GstClockTime m_lastTime = GST_CLOCK_TIME_NONE;
};

GParamSpec* MakeSubtypeProperty(GParamFlags flags) {
  return g_param_spec_string(kSubtypeProperty, "Event subtype", "What the time in the events stands for", "", flags);
}

}  // namespace

const SFilterKind kTimeEventGen{"pv_timeeventgen", "Sends the wall-clock time of reception downstream", nullptr,
                                MakeSubtypeProperty, MakeFilter<CTimeEventGen>};

}  // namespace plenvar::gst
