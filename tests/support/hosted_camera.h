#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/synchronized_value.hpp>

#include "tests/support/simulated_camera.h"
#include "tools/dhctl/host/contexts.h"

namespace plenvar::test {

// A simulated camera together with what a host knows of it. The host's security level follows from the setup: HTTPS
// with `tls`, Digest when the camera takes nothing else, and otherwise Basic.
class CHostedCamera : public CSimulatedCamera {
 public:
  explicit CHostedCamera(const std::string& device = "fixed", const SCameraSetup& setup = {});

  // The host's record, with the same user, level and port but another password.
  device_handler::CAuthentication LoginWith(const char* password) const;
  // The device's log so far, one line each.
  std::string DeviceLog() const { return m_log->get(); }
  // The writes so far, as "METHOD target".
  std::vector<std::string> WriteLines() const;

  // A test may change it before the code under test is given a copy.
  host::SDevice record;

 private:
  const boost::shared_ptr<boost::synchronized_value<std::string>> m_log;
};

}  // namespace plenvar::test
