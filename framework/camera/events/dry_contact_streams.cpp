// The stream of one dry-contact input.

#include <boost/lexical_cast/try_lexical_convert.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/events/event_attachments.h"
#include "framework/camera/events/event_stream_controllers.h"
#include "framework/camera/media/stream_registry.h"
#include "framework/services/events/state_handlers.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

constexpr SEventPipelineKind kDryContactPipeline{"event-pipeline", "Event pipeline could not be created."};

CError CheckInput(int input, const CString& countText) {
  int count = 0;
  if (input >= 0 && !boost::conversion::try_lexical_convert(countText.str(), count)) {
    return {kFailed, kFromHandler, "dry contact count is not a number"};
  }
  if (input < 0 || input >= count) return {kOutOfRange, kFromHandler, "event input out of range"};
  return CError::Success();
}

}  // namespace

CError CBrisqCamera::CreateEventStream(IStreamController*& controller, int input) {
  InvalidateEventStream(input);
  CString count;
  if (CError error = GetDryContactInputCount(count)) return error;
  if (CError error = CheckInput(input, count)) return error;

  SEventPipeline pipeline;
  if (CError error = pipeline.Build(kDryContactPipeline, *m_deviceContext)) return error;
  if (CError error = AddEventDc(pipeline.WeakSource(), input)) return error;

  controller = new brisq_event_stream_controller::CEventStreamController(pipeline, weak_from_this(), input);
  m_streamRegistry->events.Replace(input, pipeline.appsrc.get());
  LogDebug("Leave CBrisqCamera->createEventStreamPipeline");
  return CError::Success();
}

CError CBrisqCamera::GetEventStreamProperties(int input, SBrisqEventDcProperties& properties) {
  return Contained([&] {
    CString state;
    CError result = GetDryContactInputState(input, state);
    if (!result) properties = {DCState_Unknown, ConvertPropValue<bool>(state) ? DCState_High : DCState_Low};
    return result;
  });
}

CError CBrisqCamera::AddEventDc(const gst::weak_gptr<GstElement>& appsrc, int input) {
  SBrisqEventDcProperties properties;
  if (CError error = GetEventStreamProperties(input, properties)) return error;
  SBrisqEventConnectionOption option;
  if (CError error = GetEventConnectionOptions(input, Dry_Contact, option)) return error;
  boost::shared_ptr<CBrisqEventService> service;
  if (CError error = GetEventService(*m_deviceContext, service)) return error;

  m_eventAttachments->Attach(*service, {kDryContactCamera, Dry_Contact, input}, option.url, appsrc,
                             [&] { service->AddEventDc(shared_from_this(), appsrc, option, properties, input); });
  return CError::Success();
}

CError CBrisqCamera::RemoveEventDc(int input) {
  boost::shared_ptr<CBrisqEventService> service;
  if (CError error = GetEventService(*m_deviceContext, service)) return error;
  service->DelEventDc(m_eventAttachments->UrlOf({kDryContactCamera, Dry_Contact, input}), input, this);
  return CError::Success();
}

}  // namespace plenvar::brisq_camera_base::v1_0
