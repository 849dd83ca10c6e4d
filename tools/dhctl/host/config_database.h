#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "platform/handlerapi/contexts.h"

struct sqlite3;

namespace plenvar::host {

using namespace device_handler;

// The configuration databases of all devices and their inputs, in one SQLite database. Safe on any thread; the contexts
// and proxies keep it alive.
class CConfigDatabase : public boost::enable_shared_from_this<CConfigDatabase> {
 public:
  // Ways in which a recorder's database fails, to try a handler against.
  enum class Fault { None, NoProxy, ReadsFail, WritesFail, KeysLocked };

  // In memory, unless a file is named. Throws std::runtime_error when that can't be opened.
  static boost::shared_ptr<CConfigDatabase> Open(const std::string& path = ":memory:");

  // Null for a negative input, and under Fault::NoProxy.
  std::unique_ptr<IConfigDbProxy> DeviceProxy(const std::string& device);
  std::unique_ptr<IConfigDbProxy> InputProxy(const std::string& device, InputClass inputClass, int input);

  void SetFault(Fault fault) { m_fault = fault; }

 private:
  class CProxy;

  explicit CConfigDatabase(const std::string& path);

  std::unique_ptr<IConfigDbProxy> Proxy(const std::string& device, const std::string& section);

  std::mutex m_mutex;  // held for each statement
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
  std::atomic<Fault> m_fault = Fault::None;
};

}  // namespace plenvar::host
