/*
 * Runs a simulated camera from a device folder and publishes its RTSP port and certificate through
 * environment variables, which last as long as the object.
 */
#include "tests/support/simulated_camera.h"

#include <cstdlib>

namespace plenvar::test {

CSimulatedCamera::CSimulatedCamera(const std::string& device, const SCameraSetup& setup)
    : CCameraSimulator({.folder = SourcePath("tools/camsim/devices") / device,
                        .http = {.address = setup.address,
                                 .auth = setup.auth,
                                 .user = setup.user,
                                 .password = setup.password,
                                 .tls = setup.tls},
                        .media = setup.media}) {
  if (setup.media) SetVariable("PV_RTSP_PORT", std::to_string(Rtsp().Port()));
  if (setup.tls && setup.trusted) {
    SetVariable("BRISQ_TLS_CA_FILE", m_directory.Write("camera.pem", Http().CertificatePem()));
  }
}

CSimulatedCamera::~CSimulatedCamera() {
  // Removes the variables outright, so a value from before the camera was made does not come back.
  for (const char* name : m_variables)
    unsetenv(name);
}

void CSimulatedCamera::SetVariable(const char* name, const std::string& value) {
  setenv(name, value.c_str(), 1);
  // Keeps the pointer and not a copy, so `name` must outlive the camera, as the literals passed
  // above do.
  m_variables.push_back(name);
}

}  // namespace plenvar::test
