// The stream to which the host adds blur, face and motion events, and metadata.

#include <boost/lexical_cast/try_lexical_convert.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/events/event_attachments.h"
#include "framework/camera/events/event_stream_controllers.h"
#include "framework/camera/item_count.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

constexpr SEventPipelineKind kMultiEventPipeline{"multievent-player", "Multi Event Pipeline could not be created."};

CError ReadType(const std::string& name, BrisqEventType& type, SCallSite site = {}) {
  if (boost::conversion::try_lexical_convert(name, type)) return CError::Success();
  LogError("[%s] Unsupported Multi Event Type[%s]", site.operation, name.c_str());
  return {kBadArgument, kFromHandler, "Unsupported Multi Event Type"};
}

// Visits the one index that is given, or else each that the camera has for the type.
template <typename Visit>
CError ForEachIndex(CBrisqCamera& device, int camera, const std::string& type, boost::optional<int> index, Visit visit,
                    SCallSite site = {}) {
  const auto visitAll = [&] {
    CString text;
    if (CError error = device.GetVideoEventCount(camera, type, text)) return error;
    const int count = ListableCount(ConvertPropValue<int>(text));
    for (int each = 0; each < count; ++each) {
      visit(each);
    }
    return CError::Success();
  };
  if (!index) return Contained(visitAll, site);
  visit(*index);
  return CError::Success();
}

}  // namespace

CError CBrisqCamera::CreateMultiEventStream(IEventStreamController*& controller) {
  SEventPipeline pipeline;
  if (CError error = pipeline.Build(kMultiEventPipeline, *m_deviceContext)) return error;
  controller = new brisq_event_stream_controller::CMultiEventStreamController(pipeline, weak_from_this());
  LogDebug("Leave CBrisqCamera->CreateMultiEventStream");
  return CError::Success();
}

CError CBrisqCamera::AddMultiEventType(const gst::weak_gptr<GstElement>& appsrc, int camera, const std::string& type,
                                       boost::optional<int> index) {
  BrisqEventType kind = No_Event;
  if (CError error = ReadType(type, kind)) return error;
  SBrisqEventConnectionOption option;
  if (CError error = GetEventConnectionOptions(camera, kind, option)) return error;
  boost::shared_ptr<CBrisqEventService> service;
  if (CError error = GetEventService(*m_deviceContext, service)) return error;

  return ForEachIndex(*this, camera, type, index, [&](int each) {
    AttachVideoHandler(*service, appsrc, option, {camera, kind, each});
  });
}

CError CBrisqCamera::RemoveMultiEventType(int camera, const std::string& type, boost::optional<int> index) {
  LogDebug("%s: %d", __func__, __LINE__);
  BrisqEventType kind = No_Event;
  if (CError error = ReadType(type, kind)) return error;
  boost::shared_ptr<CBrisqEventService> service;
  if (CError error = GetEventService(*m_deviceContext, service)) return error;

  return ForEachIndex(*this, camera, type, index, [&](int each) {
    DetachVideoHandler(*service, {camera, kind, each});
  });
}

// The host may name dry contacts here too. Their handlers belong to the dry-contact streams, and must stay theirs.

void CBrisqCamera::AttachVideoHandler(CBrisqEventService& service, const gst::weak_gptr<GstElement>& appsrc,
                                      const SBrisqEventConnectionOption& option, const SEventStreamId& id) {
  if (id.type == Dry_Contact) return;
  m_eventAttachments->Attach(service, id, option.url, appsrc, [&] {
    service.AddEventOrMetadata(shared_from_this(), appsrc, option, id.camera, id.type, id.index);
  });
}

void CBrisqCamera::DetachVideoHandler(CBrisqEventService& service, const SEventStreamId& id) {
  if (id.type == Dry_Contact) return;
  service.DelEventOrMetadata(m_eventAttachments->UrlOf(id), id.camera, id.type, id.index, this);
}

}  // namespace plenvar::brisq_camera_base::v1_0
