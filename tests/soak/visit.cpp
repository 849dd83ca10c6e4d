/*
 * Keeps the calls and streams of one host during a round. Call starts an operation and records it,
 * and its callback marks it as completed. Adopt turns the result of a completed call into a stream
 * with a tap that counts what arrives. Cancelling, restarting and deleting pick their object by
 * age, where 0 is the newest. Each action that may block is first announced to the station, so
 * that the watchdog can name it.
 */
#include "tests/soak/visit.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/handlerapi/events.h"
#include "tests/support/waiting.h"

namespace plenvar::soak {
namespace {

constexpr char kMotion[] = "Motion_Event";
constexpr std::chrono::milliseconds kPollPeriod{2};

// Other host events, and those that ReadHostEvent doesn't recognise, don't count.
bool IsAlarm(GstEvent* event) {
  const auto told = ReadHostEvent(event);
  return told && (told->kind == SHostEvent::DryContact || told->kind == SHostEvent::Motion);
}

}  // namespace

void CVisit::SStream::OnMessage(GstMessage* message, STally& tally) {
  const GstMessageType type = GST_MESSAGE_TYPE(message);
  if (type != GST_MESSAGE_ERROR && type != GST_MESSAGE_EOS) return;
  // Held from the check to the assignment, so the first reason stays and a stream counts as broken
  // once, however many messages follow.
  auto reason = end.synchronize();
  if (!reason->empty()) return;
  *reason = type == GST_MESSAGE_EOS ? "end-of-stream" : host::DescribeError(message);
  ++tally.brokenStreams;
}

void CVisit::Call(const std::string& name, const Start& start) {
  m_station.BeginStep("calling " + name);
  // Added at the front, which makes it age 0 and every earlier call one older.
  SCall& call = m_calls.emplace_front(SCall{name});
  const std::string origin = m_station.Activity().round + ": " + name;
  call.operation =
      start(call.results, [origin, completed = call.completed, &tally = m_station.Tally()](const CError& result) {
        // Counted before the flag is set, so whoever sees the call completed finds it in the tally
        // too.
        ++(!result ? tally.succeeded : result.getCode() == kCanceled ? tally.cancelled : tally.failed);
        if (completed->exchange(true)) Fail(origin + " completed twice");
      });
}

void CVisit::Cancel(size_t age) {
  // A round may have made fewer calls than the age drawn.
  if (age >= m_calls.size()) return;
  const SCall& call = *std::next(m_calls.begin(), static_cast<std::ptrdiff_t>(age));
  m_station.BeginStep("cancelling " + call.name);
  call.operation.cancel();
}

void CVisit::CancelAll() {
  // Includes calls that have already completed, so cancelling after the callback is exercised as
  // well.
  for (size_t age = 0; age < m_calls.size(); ++age) {
    Cancel(age);
  }
}

void CVisit::AwaitCalls() {
  for (const SCall& call : m_calls) {
    m_station.BeginStep("waiting for the callback of " + call.name);
    // Has no limit of its own. The watchdog ends the run when a step takes too long.
    while (!*call.completed) {
      std::this_thread::sleep_for(kPollPeriod);
    }
  }
}

// Returns null while the call is under way, as its results may still be written, and when there is
// no stream to take or it was taken before.
CVisit::SStream* CVisit::Adopt(SCall& call) {
  if (!*call.completed) return nullptr;
  // Swapping in null hands over ownership once, so the callers can go through all calls again and
  // again.
  IEventStreamController* const multiEvent = std::exchange(call.results.multiEventStream, nullptr);
  std::unique_ptr<IStreamController> controller(multiEvent ? multiEvent : std::exchange(call.results.stream, nullptr));
  if (!controller) return nullptr;

  m_station.BeginStep("taking the stream of " + call.name);
  STally& tally = m_station.Tally();
  ++tally.streams;
  SStream& stream = m_streams.emplace_front();
  stream.name = call.name;
  // A plain pointer beside the owning one that moves into the tap. It is null for streams of other
  // kinds, and valid as long as the tap keeps the controller.
  stream.multiEvent = multiEvent;
  // The listeners refer to this very entry, so it must stay in place while its tap exists.
  const auto count = [&stream](std::atomic<int>& counter) {
    ++counter;
    stream.flowing = true;
  };
  stream.tap = std::make_unique<host::CStreamTap>(
      std::move(controller),
      host::SStreamListener{.onBuffer = [count, &tally](GstBuffer*) { count(tally.frames); },
                            .onEvent =
                                [count, &tally](GstEvent* event) {
                                  if (IsAlarm(event)) count(tally.alarms);
                                },
                            .onMessage = [&stream, &tally](GstMessage* message) { stream.OnMessage(message, tally); }});
  // Registered before the stream is returned, and so before StartStreams starts it.
  if (multiEvent) multiEvent->addType(kMotion);
  return &stream;
}

void CVisit::StartStreams() {
  for (SCall& call : m_calls) {
    // Starts just the newly taken streams, as Adopt returns null for the others.
    if (const SStream* const stream = Adopt(call)) stream->tap->Start();
  }
}

void CVisit::RestartStream(size_t age) {
  if (age >= m_streams.size()) return;
  const SStream& stream = *std::next(m_streams.begin(), static_cast<std::ptrdiff_t>(age));
  m_station.BeginStep("restarting the stream of " + stream.name);
  stream.tap->Stream().requestState(StreamState_Stopped);
  stream.tap->Start();
}

void CVisit::DeleteStream(size_t age) {
  if (age >= m_streams.size()) return;
  const auto stream = std::next(m_streams.begin(), static_cast<std::ptrdiff_t>(age));
  m_station.BeginStep("deleting the stream of " + stream->name);
  if (stream->multiEvent) stream->multiEvent->removeType(kMotion);  // the host's duty
  m_streams.erase(stream);
}

void CVisit::DeleteStreams() {
  // Takes streams that were never started as well, so that they are deleted with the rest.
  for (SCall& call : m_calls) {
    Adopt(call);
  }
  while (!m_streams.empty()) {
    DeleteStream(0);
  }
}

void CVisit::RequireDelivery(const std::string& name) const {
  m_station.BeginStep("waiting for " + name);
  const std::string failure = m_station.Activity().round + ": " + name + " delivers nothing: ";
  const auto stream = std::find_if(m_streams.begin(), m_streams.end(), [&](auto& each) { return each.name == name; });
  if (stream == m_streams.end()) Fail(failure + "there is no stream");
  // Stops waiting early when the stream has ended. The outcome is ignored because the next line
  // looks at the stream itself, and its end, if any, completes the message.
  std::ignore = test::Eventually([&] { return stream->flowing || !stream->end->empty(); });
  if (!stream->flowing) Fail(failure + stream->end.get());
}

}  // namespace plenvar::soak
