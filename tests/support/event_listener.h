#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <boost/thread/synchronized_value.hpp>

#include "platform/handlerapi/events.h"
#include "tools/dhctl/host/stream_tap.h"

namespace plenvar::test {

// An event as a test expects it: "ping", "end", "active", "inactive", or for a video event such as
// "motion 0/1 high gate [0 0 1 1]", with camera, index, state, and the name and region if any. Empty for any other.
std::string Describe(GstEvent* event);

// What an event stream delivers, as lines: events as `Describe` has them, and "picture BYTES" for a buffer.
class CEventLines {
 public:
  // From any thread. Pings are only counted.
  void Add(const std::string& line);

  // Waits for the next lines, and returns fewer only when they don't come.
  std::vector<std::string> Next(std::size_t count = 1);
  // Those that `Next` hasn't returned yet.
  std::vector<std::string> Unread() const { return m_seen->lines; }
  int Pings() const { return m_seen->pings; }

 private:
  struct SSeen {
    std::vector<std::string> lines;
    int pings = 0;
  };

  boost::synchronized_value<SSeen> m_seen;
};

// The host's end of an event stream, which it owns.
class CEventListener : public CEventLines {
 public:
  explicit CEventListener(device_handler::IStreamController* stream, bool start = true);

  void Start();
  device_handler::IStreamController& Stream() const { return m_tap.Stream(); }

 private:
  host::CStreamTap m_tap;
};

}  // namespace plenvar::test
