// The event service's two operations that need to know the camera: they bind its parsers to new handlers.

#include <boost/make_shared.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/services/events/event_service.h"
#include "framework/services/events/meta_handlers.h"
#include "framework/services/events/state_handlers.h"
#include "framework/services/log.h"
#include "framework/services/url_text.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using brisq_camera_base::CBrisqCamera;
using Camera = CBrisqEventService::Camera;
using Handler = CBrisqEventService::Handler;

// A handler of the class that `parse` takes. Its parser keeps the camera alive.
template <typename Concrete, typename... Outputs, typename... Arguments>
Handler MakeHandler(const Camera& owner, bool (CBrisqCamera::*parse)(Concrete*, const std::string&, Outputs&...),
                    const Arguments&... arguments) {
  const auto parser = [owner, parse](Concrete* handler, const std::string& text, Outputs&... outputs) {
    return ((*owner).*parse)(handler, text, outputs...);
  };
  Handler handler = boost::make_shared<Concrete>(arguments..., parser);
  handler->SetOwner(owner.get());
  return handler;
}

Handler MakeVideoHandler(const Camera& owner, int camera, BrisqEventType type, int index) {
  switch (type) {
    case Blur_Event:
      return MakeHandler(owner, &CBrisqCamera::ParseEventBlur, camera, index);
    case Face_Event:
      return MakeHandler(owner, &CBrisqCamera::ParseEventFace, camera, index);
    case Motion_Event:
      return MakeHandler(owner, &CBrisqCamera::ParseEventMotion, camera, index);
    case Motion_MetaStream:
      return MakeHandler(owner, &CBrisqCamera::ParseMetaMotion, camera, index);
    case Face_MetaStream:
      return MakeHandler(owner, &CBrisqCamera::ParseMetaFace, camera, index);
    default:
      return {};
  }
}

}  // namespace

void CBrisqEventService::AddEventDc(const Camera& owner, const gst::weak_gptr<GstElement>& appsrc,
                                    const SBrisqEventConnectionOption& option,
                                    const SBrisqEventDcProperties& properties, int index) {
  const Handler handler = MakeHandler(owner, &CBrisqCamera::ParseEventDc, index, properties);
  handler->SetOutlet(AppsrcOutlet(appsrc));
  AddEventHandler(option, handler);
}

void CBrisqEventService::AddEventOrMetadata(const Camera& owner, const gst::weak_gptr<GstElement>& appsrc,
                                            const SBrisqEventConnectionOption& option, int camera, BrisqEventType type,
                                            int index) {
  LogDebug("%s: url[%s], camera[%d] type[%d], index[%d]", __func__, HideCredentials(option.url).c_str(), camera, type,
           index);
  const Handler handler = MakeVideoHandler(owner, camera, type, index);
  if (!handler) return;
  handler->SetOutlet(AppsrcOutlet(appsrc));
  AddEventHandler(option, handler);
}

}  // namespace plenvar::brisq_utility::v1_0
