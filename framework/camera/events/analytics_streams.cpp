#include "framework/camera/events/analytics_streams.h"

#include <boost/lexical_cast/try_lexical_convert.hpp>
#include <gst/app/gstappsrc.h>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/events/event_stream_controllers.h"
#include "framework/services/text.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using brisq_event_stream_controller::CVideoAnalyticsStreamController;

constexpr SEventPipelineKind kAnalyticsPipeline{
    .name = "meta-pipeline",
    .noPipeline = "Pipeline could not be created.",
    .noSource = "can't create appsrc.",
    .noPad = "source pad element can't be got.",
    .noBus = " pipeline bus could not be created.",
};

struct SAnalyticsKind {
  BrisqEventType type;
  const char* objectType;
};

constexpr SAnalyticsKind kAnalyticsKinds[] = {{Motion_MetaStream, "motion"}, {Face_MetaStream, "faces"}};

// By its exact name; null for any other.
const SAnalyticsKind* FindAnalyticsKind(const std::string& name) {
  for (const SAnalyticsKind& kind : kAnalyticsKinds) {
    if (name == ToText(kind.type)) return &kind;
  }
  return nullptr;
}

CError ReadType(const std::string& name, BrisqEventType& type, SCallSite site = {}) {
  LogDebug("%s: %d", site.operation, site.line);
  if (boost::conversion::try_lexical_convert(name, type)) return CError::Success();
  LogError("[%s] Unsupported Analytics Stream[%s]", site.operation, name.c_str());
  return {kBadArgument, kFromHandler, "Unsupported Analytics Stream"};
}

void ConfigureSource(GstElement* appsrc, const SBrisqAnalyticsProperties& properties, const char* objectType) {
  const auto caps = gst::ref_gptr<GstCaps>::xfer(gst_caps_new_simple(
      "video/x-raw", "width", G_TYPE_INT, properties.width, "height", G_TYPE_INT, properties.height, "framerate",
      GST_TYPE_FRACTION, properties.frameRateNumerator, properties.frameRateDenominator, "format", G_TYPE_STRING,
      properties.format.c_str(), "objecttype", G_TYPE_STRING, objectType, nullptr));
  // Outside a segment of time, the buffers' stamps would mean nothing downstream.
  g_object_set(appsrc, "caps", caps.get(), "is-live", TRUE, "format", GST_FORMAT_TIME, nullptr);
}

}  // namespace

void CallbackAnalyticsPipeline(GstBus* /*bus*/, GstMessage* /*message*/, GstElement* appsrc) {
  gst_app_src_end_of_stream(GST_APP_SRC(appsrc));
  LogDebug("Analytics stream pipeline eos...");
}

CError CBrisqCamera::GetAnalyticsStreamProperties(const std::string& /*type*/, SBrisqAnalyticsProperties& properties) {
  properties = {};
  return CError::Success();
}

CError CBrisqCamera::GetVideoAnalyticsStreamType(int /*camera*/, const std::string& type, CString& value) {
  if (!FindAnalyticsKind(type)) return {kNotSupported, kFromHandler, "Unsupported Analytics Stream Type"};
  value = type;
  return CError::Success();
}

CError CBrisqCamera::CreateVideoAnalyticsStream(IStreamController*& controller, const CString& type) {
  LogDebug("%s: Enter!!!", __func__);
  const SAnalyticsKind* const kind = FindAnalyticsKind(type.str());
  if (!kind) return {kBadArgument, kFromHandler, "Analytics Stream only supports MOTION_METASTREAM/FACE_METASTREAM"};
  SBrisqAnalyticsProperties properties;
  if (CError error = GetAnalyticsStreamProperties(type.str(), properties)) return error;

  SEventPipeline pipeline;
  if (CError error = pipeline.Build(kAnalyticsPipeline, *m_deviceContext)) return error;
  ConfigureSource(pipeline.appsrc.get(), properties, kind->objectType);
  if (CError error =
          AddVideoAnalyticsStream(pipeline.WeakSource(), CVideoAnalyticsStreamController::kCamera, type.str())) {
    return error;
  }

  controller = new CVideoAnalyticsStreamController(pipeline, weak_from_this(), kind->type);
  LogDebug("%s: Success!!!", __func__);
  return CError::Success();
}

CError CBrisqCamera::AddVideoAnalyticsStream(const gst::weak_gptr<GstElement>& appsrc, int camera,
                                             const std::string& type) {
  BrisqEventType kind = No_Event;
  if (CError error = ReadType(type, kind)) return error;
  boost::shared_ptr<CBrisqEventService> service;
  if (CError error = GetEventService(*m_deviceContext, service)) return error;
  SBrisqEventConnectionOption option;
  if (CError error = GetEventConnectionOptions(camera, kind, option)) return error;

  AttachVideoHandler(*service, appsrc, option, {camera, kind, CVideoAnalyticsStreamController::kIndex});
  return CError::Success();
}

CError CBrisqCamera::RemoveVideoAnalyticsStream(int camera, const std::string& type) {
  BrisqEventType kind = No_Event;
  if (CError error = ReadType(type, kind)) return error;
  boost::shared_ptr<CBrisqEventService> service;
  if (CError error = GetEventService(*m_deviceContext, service)) return error;

  DetachVideoHandler(*service, {camera, kind, CVideoAnalyticsStreamController::kIndex});
  return CError::Success();
}

}  // namespace plenvar::brisq_camera_base::v1_0
