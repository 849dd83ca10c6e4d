#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "framework/services/events/event_types.h"
#include "platform/handlerapi/events.h"

namespace plenvar::brisq_utility::inline v1_0 {

using namespace device_handler;

// Where a handler's output goes. Each function may be empty. A sink takes over the reference that it is given.
struct SEventOutlet {
  boost::function<void(GstBuffer*)> bufferSink{};
  boost::function<void(GstEvent*)> eventSink{};
  boost::function<bool()> isGone{};
};

// Turns what a camera sends on a channel into the output of one event pipeline, for one camera, kind and index. The
// channel that it is attached to owns it, and from then on it runs on the event loop only. As it stands it parses
// nothing, and serves as the key for removing another.
class CBrisqEventHandler : private boost::noncopyable {
 public:
  // The camera object that asked for a handler. Two device controllers for one device share a channel, and must not
  // displace each other's handlers. Only ever compared; null stands for any.
  using Owner = const void*;

  // How many of the latest events wait for a stream that has ended to be renewed.
  static constexpr std::size_t kMaxMissedEvents = 256;

  static boost::shared_ptr<CBrisqEventHandler> Create(int camera, BrisqEventType type, int index);
  CBrisqEventHandler(int camera, BrisqEventType type, int index);

  // True when the text concerns this handler; `OnState` then reports what has changed.
  virtual bool ParseEvent(const std::string& text);
  virtual void OnState();
  virtual void SendBuffer(GstBuffer* buffer);
  virtual void SendEvent(GstEvent* event);
  virtual void SendEvent(const boost::shared_ptr<CEventBase>& event);
  virtual void SendPing();
  virtual void SendEOS();
  // By camera, type and index.
  virtual bool operator==(const CBrisqEventHandler& other) const;
  // Carries on for the handler that this one replaces, starting with the events that came too late for its stream.
  virtual void TakeOverFrom(const CBrisqEventHandler& predecessor);
  virtual ~CBrisqEventHandler() = default;

  const SEventStreamId& GetId() const { return m_id; }
  void SetOutlet(const SEventOutlet& outlet) { m_outlet = outlet; }
  void SetOwner(Owner owner) { m_owner = owner; }

  // Equal, and of the same owner.
  bool Matches(const CBrisqEventHandler& other) const;
  // Also true for another owner's equal whose pipeline is gone, since nobody may be left to remove that.
  bool GivesWayTo(const CBrisqEventHandler& newcomer) const;

 protected:
  bool HasMissedEvents() const { return !m_missedEvents.empty(); }
  // For the kinds that may share their pipeline with others, and so must neither ping it nor end it.
  void DropPingAndEosSenders();

 private:
  void _sendPing();
  void _sendEOS();

  SEventOutlet m_outlet;
  boost::function<void()> m_pingSender;
  boost::function<void()> m_eosSender;
  const SEventStreamId m_id;
  Owner m_owner = nullptr;

  // Nothing follows end-of-stream down a pipeline, and the channel may be back before the host has asked for a new one.
  bool m_streamEnded = false;
  std::deque<boost::shared_ptr<CEventBase>> m_missedEvents;
};

}  // namespace plenvar::brisq_utility::v1_0
