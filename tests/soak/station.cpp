/*
 * Sets up one simulated camera with its address and login, and opens sessions on it through the
 * plug-in. Every device context handed out carries a copy of one shared token, whose use count
 * later tells whether deleted controllers have let go. BeginStep records what the playing thread
 * is doing for the watchdog to read, and Fail ends the whole run.
 */
#include "tests/soak/station.h"

#include <cstdio>
#include <cstdlib>

#include "platform/handlerapi/printf.h"
#include "tests/support/simulated_camera.h"

namespace plenvar::soak {
namespace {

// All of these have audio and dry contacts.
constexpr const char* kDevices[] = {"dome", "encoder", "fixed"};
// With three devices and two levels, six stations in a row cover every combination.
constexpr const char* kSecurityLevels[] = {"1", "2"};

// Addresses that nobody else uses, so that the port which the first camera gets is free on the others too.
std::string AddressOf(int number) {
  const auto process = static_cast<unsigned>(getpid());
  return Printf("127.%u.%u.%d", 1 + (process >> 8U) % 254, process & 0xffU, 1 + number);
}

}  // namespace

CStation::CStation(int number, const std::string& rtspPort, const host::CPlugin& plugin, STally& tally)
    : m_plugin(plugin),
      m_tally(tally),
      m_device{.address = AddressOf(number)},
      m_camera(kDevices[number % std::size(kDevices)], m_device.address, rtspPort) {
  // Has to wait for the camera, which tells its HTTP port when it is up. The camera in turn needs
  // the address, so m_device is declared before it.
  m_device.authentication = {test::kCameraUser, test::kCameraPassword,
                             kSecurityLevels[number % std::size(kSecurityLevels)], m_camera.HttpPort().c_str()};
}

SSession CStation::Open() {
  auto handler = m_plugin.CreateHandler(test::SourcePath("data"), m_runner);
  host::SDevice device = m_device;
  device.family = handler->getSupportedFamilies().at(0);
  // Logs nothing. The lambda is there to hold a copy of the token for as long as the context
  // lives.
  device.log = [token = m_contextToken](LogLevel, const std::string&) {};
  auto controller = host::OpenDevice(*handler, device);
  if (!controller) Fail("the handler refused " + device.address);
  return {std::move(handler), std::move(controller)};
}

SSession& CStation::Resident() {
  if (!m_resident.handler) m_resident = Open();
  return m_resident;
}

// One use is the station's own, the other the resident session's.
bool CStation::OnlyResidentRemains() const { return m_contextToken.use_count() <= 2; }

void CStation::BeginStep(const std::string& step) {
  // One lock covers both fields, so the watchdog never pairs a new step with an old time.
  auto activity = m_activity.synchronize();
  activity->step = step;
  activity->since = Clock::now();
}

void Fail(const std::string& reason) {
  std::printf("FAILED: %s\n", reason.c_str());
  // abort() doesn't flush, so the reason could be lost without this.
  std::fflush(stdout);
  std::abort();
}

}  // namespace plenvar::soak
