#include "framework/camera/events/event_attachments.h"

#include <boost/thread/lock_guard.hpp>

namespace plenvar::brisq_camera_base::inline v1_0 {

void CEventAttachments::Attach(CBrisqEventService& service, const SEventStreamId& id, const std::string& url,
                               const gst::weak_gptr<GstElement>& appsrc, const Step& attach) {
  const boost::lock_guard lock(m_mutex);
  attach();

  // On one channel the new handler replaces the old. But the URL changes with the password, and the old channel would
  // then keep its handler, and try the old password, for good.
  const std::string formerUrl = UrlOf(id);
  if (!formerUrl.empty() && formerUrl != url) {
    service.DelEventHandler(formerUrl, id.camera, id.type, id.index, m_camera);
  }
  m_attachments.insert_or_assign(id, SAttachment{url, appsrc});
}

std::string CEventAttachments::UrlOf(const SEventStreamId& id) const {
  const boost::lock_guard lock(m_mutex);
  const auto found = m_attachments.find(id);
  return found == m_attachments.end() ? std::string() : found->second.url;
}

void CEventAttachments::DetachUnlessRenewed(const SEventStreamId& id, const gst::weak_gptr<GstElement>& appsrc,
                                            const Step& detach) {
  const boost::lock_guard lock(m_mutex);
  const auto found = m_attachments.find(id);
  if (found == m_attachments.end() || found->second.appsrc.lock().get() == appsrc.lock().get()) detach();
}

}  // namespace plenvar::brisq_camera_base::v1_0
