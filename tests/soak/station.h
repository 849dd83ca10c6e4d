#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include <boost/thread/synchronized_value.hpp>

#include "tests/soak/camera_process.h"
#include "tools/dhctl/host/calls.h"
#include "tools/dhctl/host/plugin.h"

namespace plenvar::soak {

using namespace device_handler;
using Clock = std::chrono::steady_clock;

// What all rounds together have seen, to show that they did reach the paths that they are meant to.
struct STally {
  std::atomic<int> succeeded = 0;
  std::atomic<int> failed = 0;
  std::atomic<int> cancelled = 0;
  std::atomic<int> streams = 0;
  std::atomic<int> brokenStreams = 0;
  std::atomic<int> frames = 0;
  std::atomic<int> alarms = 0;
};

// A handler, and its controller for one camera. Either may be deleted first.
struct SSession {
  std::unique_ptr<CBaseHandler> handler;
  std::unique_ptr<IDeviceController> controller;
};

// One camera, and what the host keeps for it from round to round. One thread at a time plays its rounds, and the
// watchdog asks from another how it is getting on.
class CStation {
 public:
  struct SActivity {
    std::string round;
    std::string step;  // empty between rounds
    Clock::time_point since;
  };

  // The number chooses the kind of device and of login, and the address. All cameras must have the same RTSP port.
  CStation(int number, const std::string& rtspPort, const host::CPlugin& plugin, STally& tally);

  SSession Open();
  // A session that lasts for the whole run, so that what piles up inside a controller shows too.
  SSession& Resident();
  // Whether every camera object but the resident one has let go of its device context.
  bool OnlyResidentRemains() const;

  CCameraProcess& Camera() { return m_camera; }
  const host::SDevice& Device() const { return m_device; }
  STally& Tally() const { return m_tally; }

  void BeginRound(const std::string& name) { m_activity->round = name + " at " + m_device.address; }
  void BeginStep(const std::string& step);
  SActivity Activity() const { return m_activity.get(); }

 private:
  const host::CPlugin& m_plugin;
  STally& m_tally;
  host::SDevice m_device;
  CCameraProcess m_camera;
  const std::shared_ptr<int> m_contextToken = std::make_shared<int>();  // each device context holds a copy
  boost::synchronized_value<SActivity> m_activity;
  host::CWorkRunner m_runner;
  SSession m_resident;
};

// Ends the run at once, from any thread, and leaves the process as it is for a debugger.
[[noreturn]] void Fail(const std::string& reason);

}  // namespace plenvar::soak
