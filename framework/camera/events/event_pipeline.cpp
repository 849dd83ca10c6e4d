#include "framework/camera/events/event_pipeline.h"

#include "framework/services/gst_context.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

CError LoggedFailure(IDeviceContext& device, const char* text) {
  device.log(kLogError, "%s", text);
  return {kFailed, kFromHandler, text};
}

}  // namespace

CError SEventPipeline::Build(const SEventPipelineKind& kind, IDeviceContext& device) {
  brisq_gstcontext::CGstContext::Get();
  pipeline = gst::ref_gptr<GstPipeline>::xfer(gst_pipeline_new(kind.name));
  if (!pipeline) return LoggedFailure(device, kind.noPipeline);
  appsrc = gst::ref_gptr<GstElement>::xfer(gst_element_factory_make("appsrc", "appsrc"));
  if (!appsrc) return LoggedFailure(device, kind.noSource);
  if (!gst_bin_add(pipeline.get<GstBin>(), appsrc.get())) return LoggedFailure(device, "gst_bin_add pipeline fails");
  pad = gst::ref_gptr<GstPad>::xfer(gst_element_get_static_pad(appsrc.get(), "src"));
  if (!pad) return LoggedFailure(device, kind.noPad);
  bus = gst::ref_gptr<GstBus>::xfer(gst_pipeline_get_bus(pipeline.get()));
  if (!bus) return LoggedFailure(device, kind.noBus);
  return CError::Success();
}

CError GetEventService(IDeviceContext& device, boost::shared_ptr<CBrisqEventService>& service) {
  service = CBrisqEventService::GetService();
  return service ? CError::Success() : LoggedFailure(device, "Can't get Event Service instance.");
}

}  // namespace plenvar::brisq_camera_base::v1_0
