#pragma once

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "tools/camsim/camera_simulator.h"

namespace plenvar::camsim {

// The commands with which a script drives the program's camera. It runs on the program's main thread.
class CConsole {
 public:
  // Clients take a second of silence for the end of an alarm.
  static constexpr std::chrono::milliseconds kRepeatInterval{300};

  explicit CConsole(CCameraSimulator& camera) : m_camera(camera) {}

  // One line for each command.
  static std::string Help();

  // Returns the line to print: "ok", or "error" and the reason.
  std::string Run(const std::string& line);

  // Announces each raised alarm again. To be called every kRepeatInterval.
  void RepeatAlarms();

 private:
  struct SCommand;
  static const std::vector<SCommand>& Commands();

  void SetAlarm(const std::string& kind, const std::string& input, bool active);

  CCameraSimulator& m_camera;
  std::set<std::string> m_raised;  // as alert documents
};

}  // namespace plenvar::camsim
