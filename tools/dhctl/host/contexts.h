#pragma once

#include <string>
#include <utility>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "platform/handlerapi/contexts.h"
#include "tools/dhctl/host/config_database.h"
#include "tools/dhctl/host/work_runner.h"

namespace plenvar::host {

class CHandlerContext : public IHandlerContext {
 public:
  CHandlerContext(std::string dataDirectory, CWorkRunner& runner)
      : m_dataDirectory(std::move(dataDirectory)), m_runner(runner) {}

  CString getDataDirectory() const override { return m_dataDirectory; }
  void scheduleWork(const CFunction& work) override { m_runner.Post(work); }

 private:
  const std::string m_dataDirectory;
  CWorkRunner& m_runner;
};

// What the host knows of one device.
struct SDevice {
  std::string address;  // also its key in the database
  CAuthentication authentication = {};
  CFamilyId family = {};
  boost::shared_ptr<CConfigDatabase> database = CConfigDatabase::Open();
  // Called on any of the handler's threads, even after the controller is deleted: it must own what it uses.
  boost::function<void(LogLevel, const std::string&)> log = {};
};

class CDeviceContext : public IDeviceContext {
 public:
  explicit CDeviceContext(SDevice device) : m_device(std::move(device)) {}

  CAuthentication getAuthentication() const override { return m_device.authentication; }
  CFamilyId getFamilyId() const override { return m_device.family; }

  IConfigDbProxy* createDeviceDbProxy() override { return m_device.database->DeviceProxy(m_device.address).release(); }
  IConfigDbProxy* createInputDbProxy(InputClass inputClass, int input) override {
    return m_device.database->InputProxy(m_device.address, inputClass, input).release();
  }

 private:
  void writeLog(LogLevel level, const std::string& line) override {
    if (m_device.log) m_device.log(level, line);
  }

  const SDevice m_device;
};

}  // namespace plenvar::host
