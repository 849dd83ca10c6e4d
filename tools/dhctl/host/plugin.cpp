#include "tools/dhctl/host/plugin.h"

#include <filesystem>
#include <stdexcept>

#include <dlfcn.h>

#include "tools/dhctl/host/contexts.h"

namespace plenvar::host {

// An absolute path, since dlopen would search the library path for a bare name.
CPlugin::CPlugin(const std::string& path)
    : m_path(std::filesystem::absolute(path)), m_library(dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
  if (!m_library) throw std::runtime_error("cannot load " + path + " (" + dlerror() + ')');
}

void* CPlugin::FindSymbol(const char* name) const { return dlsym(m_library.get(), name); }

std::unique_ptr<CBaseHandler> CPlugin::CreateHandler(const std::string& dataDirectory, CWorkRunner& runner) const {
  auto* const create = reinterpret_cast<CreateDeviceHandlerFunction*>(FindSymbol("CreateDeviceHandler"));
  if (!create) throw std::runtime_error(m_path + " is no device handler");

  IHandlerContext* const context = new CHandlerContext(dataDirectory, runner);
  // A handler that fails to be constructed has taken the context over all the same.
  std::unique_ptr<CBaseHandler> handler(create(context, kInterfaceMajorVersion, kInterfaceMinorVersion));
  if (!handler) {
    delete context;
    throw std::runtime_error(m_path + " is made for another version of the handler interface");
  }
  return handler;
}

}  // namespace plenvar::host
