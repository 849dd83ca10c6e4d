#pragma once

#include <map>
#include <memory>
#include <string>

#include "tools/dhctl/host/calls.h"
#include "tools/dhctl/host/plugin.h"
#include "tools/dhctl/options.h"

namespace plenvar::dhctl {

using namespace device_handler;

// The loaded plug-in and the one device that the commands work on. For the main thread.
class CSession {
 public:
  // Throws, naming the file, when the plug-in, its model list or the database can't be used.
  explicit CSession(const SOptions& options);

  CBaseHandler& Handler() const { return *m_handler; }
  const host::SDevice& Device() const { return m_device; }
  // Made when it is first needed.
  IDeviceController& Controller();
  // Likewise, one for each input. It is kept, since only it knows which pattern is being recorded.
  CBasePtzController& Ptz(int input);

 private:
  const host::CPlugin m_plugin;
  host::CWorkRunner m_workRunner;
  const std::unique_ptr<CBaseHandler> m_handler;
  const host::SDevice m_device;
  std::unique_ptr<IDeviceController> m_controller;
  std::map<int, std::unique_ptr<CBasePtzController>> m_ptzControllers;
};

// Writes one line to standard output and flushes it. From any thread.
void Print(const std::string& line);

// A command fails by throwing a CError.
void Check(const CError& result);

// Runs an asynchronous operation to its end, like host::Await, and throws its failure.
template <typename Start>
void Perform(Start start) {
  Check(host::Await(start));
}

}  // namespace plenvar::dhctl
