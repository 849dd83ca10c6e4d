#pragma once

// What a handler tells the host through an event stream. Each object is sent as a custom GStreamer event, which travels
// downstream in order with the stream's buffers. Times are nanoseconds since the epoch.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "platform/handlerapi/event_states.h"
#include "platform/handlerapi/gst_types.h"

namespace plenvar::device_handler::inline v1_0 {

// An event as the host reads it. A field that its kind doesn't have keeps the value shown.
struct SHostEvent {
  enum Kind : int { Ping, DryContact, Motion, Face, Blur };

  Kind kind = Ping;
  uint64_t time = 0;
  int state = 0;  // of the kind's enumeration; a dry contact's is a DryContactState
  uint32_t camera = 0;
  uint32_t index = 0;
  std::string name{};
  boost::optional<Box> region{};
};

// Empty for any other GStreamer event.
boost::optional<SHostEvent> ReadHostEvent(GstEvent* event);

class CEventBase {
 public:
  explicit CEventBase(SHostEvent content) : m_content(std::move(content)) {}

  // The event to send. Each call makes one for the caller, so that no two pipelines share it.
  GstEvent* refEvent() const;

 private:
  SHostEvent m_content;
};

struct CPingEvent {
  static std::unique_ptr<CEventBase> Create(uint64_t time);
};

struct CDCStateEvent {
  static std::unique_ptr<CEventBase> Create(uint64_t time, DryContactState state);
};

// In these two a null region means none.
struct CMotionDetectEvent {
  static std::unique_ptr<CEventBase> Create(uint64_t time, uint32_t camera, uint32_t index, MotionDetectState state,
                                            const char* name, const Box* region);
};

struct CFaceDetectEvent {
  static std::unique_ptr<CEventBase> Create(uint64_t time, uint32_t camera, uint32_t index, FaceDetectState state,
                                            const char* name, const Box* region);
};

struct CBlurDetectEvent {
  static std::unique_ptr<CEventBase> Create(uint64_t time, uint32_t camera, uint32_t index, BlurDetectState state,
                                            const char* name);
};

}  // namespace plenvar::device_handler::v1_0
