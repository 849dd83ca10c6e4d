// The command that listens to a device's alarms.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/handlerapi/events.h"
#include "platform/handlerapi/printf.h"
#include "tools/dhctl/commands.h"
#include "tools/dhctl/host/stream_tap.h"

namespace plenvar::dhctl {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

constexpr char kMotion[] = "Motion_Event";

const char* StateWord(bool active) { return active ? "active" : "inactive"; }

// 0 for what the device doesn't have at all.
int ReadCount(CSession& session, const char* name, const CVector<CParameter>& parameters = {}) {
  const CPropertyResponse response = host::ReadProperty(session.Controller(), name, parameters);
  if (response.getError().getCode() == kNotSupported) return 0;
  Check(response.getError());
  return GetValue<int>(response);
}

// One stream for each dry contact. Every break of the camera's connection ends them, and they are then renewed.
class CDryContacts {
 public:
  explicit CDryContacts(CSession& session) : m_session(session) {
    const int count = ReadCount(session, "DryContactInputCount");
    for (int input = 0; input < count; ++input) {
      m_taps.push_back(Open(input));
    }
  }

  void ListenUntil(Deadline deadline) {
    for (const auto& tap : m_taps) {
      Check(tap->Start());
    }
    while (std::chrono::steady_clock::now() < deadline) {
      for (const int input : WaitForEnded(deadline)) {
        // The new stream comes before the old one goes, so that it is handed the alarms since the end.
        m_taps[input] = Open(input);
        Check(m_taps[input]->Start());
      }
    }
  }

 private:
  std::unique_ptr<host::CStreamTap> Open(int input) {
    IStreamController* stream = nullptr;
    Perform([&](const CCallback& done) { m_session.Controller().createEventStream(stream, input, done); });
    return std::make_unique<host::CStreamTap>(
        std::unique_ptr<IStreamController>(stream),
        host::SStreamListener{.onEvent = [this, input](GstEvent* event) { OnEvent(input, event); }});
  }

  void OnEvent(int input, GstEvent* event) {
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) {
      const std::lock_guard lock(m_mutex);
      m_ended.insert(input);
      m_changed.notify_one();
    } else if (const auto alarm = ReadHostEvent(event); alarm && alarm->kind == SHostEvent::DryContact) {
      Print(Printf("dry-contact input=%d state=%s", input, StateWord(alarm->state == DryContactState_Active)));
    }
  }

  std::set<int> WaitForEnded(Deadline deadline) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, deadline, [&] { return !m_ended.empty(); });
    return std::exchange(m_ended, {});
  }

  CSession& m_session;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::set<int> m_ended;
  std::vector<std::unique_ptr<host::CStreamTap>> m_taps;  // by input; last, since their threads use the rest
};

// One stream for the motion on every camera. It never ends.
class CMotion {
 public:
  explicit CMotion(CSession& session) {
    Perform([&](const CCallback& done) { session.Controller().createMultiEventStream(m_stream, done); });
    m_tap = std::make_unique<host::CStreamTap>(std::unique_ptr<IStreamController>(m_stream),
                                               host::SStreamListener{.onEvent = OnEvent});
  }
  CMotion(const CMotion&) = delete;
  CMotion& operator=(const CMotion&) = delete;

  // Deleting the stream would leave them attached, and the camera's connection open.
  ~CMotion() {
    for (const int camera : m_cameras) {
      m_stream->removeVideoEventType(camera, kMotion);
    }
  }

  void Add(int camera) {
    Check(m_stream->addVideoEventType(camera, kMotion));
    m_cameras.push_back(camera);
  }

  void Start() { Check(m_tap->Start()); }

 private:
  static void OnEvent(GstEvent* event) {
    if (const auto alarm = ReadHostEvent(event); alarm && alarm->kind == SHostEvent::Motion) {
      Print(Printf("motion camera=%u state=%s", alarm->camera, StateWord(alarm->state == MotionDetectState_High)));
    }
  }

  IEventStreamController* m_stream = nullptr;  // the tap owns it
  std::unique_ptr<host::CStreamTap> m_tap;
  std::vector<int> m_cameras;
};

}  // namespace

void ListenToEvents(CSession& session, const Words& arguments) {
  const std::chrono::seconds duration = ToDuration(arguments[0]);

  CDryContacts dryContacts(session);
  CMotion motion(session);
  const int cameras = ReadCount(session, "CameraCount");
  for (int camera = 0; camera < cameras; ++camera) {
    if (ReadCount(session, "VideoEventCount", {{"camera", MakePropValue(camera)}, {"type", kMotion}}) > 0) {
      motion.Add(camera);
    }
  }

  // Alarms wait for their stream to start, so this is always the first line.
  Print("ready");
  motion.Start();
  dryContacts.ListenUntil(std::chrono::steady_clock::now() + duration);
}

}  // namespace plenvar::dhctl
