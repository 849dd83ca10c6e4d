/*
 * Builds the record that a host needs to reach a running simulated camera, and turns the camera's
 * log and received writes into text for tests.
 */
#include "tests/support/hosted_camera.h"

#include <boost/make_shared.hpp>

namespace plenvar::test {

CHostedCamera::CHostedCamera(const std::string& device, const SCameraSetup& setup)
    : CSimulatedCamera(device, setup), m_log(boost::make_shared<boost::synchronized_value<std::string>>()) {
  // TLS outranks the scheme: with it the level is "3", and without it "2" for Digest alone and "1"
  // for anything else, BasicOrDigest included.
  const char* const plainLevel = setup.auth == camsim::Auth::Digest ? "2" : "1";
  record.address = Address();
  record.authentication = {setup.user.c_str(), setup.password.c_str(), setup.tls ? "3" : plainLevel,
                           std::to_string(Port()).c_str()};
  // Captures the shared log instead of `this`, so that a copy of the record can outlive the camera
  // and still log.
  record.log = [log = m_log](device_handler::LogLevel, const std::string& line) { (*log)->append(line + '\n'); };
}

device_handler::CAuthentication CHostedCamera::LoginWith(const char* password) const {
  const device_handler::CAuthentication& login = record.authentication;
  return {login.getUsername(), password, login.getSecure(), login.getPort()};
}

std::vector<std::string> CHostedCamera::WriteLines() const {
  std::vector<std::string> lines;
  for (const camsim::SRequest& request : Writes())
    lines.push_back(request.method + ' ' + request.target);
  return lines;
}

}  // namespace plenvar::test
