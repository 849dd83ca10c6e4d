#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/hosted_camera.h"
#include "tools/dhctl/host/calls.h"
#include "tools/dhctl/host/plugin.h"

namespace plenvar::test {

using namespace device_handler;

inline std::string PluginPath() { return BuildPath("lib/CorvelBasicX.dh"); }

// The built plug-in and its handler, reached as a recorder reaches them: through dlopen and the host interface alone.
//
//   CHostedCamera camera("dome");
//   CLoadedPlugin plugin;
//   const auto controller = plugin.Open(camera);
class CLoadedPlugin {
 public:
  explicit CLoadedPlugin(const std::string& dataDirectory = SourcePath("data"))
      : m_plugin(PluginPath()), m_handler(m_plugin.CreateHandler(dataDirectory, m_runner)) {}

  CBaseHandler& Handler() const { return *m_handler; }

  // A device controller. Unless the camera's record names a family, it is of the handler's first.
  std::unique_ptr<IDeviceController> Open(const CHostedCamera& camera) const {
    host::SDevice device = camera.record;
    if (device.family.str().empty()) device.family = m_handler->getSupportedFamilies().at(0);
    auto controller = host::OpenDevice(*m_handler, device);
    if (!controller) throw std::runtime_error("the handler refused the device");
    return controller;
  }

 private:
  const host::CPlugin m_plugin;
  host::CWorkRunner m_runner;
  const std::unique_ptr<CBaseHandler> m_handler;
};

}  // namespace plenvar::test
