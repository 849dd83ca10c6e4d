#pragma once

#include <map>
#include <string>

#include <boost/function.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "framework/services/events/event_service.h"
#include "framework/services/gst_holders.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

using namespace brisq_utility;

// For each of a camera's event handlers, the channel that it was last attached to and the pipeline that it feeds. The
// device controller's worker attaches while the host's threads detach, so the calls to the event service are made under
// this object's lock, and reach it in the order in which they are recorded here.
class CEventAttachments {
 public:
  using Step = boost::function<void()>;

  explicit CEventAttachments(CBrisqEventHandler::Owner camera) : m_camera(camera) {}

  // `attach` adds the handler to the channel at `url`.
  void Attach(CBrisqEventService& service, const SEventStreamId& id, const std::string& url,
              const gst::weak_gptr<GstElement>& appsrc, const Step& attach);

  // Empty for a handler that was never attached.
  std::string UrlOf(const SEventStreamId& id) const;

  // Runs `detach`, unless the handler has since been attached for another pipeline than that of `appsrc`.
  void DetachUnlessRenewed(const SEventStreamId& id, const gst::weak_gptr<GstElement>& appsrc, const Step& detach);

 private:
  struct SAttachment {
    std::string url;
    gst::weak_gptr<GstElement> appsrc;
  };

  const CBrisqEventHandler::Owner m_camera;
  mutable boost::recursive_mutex m_mutex;  // detaching asks for the URL
  std::map<SEventStreamId, SAttachment> m_attachments;
};

}  // namespace plenvar::brisq_camera_base::v1_0
