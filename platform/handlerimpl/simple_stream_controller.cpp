#include "platform/handlerimpl/simple_stream_controller.h"

#include <gst/gst.h>

namespace plenvar::handler_impl {

CSimpleStreamController::CSimpleStreamController(GstPipeline* pipeline, GstBus* bus, GstPad* pad)
    : m_pipeline(GST_PIPELINE(gst_object_ref(pipeline))),
      m_bus(GST_BUS(gst_object_ref(bus))),
      m_pad(GST_PAD(gst_object_ref(pad))) {}

CSimpleStreamController::~CSimpleStreamController() {
  gst_element_set_state(GST_ELEMENT(m_pipeline), GST_STATE_NULL);
  // An unread message refers to its sender, and so would keep a pipeline that never ran alive for good.
  gst_bus_set_flushing(m_bus, TRUE);
  gst_object_unref(m_pad);
  gst_object_unref(m_bus);
  gst_object_unref(m_pipeline);
}

CError CSimpleStreamController::requestState(StreamState state) {
  const GstState target = state == StreamState_Playing ? GST_STATE_PLAYING : GST_STATE_NULL;
  if (gst_element_set_state(GST_ELEMENT(m_pipeline), target) == GST_STATE_CHANGE_FAILURE) {
    return {kFailed, kFromHandler, "The stream could not change its state"};
  }
  return CError::Success();
}

CAsyncOp CSimpleStreamController::getPingPeriod(COptional<CTimeDiff>& period, const CCallback& callback) {
  period = m_pingPeriod;
  Call(callback, CError::Success());
  return CAsyncOp::Noncancelable();
}

CAsyncOp CSimpleStreamController::setPingPeriod(const COptional<CTimeDiff>& period, const CCallback& callback) {
  m_pingPeriod = period;
  Call(callback, CError::Success());
  return CAsyncOp::Noncancelable();
}

}  // namespace plenvar::handler_impl
