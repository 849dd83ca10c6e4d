// bench_requests basic|digest: property reads and PTZ moves, through the plug-in and through bare libcurl in turn.

#include <iterator>
#include <thread>

#include "bench/bare_transfer.h"
#include "bench/rig.h"

namespace plenvar::bench {
namespace {

constexpr int kRounds = 15;
constexpr int kRequestsPerTurn = 60;
constexpr std::size_t kBatchSize = 100;

// Lets the camera finish with the last connection, which would otherwise slow the next request.
constexpr auto kPause = 1ms;

// What the plug-in sends for the state of the dome's first dry contact, which it never caches, and for a move.
constexpr char kStatePath[] = "/IO/inputs/4/status";
constexpr char kMovePath[] = "/ISAPI/PTZCtrl/channels/6/continuous";
constexpr char kMoveDocument[] = "<?xml version=\"1.0\"?>\n<PTZData><pan>40</pan><tilt>-20</tilt></PTZData>\n";
constexpr int kPan = 40;
constexpr int kTilt = -20;

void TakeTurn(const std::string& figure, const std::function<double()>& time) {
  for (int request = 0; request < kRequestsPerTurn; ++request) {
    std::this_thread::sleep_for(kPause);
    Report(figure, time());
  }
}

// libcurl is initialised outside the timing, and for this turn only: left so, it would spare the plug-in that work.
void TakeBareTurn(const std::string& figure, const std::string& url, Login login, const std::string& document,
                  const char* expected) {
  curl_global_init(CURL_GLOBAL_ALL);
  TakeTurn(figure, [&] {
    std::string reply;
    const auto start = Clock::now();
    const bool good = Transfer(url, login, document, [&](std::string_view bytes) { reply += bytes; });
    const auto end = Clock::now();
    Require(good && reply.find(expected) != std::string::npos, "a bare request failed");
    return Seconds(end - start);
  });
  curl_global_cleanup();
}

// From the host's call to its callback.
double TimeOperation(const std::function<void(const CCallback&)>& operation) {
  Clock::time_point start;
  Clock::time_point end;
  Check(host::Await([&](const CCallback& done) {
    const CCallback stamp([&end, done](const CError& result) {
      end = Clock::now();
      Call(done, result);
    });
    start = Clock::now();
    operation(stamp);
  }));
  return Seconds(end - start);
}

// The time for each property.
double TimeRead(IDeviceController& controller, const CVector<CProperty>& properties) {
  CVector<CPropertyResponse> responses;
  const double time = TimeOperation(
      [&](const CCallback& done) { controller.getProperties(PropReq_ValueAndRange, properties, responses, done); });
  Require(responses.size() == properties.size(), "a property wasn't answered");
  for (const CPropertyResponse& response : responses) {
    Check(response.getError());
  }
  return time / static_cast<double>(properties.size());
}

// What a settings page asks for: texts, numeric ranges and lists.
CVector<CProperty> CachedBatch() {
  constexpr const char* kNames[] = {"CameraName",   "VpaBrightness", "VpaContrast",      "VpaSaturation",
                                    "VpaSharpness", "VpaProperties", "CameraProperties", "VideoResourceCount"};
  CVector<CProperty> batch;
  while (batch.size() < kBatchSize) {
    batch.push_back(CProperty(kNames[batch.size() % std::size(kNames)], {{"camera", "0"}}));
  }
  return batch;
}

void Measure(const Words& arguments) {
  const std::string& method = arguments.at(0);
  const Login login = method == "basic" ? Login::Basic : Login::Digest;
  const CCameras cameras(1, login);
  const CRecorder recorder;
  const auto controller = recorder.Open(cameras.Device(0));
  COptional<CError> error;
  const std::unique_ptr<CBasePtzController> ptz(controller->createPtzController(0, error));
  Require(ptz != nullptr, "the dome has no PTZ controller");

  const CVector<CProperty> state{CProperty("DryContactInputState", {{"input", "0"}})};
  const CVector<CProperty> batch = CachedBatch();
  TimeRead(*controller, batch);  // fills the cache

  for (int round = 0; round < kRounds; ++round) {
    TakeTurn("read-" + method + ".plugin", [&] { return TimeRead(*controller, state); });
    TakeBareTurn("read-" + method + ".reference", cameras.HttpUrl(0, kStatePath), login, "", "<ioState>");
    TakeTurn("move-" + method + ".plugin",
             [&] { return TimeOperation([&](const CCallback& done) { ptz->moveAt(kPan, kTilt, 0, done); }); });
    TakeBareTurn("move-" + method + ".reference", cameras.HttpUrl(0, kMovePath), login, kMoveDocument,
                 "<statusCode>1<");
    TakeTurn("cached-" + method + ".plugin", [&] { return TimeRead(*controller, batch); });
  }
}

}  // namespace
}  // namespace plenvar::bench

int main(int argc, char** argv) {
  using namespace plenvar::bench;
  return RunProgram(argc, argv, kMeasurementLimit, Measure);
}
