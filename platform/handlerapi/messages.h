#pragma once

// What a handler tells the host over a pipeline's bus.

#include <cstdint>

#include <boost/noncopyable.hpp>

#include "platform/handlerapi/gst_types.h"

namespace plenvar::device_handler::inline v1_0 {

class CMessageBase : private boost::noncopyable {
 public:
  virtual ~CMessageBase();

  // The message to post, with a reference for the caller.
  GstMessage* refMessage() const;

 protected:
  // Takes the reference over.
  explicit CMessageBase(GstMessage* message) : m_message(message) {}

 private:
  GstMessage* const m_message;
};

// The stream's settings have changed, or its camera is gone: the host should drop it and ask for a new one.
class CNoLongerValidMessage : public CMessageBase {
 public:
  // `time` is in nanoseconds since the epoch.
  CNoLongerValidMessage(GstObject* source, std::uint64_t time);

  // Whether a message from the bus is one of these.
  static bool Matches(GstMessage* message);
};

}  // namespace plenvar::device_handler::v1_0
