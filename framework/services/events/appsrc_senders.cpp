// How handlers reach an event pipeline's application source.

#include <algorithm>

#include <gst/app/gstappsrc.h>

#include "framework/services/events/event_service.h"
#include "framework/services/gst_holders.h"

namespace plenvar::brisq_utility::inline v1_0 {

void CBrisqEventService::AppsrcSendEvent(const gst::weak_gptr<GstElement>& appsrc, GstEvent* event) {
  auto owned = gst::ref_gptr<GstEvent>::xfer(event);
  const auto source = appsrc.lock();
  if (!GST_IS_APP_SRC(source.get())) return;

  if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
    // The source announces its caps itself, in order with the buffers and only when they change.
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    gst_app_src_set_caps(GST_APP_SRC(source.get()), caps);
  } else {
    // This is gst_element_send_event without the state lock, which the source's queue doesn't need. A host that stops a
    // blocked pipeline holds that lock for as long as the block lasts, and every camera's alarms would wait with it.
    GST_ELEMENT_GET_CLASS(source.get())->send_event(source.get(), owned.release());
  }
}

void CBrisqEventService::AppsrcSendBuffer(const gst::weak_gptr<GstElement>& appsrc, GstBuffer* buffer) {
  auto owned = gst::ref_gptr<GstBuffer>::xfer(buffer);
  const auto source = appsrc.lock();
  if (!GST_IS_APP_SRC(source.get())) return;
  const GstClockTime runningTime = gst_element_get_current_running_time(source.get());
  if (!GST_CLOCK_TIME_IS_VALID(runningTime)) return;

  const GstClockTimeDiff age =
      GST_BUFFER_PTS_IS_VALID(buffer) ? GST_CLOCK_DIFF(GST_BUFFER_PTS(buffer), GetSystemTime_Gst()) : 0;
  GST_BUFFER_PTS(buffer) = std::max<GstClockTimeDiff>(static_cast<GstClockTimeDiff>(runningTime) - age, 0);
  gst_app_src_push_buffer(GST_APP_SRC(source.get()), owned.release());
}

SEventOutlet CBrisqEventService::AppsrcOutlet(const gst::weak_gptr<GstElement>& appsrc) {
  return {[appsrc](GstBuffer* buffer) { AppsrcSendBuffer(appsrc, buffer); },
          [appsrc](GstEvent* event) { AppsrcSendEvent(appsrc, event); }, [appsrc] { return !appsrc.lock(); }};
}

}  // namespace plenvar::brisq_utility::v1_0
