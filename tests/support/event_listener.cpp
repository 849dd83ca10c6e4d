/*
 * Turns what an event stream delivers into short lines of text that a test can compare. The tap's
 * callbacks describe each buffer or event and pass the text to Add, which fills a queue under the
 * lock of m_seen. Next takes lines off the front of that queue for the test.
 */
#include "tests/support/event_listener.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "platform/handlerapi/printf.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using namespace device_handler;

std::string DescribeVideoEvent(const char* kind, const SHostEvent& event) {
  const char* const state = event.state == MotionDetectState_High  ? "high"
                            : event.state == MotionDetectState_Low ? "low"
                                                                   : "unknown";
  std::string text = Printf("%s %u/%u %s", kind, event.camera, event.index, state);
  if (!event.name.empty()) text += ' ' + event.name;
  if (const auto& box = event.region) text += Printf(" [%g %g %g %g]", box->left, box->top, box->right, box->bottom);
  return text;
}

std::string Describe(GstBuffer* buffer) {
  // Sized to the whole buffer first, because the extraction copies no more than the room it is
  // given.
  std::string bytes(gst_buffer_get_size(buffer), '\0');
  gst_buffer_extract(buffer, 0, bytes.data(), bytes.size());
  return "picture " + bytes;
}

}  // namespace

std::string Describe(GstEvent* event) {
  if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) return "end";
  const auto content = ReadHostEvent(event);
  // Add drops an empty line, so an event without host content leaves no trace in the queue.
  if (!content) return "";
  switch (content->kind) {
    case SHostEvent::Ping:
      return "ping";
    case SHostEvent::DryContact:
      return content->state == DryContactState_Active ? "active" : "inactive";
    case SHostEvent::Motion:
      return DescribeVideoEvent("motion", *content);
    case SHostEvent::Face:
      return DescribeVideoEvent("face", *content);
    case SHostEvent::Blur:
      return DescribeVideoEvent("blur", *content);
  }
  return "unknown kind";
}

void CEventLines::Add(const std::string& line) {
  if (line == "ping") {
    ++m_seen->pings;
  } else if (!line.empty()) {
    m_seen->lines.push_back(line);
  }
}

std::vector<std::string> CEventLines::Next(std::size_t count) {
  // The outcome can be ignored because the code below takes what is there: with a count of 3 and
  // two lines queued, it returns and removes those two.
  std::ignore = Eventually([&] { return m_seen->lines.size() >= count; });
  auto seen = m_seen.synchronize();
  const auto end = seen->lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, seen->lines.size()));
  std::vector<std::string> next(seen->lines.begin(), end);
  seen->lines.erase(seen->lines.begin(), end);
  return next;
}

// The callbacks write to the base class, which is built before m_tap and destroyed after it, so
// the queue exists for as long as the tap does.
CEventListener::CEventListener(IStreamController* stream, bool start)
    : m_tap(std::unique_ptr<IStreamController>(stream), {.onBuffer = [this](GstBuffer* item) { Add(Describe(item)); },
                                                         .onEvent = [this](GstEvent* item) { Add(Describe(item)); }}) {
  if (start) Start();
}

void CEventListener::Start() {
  // Start gives a value that tests true on failure.
  if (m_tap.Start()) throw std::runtime_error("the event stream didn't start");
}

}  // namespace plenvar::test
