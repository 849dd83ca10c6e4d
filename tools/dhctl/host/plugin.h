#pragma once

#include <memory>
#include <string>

#include "platform/handlerapi/base_handler.h"
#include "tools/dhctl/host/work_runner.h"

namespace plenvar::host {

using namespace device_handler;

// A loaded plug-in. It must outlive all that was created through it.
class CPlugin {
 public:
  // Throws std::runtime_error, naming the file, when it can't be loaded.
  explicit CPlugin(const std::string& path);

  // Null when neither the plug-in nor its libraries export the name.
  void* FindSymbol(const char* name) const;

  // Throws what the plug-in throws, or std::runtime_error when it has no handler for our interface.
  std::unique_ptr<CBaseHandler> CreateHandler(const std::string& dataDirectory, CWorkRunner& runner) const;

 private:
  const std::string m_path;
  const std::unique_ptr<void, int (*)(void*)> m_library;
};

}  // namespace plenvar::host
