#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gst/gst.h>

#include "platform/handlerapi/stream_controller.h"

namespace plenvar::host {

// What the host does with all that comes out of a stream. Each function is optional, borrows its argument, and is
// called on whichever thread produces it, so it must not destroy the tap.
struct SStreamListener {
  std::function<void(GstBuffer*)> onBuffer = {};
  std::function<void(GstEvent*)> onEvent = {};  // caps, the handler's own events, end-of-stream
  std::function<void(GstMessage*)> onMessage = {};
};

// The host's end of a stream: it owns the stream controller, and puts a sink behind its pad. Once it is destroyed the
// stream has stopped, and the listener isn't called again.
class CStreamTap {
 public:
  // `caps` are the formats that the sink takes. Throws std::runtime_error when the pad can't be linked.
  CStreamTap(std::unique_ptr<device_handler::IStreamController> stream, SStreamListener listener,
             const char* caps = nullptr);
  ~CStreamTap();

  device_handler::CError Start() { return m_stream->requestState(device_handler::StreamState_Playing); }
  device_handler::IStreamController& Stream() const { return *m_stream; }

 private:
  struct SShared;

  const std::shared_ptr<SShared> m_shared;
  const std::unique_ptr<device_handler::IStreamController> m_stream;
};

// An error from the bus as one line. GStreamer quotes URLs, so their credentials are taken out.
std::string DescribeError(GstMessage* message);

}  // namespace plenvar::host
