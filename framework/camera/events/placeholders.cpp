#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/services/gst_holders.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

CError CBrisqCamera::GetEventStreamProperties(int, SBrisqEventDcProperties&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::CreateEventStream(IStreamController*&, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::GetEventConnectionOptions(int, BrisqEventType, SBrisqEventConnectionOption&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::AddEventDc(const gst::weak_gptr<GstElement>&, int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::RemoveEventDc(int) { return UnsupportedFeatureError(); }
CError CBrisqCamera::AddMultiEventType(const gst::weak_gptr<GstElement>&, int, const std::string&,
                                       boost::optional<int>) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::RemoveMultiEventType(int, const std::string&, boost::optional<int>) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::AddVideoAnalyticsStream(const gst::weak_gptr<GstElement>&, int, const std::string&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::RemoveVideoAnalyticsStream(int, const std::string&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::CreateMultiEventStream(IEventStreamController*&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::GetAnalyticsStreamProperties(const std::string&, SBrisqAnalyticsProperties&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::CreateVideoAnalyticsStream(IStreamController*&, const CString&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::GetVideoAnalyticsStreamType(int, const std::string&, CString&) {
  return UnsupportedFeatureError();
}

}  // namespace plenvar::brisq_camera_base::v1_0
