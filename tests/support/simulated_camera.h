#pragma once

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tools/camsim/camera_simulator.h"

namespace plenvar::test {

inline constexpr char kCameraUser[] = "operator";
// Holds what URLs give a meaning to, so that every test shows whether credentials are escaped.
inline constexpr char kCameraPassword[] = "a@b:c/d#e%20";

struct SCameraSetup {
  camsim::Auth auth = camsim::Auth::BasicOrDigest;
  bool tls = false;
  bool trusted = true;  // with TLS: BRISQ_TLS_CA_FILE names its certificate while the camera lives
  bool media = false;   // RTSP and multipart streams; PV_RTSP_PORT names its RTSP port while the camera lives
  std::string address = "127.0.0.1";
  std::string user = kCameraUser;
  std::string password = kCameraPassword;
};

// A running "fixed", "dome", "fisheye" or "encoder" on free ports; tools/camsim/devices/README.md lists their ids.
//
//   CSimulatedCamera camera("dome", {.auth = camsim::Auth::Digest});
//
// Since it may set environment variables, make it before the code under test.
class CSimulatedCamera : public camsim::CCameraSimulator {
 public:
  explicit CSimulatedCamera(const std::string& device = "fixed", const SCameraSetup& setup = {});
  ~CSimulatedCamera();

 private:
  void SetVariable(const char* name, const std::string& value);

  CTempDirectory m_directory;
  std::vector<const char*> m_variables;
};

}  // namespace plenvar::test
