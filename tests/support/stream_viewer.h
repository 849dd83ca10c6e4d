#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/thread/synchronized_value.hpp>

#include "tools/dhctl/host/stream_tap.h"

namespace plenvar::test {

// A pipeline, for the caller to release, that decodes what a source in the words of gst_parse_launch gives.
GstElement* NewDecoder(const std::string& source, const std::string& mediaType);
// Runs it to its end, and describes each frame as "WIDTHxHEIGHT" or "RATE Hz".
std::vector<std::string> DecodeAll(GstElement* decoder);

// A host that starts a video or audio stream, and keeps what comes out of its pad and its bus.
class CStreamViewer {
 public:
  // Takes the controller over. Throws when it is null.
  explicit CStreamViewer(device_handler::IStreamController* stream);

  // Waits for some frames, and decodes them with nothing but their caps to go by. Describes the last of them,
  // or else says what went wrong.
  std::string Decoded() const;
  [[nodiscard]] bool WaitForFrames() const;
  // The caps of the latest frame.
  std::string Caps() const;

  // Waits for an error or end-of-stream on the bus.
  [[nodiscard]] bool WaitForEnd() const;
  size_t FrameCount() const { return m_seen->frames.size(); }
  int Invalidations() const { return m_seen->invalidations; }
  int TimeEvents() const { return m_seen->timeEvents; }

 private:
  struct SSeen {
    std::shared_ptr<GstCaps> caps;
    std::vector<std::shared_ptr<GstSample>> frames;
    int timeEvents = 0;
    int invalidations = 0;
    std::string end;  // the first reason
  };

  void OnBuffer(GstBuffer* buffer);
  void OnEvent(GstEvent* event);
  void OnMessage(GstMessage* message);

  boost::synchronized_value<SSeen> m_seen;
  host::CStreamTap m_tap;
};

}  // namespace plenvar::test
