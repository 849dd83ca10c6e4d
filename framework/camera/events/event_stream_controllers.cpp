#include "framework/camera/events/event_stream_controllers.h"

#include <utility>

#include "framework/camera/events/analytics_streams.h"
#include "framework/camera/events/event_attachments.h"
#include "framework/services/async_command.h"
#include "framework/services/text.h"

namespace plenvar::brisq_event_stream_controller::inline v1_0 {
namespace {

CError CameraGoneError() { return {kGeneralFailure, kFromHandler, "CBrisqCamera ojbect not exist"}; }

// The signal owns a reference to the source, since the host's main loop may be in the callback when the stream goes.
gulong ConnectEndOfStream(const SEventPipeline& pipeline) {
  const GClosureNotify release = [](gpointer appsrc, GClosure*) { gst_object_unref(appsrc); };
  return g_signal_connect_data(pipeline.bus.get(), "message::eos", G_CALLBACK(CallbackAnalyticsPipeline),
                               gst_object_ref(pipeline.appsrc.get()), release, GConnectFlags{});
}

}  // namespace

CFedStreamController::CFedStreamController(const SEventPipeline& pipeline, boost::weak_ptr<CBrisqCamera> camera)
    : CSimpleStreamController(pipeline.pipeline.get(), pipeline.bus.get(), pipeline.pad.get()),
      m_camera(std::move(camera)),
      m_appsrc(pipeline.appsrc.get()) {}

void CFedStreamController::DetachOwnHandler(const SEventStreamId& id,
                                            const boost::function<void(CBrisqCamera&)>& detach) const {
  const auto camera = m_camera.lock();
  if (!camera) return;
  try {
    camera->GetEventAttachments().DetachUnlessRenewed(id, m_appsrc, [&] { detach(*camera); });
  } catch (...) {
    LogCaughtException();
  }
}

CEventStreamController::CEventStreamController(const SEventPipeline& pipeline,
                                               const boost::weak_ptr<CBrisqCamera>& camera, int input)
    : CFedStreamController(pipeline, camera), m_input(input) {}

CEventStreamController::~CEventStreamController() {
  DetachOwnHandler({kDryContactCamera, Dry_Contact, m_input},
                   [&](CBrisqCamera& camera) { camera.RemoveEventDc(m_input); });
}

CAsyncOp CEventStreamController::getPingPeriod(COptional<CTimeDiff>& period, const CCallback& callback) {
  period = COptional<CTimeDiff>();
  return CompleteAtOnce(callback, CError::Success());
}

CVideoAnalyticsStreamController::CVideoAnalyticsStreamController(const SEventPipeline& pipeline,
                                                                 const boost::weak_ptr<CBrisqCamera>& camera,
                                                                 BrisqEventType type)
    : CFedStreamController(pipeline, camera), m_type(type), m_endOfStreamSignal(ConnectEndOfStream(pipeline)) {
  gst_bus_add_signal_watch(pipeline.bus.get());
}

CVideoAnalyticsStreamController::~CVideoAnalyticsStreamController() {
  DetachOwnHandler({kCamera, m_type, kIndex},
                   [&](CBrisqCamera& camera) { camera.RemoveVideoAnalyticsStream(kCamera, ToText(m_type)); });
  GstBus* const bus = CSimpleStreamController::getBus();
  gst_bus_remove_signal_watch(bus);
  g_signal_handler_disconnect(bus, m_endOfStreamSignal);
}

CMultiEventStreamController::CMultiEventStreamController(const SEventPipeline& pipeline,
                                                         const boost::weak_ptr<CBrisqCamera>& camera)
    : CFedStreamController(pipeline, camera) {}

CError CMultiEventStreamController::addVideoEventType(int camera, const CString& type) {
  const auto owner = m_camera.lock();
  return owner ? owner->AddMultiEventType(m_appsrc, camera, type.str(), boost::none) : CameraGoneError();
}

CError CMultiEventStreamController::removeVideoEventType(int camera, const CString& type) {
  const auto owner = m_camera.lock();
  return owner ? owner->RemoveMultiEventType(camera, type.str(), boost::none) : CameraGoneError();
}

}  // namespace plenvar::brisq_event_stream_controller::v1_0
