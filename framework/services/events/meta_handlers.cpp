#include "framework/services/events/meta_handlers.h"

#include "framework/services/events/event_service.h"

namespace plenvar::brisq_utility::inline v1_0 {

CMatrixHandler::CMatrixHandler(int camera, BrisqEventType type, int index) : CBrisqEventHandler(camera, type, index) {
  DropPingAndEosSenders();
}

void CMatrixHandler::OnState() {
  if (!m_matrix) return;
  GstBuffer* const buffer = gst_buffer_new_and_alloc(m_matrix->GetSize());
  if (!buffer) return;
  if (m_caps) SendCaps();
  GST_BUFFER_PTS(buffer) = CBrisqEventService::GetSystemTime_Gst();
  gst_buffer_fill(buffer, 0, m_matrix->GetData(), m_matrix->GetSize());
  SendBuffer(buffer);
}

void CMatrixHandler::SendCaps() {
  // The pipeline still shares those of the last picture.
  m_caps = gst::ref_gptr<GstCaps>::xfer(gst_caps_make_writable(m_caps.release()));
  gst_caps_set_simple(m_caps.get(), "width", G_TYPE_INT, m_matrix->GetWidth(), "height", G_TYPE_INT,
                      m_matrix->GetHeight(), nullptr);
  if (gst_caps_is_fixed(m_caps.get())) SendEvent(gst_event_new_caps(m_caps.get()));
}

}  // namespace plenvar::brisq_utility::v1_0
