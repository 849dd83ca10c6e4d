#pragma once

// What the dry-contact, multi-event and analytics streams have in common.

#include "framework/services/events/event_service.h"
#include "framework/services/gst_holders.h"
#include "framework/services/log.h"
#include "platform/handlerapi/contexts.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

using namespace brisq_utility;
using namespace device_handler;

// One of the three, with the texts of its failures.
struct SEventPipelineKind {
  const char* name;
  const char* noPipeline;
  const char* noSource = "can't create appsrc";
  const char* noPad = "Multi Event source ghostpad could not be created.";
  const char* noBus = "Multi Event pipeline bus could not be gotten.";
};

// A pipeline that holds nothing but an application source, whose own pad is the output.
struct SEventPipeline {
  // A failure also goes to the device's log.
  CError Build(const SEventPipelineKind& kind, IDeviceContext& device);

  gst::weak_gptr<GstElement> WeakSource() const { return gst::weak_gptr<GstElement>(appsrc.get()); }

  gst::ref_gptr<GstPipeline> pipeline;
  gst::ref_gptr<GstElement> appsrc;
  gst::ref_gptr<GstBus> bus;
  gst::ref_gptr<GstPad> pad;
};

// A failure also goes to the device's log.
CError GetEventService(IDeviceContext& device, boost::shared_ptr<CBrisqEventService>& service);

// The host's own threads reach these operations, so what a bad profile makes them throw becomes their result.
template <typename Body>
CError Contained(Body body, SCallSite site = {}) {
  try {
    return body();
  } catch (...) {
    return {kFailed, kFromHandler, LogCaughtException(site)};
  }
}

}  // namespace plenvar::brisq_camera_base::v1_0
