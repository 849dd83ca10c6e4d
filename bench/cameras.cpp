// bench_cameras COUNT basic|digest: the far end of CCameras.
//
// It reads a password, starts the domes, and writes the HTTP and the RTSP port that they all have. For each number that
// it reads after that, every camera raises so many alarms, and gets a line with the times at which it wrote them.

#include <array>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "bench/rig.h"
#include "tools/camsim/camera_simulator.h"

namespace plenvar::bench {
namespace {

using Cameras = std::deque<camsim::CCameraSimulator>;

constexpr Clock::duration kAlarmPeriod = 100ms;

void RaiseAlarms(Cameras& cameras, int count) {
  // Cameras don't keep step with each other, so some alarms come close together. The phases are the same in every run.
  std::minstd_rand random;
  std::uniform_int_distribution<Clock::rep> anyPhase(0, kAlarmPeriod.count() - 1);
  std::multimap<Clock::duration, std::size_t> byPhase;
  for (std::size_t camera = 0; camera < cameras.size(); ++camera) {
    Require(cameras[camera].WaitForListeners(), "nobody listens to a camera");
    byPhase.emplace(anyPhase(random), camera);
  }

  const int port = cameras.front().Documents().Ids("/IO/inputs").at(0);
  const std::array parts{camsim::Part(camsim::kXmlType, camsim::IoAlert(port, "active")),
                         camsim::Part(camsim::kXmlType, camsim::IoAlert(port, "inactive"))};
  std::vector<std::string> lines(cameras.size());
  const auto start = Clock::now();
  for (int alarm = 0; alarm < count; ++alarm) {
    for (const auto& [phase, camera] : byPhase) {
      std::this_thread::sleep_until(start + alarm * kAlarmPeriod + phase);
      const auto written = Clock::now();
      cameras[camera].SendAlertBytes(parts[alarm % parts.size()]);
      lines[camera] += ' ' + std::to_string(written.time_since_epoch().count());
    }
  }
  for (const std::string& line : lines) {
    std::cout << line << std::endl;
  }
}

void Serve(const Words& arguments) {
  const camsim::Auth auth = arguments.at(1) == "basic" ? camsim::Auth::Basic : camsim::Auth::Digest;
  camsim::SCameraOptions options{
      .folder = BuildPath("share/camsim/dome"), .http = {.auth = auth, .user = kUser, .record = false}, .media = true};
  std::getline(std::cin, options.http.password);

  // The first takes free ports and the others follow it, since the plug-in can be told of one RTSP port only.
  Cameras cameras;
  for (int camera = 0; camera < std::stoi(arguments.at(0)); ++camera) {
    options.http.address = AddressOf(camera);
    options.http.port = cameras.emplace_back(options).Port();
    options.rtspPort = cameras.back().Rtsp().Port();
  }
  std::cout << options.http.port << ' ' << options.rtspPort << std::endl;

  for (int count = 0; std::cin >> count;) {
    RaiseAlarms(cameras, count);
  }
}

}  // namespace
}  // namespace plenvar::bench

int main(int argc, char** argv) {
  using namespace plenvar::bench;
  return RunProgram(argc, argv, kMeasurementLimit, Serve);
}
