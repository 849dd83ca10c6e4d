#include "framework/services/events/event_handler.h"

#include <boost/make_shared.hpp>
#include <gst/gst.h>

#include "framework/services/events/event_service.h"

namespace plenvar::brisq_utility::inline v1_0 {

boost::shared_ptr<CBrisqEventHandler> CBrisqEventHandler::Create(int camera, BrisqEventType type, int index) {
  return boost::make_shared<CBrisqEventHandler>(camera, type, index);
}

CBrisqEventHandler::CBrisqEventHandler(int camera, BrisqEventType type, int index)
    : m_pingSender([this] { _sendPing(); }), m_eosSender([this] { _sendEOS(); }), m_id(camera, type, index) {}

bool CBrisqEventHandler::ParseEvent(const std::string& /*text*/) { return false; }

void CBrisqEventHandler::OnState() {}

void CBrisqEventHandler::SendBuffer(GstBuffer* buffer) {
  if (m_outlet.bufferSink) {
    m_outlet.bufferSink(buffer);
  } else {
    gst_buffer_unref(buffer);
  }
}

void CBrisqEventHandler::SendEvent(GstEvent* event) {
  if (m_outlet.eventSink) {
    m_outlet.eventSink(event);
  } else {
    gst_event_unref(event);
  }
}

void CBrisqEventHandler::SendEvent(const boost::shared_ptr<CEventBase>& event) {
  if (m_streamEnded) {
    if (m_missedEvents.size() == kMaxMissedEvents) m_missedEvents.pop_front();
    m_missedEvents.push_back(event);
  }
  SendEvent(event->refEvent());
}

void CBrisqEventHandler::SendPing() {
  if (m_pingSender) m_pingSender();
}

void CBrisqEventHandler::SendEOS() {
  if (m_eosSender) m_eosSender();
}

bool CBrisqEventHandler::operator==(const CBrisqEventHandler& other) const { return m_id == other.m_id; }

void CBrisqEventHandler::TakeOverFrom(const CBrisqEventHandler& predecessor) {
  for (const auto& event : predecessor.m_missedEvents) {
    SendEvent(event);
  }
}

bool CBrisqEventHandler::Matches(const CBrisqEventHandler& other) const {
  return *this == other && (!m_owner || !other.m_owner || m_owner == other.m_owner);
}

bool CBrisqEventHandler::GivesWayTo(const CBrisqEventHandler& newcomer) const {
  return Matches(newcomer) || (*this == newcomer && m_outlet.isGone && m_outlet.isGone());
}

void CBrisqEventHandler::DropPingAndEosSenders() {
  m_pingSender.clear();
  m_eosSender.clear();
}

void CBrisqEventHandler::_sendPing() {
  // Not as a host event object: a ping is not worth keeping for a renewed stream.
  SendEvent(CPingEvent::Create(CBrisqEventService::GetSystemTime_Gst())->refEvent());
}

void CBrisqEventHandler::_sendEOS() {
  m_streamEnded = true;
  SendEvent(gst_event_new_eos());
}

}  // namespace plenvar::brisq_utility::v1_0
