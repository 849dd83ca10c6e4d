// bench_events alarms plugin|reference: how long alarms take from many busy cameras, and how many are lost.
// bench_events idle COUNT: what each of so many cameras costs while it only has an event stream open.

#include "platform/handlerapi/events.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>

#include "bench/bare_transfer.h"
#include "bench/rig.h"
#include "tools/dhctl/host/stream_tap.h"

namespace plenvar::bench {
namespace {

constexpr int kBusyCameras = 64;
constexpr int kAlarmsPerCamera = 40;
constexpr int kReportedPercentile = 99;
constexpr auto kSettlingTime = 1s;

// When the alarms of one camera arrived. Safe on any thread.
class CArrivals {
 public:
  // A contact is switched on first, and then off and on in turn. An alarm with the other state doesn't count.
  void Note(bool active) {
    const auto now = Clock::now();
    const std::lock_guard lock(m_mutex);
    if (active == (m_times.size() % 2 == 0)) m_times.push_back(now);
  }

  std::vector<Clock::time_point> Times() const {
    const std::lock_guard lock(m_mutex);
    return m_times;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Clock::time_point> m_times;
};

// A camera that is brought up, with a running stream for its first dry contact.
class CWatchedCamera {
 public:
  CWatchedCamera(const CRecorder& recorder, const host::SDevice& device, CArrivals& arrivals)
      : m_controller(recorder.Open(device)) {
    const auto onEvent = [&arrivals](GstEvent* event) {
      const auto alarm = ReadHostEvent(event);
      if (alarm && alarm->kind == SHostEvent::DryContact) arrivals.Note(alarm->state == DryContactState_Active);
    };
    IStreamController* stream = nullptr;
    Check(host::Await([&](const CCallback& done) { m_controller->createEventStream(stream, 0, done); }));
    m_tap.emplace(std::unique_ptr<IStreamController>(stream), host::SStreamListener{.onEvent = onEvent});
    Check(m_tap->Start());
  }

 private:
  const std::unique_ptr<IDeviceController> m_controller;
  boost::optional<host::CStreamTap> m_tap;
};

// Until the camera goes. It looks for the state's word, and parses nothing.
void ReadBare(const std::string& url, CArrivals& arrivals) {
  constexpr std::string_view kEnd = "</EventNotificationAlert>";
  std::string text;
  Transfer(url, Login::Digest, "", [&](std::string_view bytes) {
    text += bytes;
    for (std::size_t end = 0; (end = text.find(kEnd)) != std::string::npos; text.erase(0, end + kEnd.size())) {
      arrivals.Note(text.find(">active<") < end);
    }
  });
}

// Has the cameras raise alarms, and gives the delays of those that arrive.
std::vector<double> Delays(CCameras& cameras, const std::deque<CArrivals>& arrivals, int alarmsPerCamera) {
  const auto written = cameras.RaiseAlarms(alarmsPerCamera);
  std::vector<double> delays;
  // What is still missing when the wait ends is lost.
  std::ignore = Eventually([&] {
    delays.clear();
    for (std::size_t camera = 0; camera < written.size(); ++camera) {
      const auto arrived = arrivals[camera].Times();
      for (std::size_t alarm = 0; alarm < arrived.size(); ++alarm) {
        delays.push_back(Seconds(arrived[alarm] - written[camera].at(alarm)));
      }
    }
    return delays.size() == written.size() * alarmsPerCamera;
  });
  return delays;
}

void MeasureAlarms(const std::string& side) {
  std::deque<CArrivals> arrivals(kBusyCameras);
  // A thread for each stream is the quickest that a reader can be. They end with the cameras, so they come first.
  std::vector<std::jthread> readers;
  CCameras cameras(kBusyCameras);
  const auto recorder = side == "plugin" ? std::make_unique<CRecorder>() : nullptr;
  std::deque<CWatchedCamera> watched;
  for (int camera = 0; camera < kBusyCameras; ++camera) {
    if (recorder) {
      watched.emplace_back(*recorder, cameras.Device(camera), arrivals[camera]);
    } else {
      readers.emplace_back(ReadBare, cameras.HttpUrl(camera, "/Event/notification/alertStream"),
                           std::ref(arrivals[camera]));
    }
  }

  const std::vector<double> delays = Delays(cameras, arrivals, kAlarmsPerCamera);
  constexpr double kSent = kBusyCameras * kAlarmsPerCamera;
  Require(!delays.empty(), "no alarm arrived");
  Report("alarm-delay." + side, Percentile(delays, kReportedPercentile));
  Report("alarms-lost." + side, kSent - static_cast<double>(delays.size()));
  Report("alarms-sent." + side, kSent);
}

// One further camera comes first and bears what the process pays only once. Shared out, that would make few cameras
// look dear, and many cheap.
void MeasureIdle(int count) {
  std::deque<CArrivals> arrivals(count + 1);
  CCameras cameras(count + 1);
  const CRecorder recorder;
  std::deque<CWatchedCamera> watched;
  const auto watchUpTo = [&](int last) {
    for (int camera = static_cast<int>(watched.size()); camera <= last; ++camera) {
      watched.emplace_back(recorder, cameras.Device(camera), arrivals[camera]);
    }
    std::this_thread::sleep_for(kSettlingTime);
  };

  watchUpTo(0);
  const double memoryBefore = ResidentBytes();
  watchUpTo(count);
  Report("idle-processor." + std::to_string(count), ProcessorShare() / (count + 1));
  Report("idle-memory." + std::to_string(count), (ResidentBytes() - memoryBefore) / count);
  Require(Delays(cameras, arrivals, 1).size() == watched.size(), "an idle camera's stream was dead");
}

void Measure(const Words& arguments) {
  curl_global_init(CURL_GLOBAL_ALL);
  if (arguments.at(0) == "alarms") {
    MeasureAlarms(arguments.at(1));
  } else {
    MeasureIdle(std::stoi(arguments.at(1)));
  }
}

}  // namespace
}  // namespace plenvar::bench

int main(int argc, char** argv) {
  using namespace plenvar::bench;
  return RunProgram(argc, argv, kMeasurementLimit, Measure);
}
