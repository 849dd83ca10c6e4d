/*
 * Answers requests for a video or audio pipeline with UnsupportedFeatureError, so a camera linked
 * with these definitions hands out no stream. The members ignore their arguments and touch no
 * camera state. video_streams.cpp defines the video members and the two helpers as well, so one
 * program can link only one of the two files.
 */
#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/services/gst_holders.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

TimestampSource CBrisqCamera::GetTimeStampType(std::string) { return TimestampSource_None; }
// An empty holder means that no caps setter is wanted, so a pipeline would end with its parser.
gst::ref_gptr<GstElement> CBrisqCamera::GetVideoCapsSetter(const SVideoStreamId&) { return {}; }
// The controller stays as the caller left it, here and in the methods below, so the result has to
// be checked before the controller is used.
CError CBrisqCamera::CreateHTTPVideoStreamPipeline(IStreamController*&, boost::optional<SVideoStreamId>,
                                                   const std::string&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::CreateRTSPVideoStreamPipeline(IStreamController*&, boost::optional<SVideoStreamId>,
                                                   const std::string&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::CreateVideoStreamPipeline(IStreamController*&, boost::optional<SVideoStreamId>,
                                               const std::string&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::CreateHTTPAudioStreamPipeline(IStreamController*&, boost::optional<SAudioStreamId>,
                                                   const std::string&, const SBrisqAudValsInDb&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::CreateRTSPAudioStreamPipeline(IStreamController*&, boost::optional<SAudioStreamId>,
                                                   const std::string&, const SBrisqAudValsInDb&) {
  return UnsupportedFeatureError();
}
CError CBrisqCamera::CreateAudioStreamPipeline(IStreamController*&, boost::optional<SAudioStreamId>, const std::string&,
                                               const SBrisqAudValsInDb&) {
  return UnsupportedFeatureError();
}
// The id text isn't parsed, so a malformed id gets the same answer as a good one.
CError CBrisqCamera::CreateVideoStream(IStreamController*&, const CString&) { return UnsupportedFeatureError(); }
CError CBrisqCamera::CreateAudioStream(IStreamController*&, const CString&) { return UnsupportedFeatureError(); }

}  // namespace plenvar::brisq_camera_base::v1_0
