// Whether the device answers at all: a TCP connection to its web port.

#include <cerrno>
#include <chrono>

#include <boost/noncopyable.hpp>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/camera/brisq_camera.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

constexpr char kOnline[] = "ONLINE";
constexpr char kOffline[] = "OFFLINE";

constexpr std::chrono::seconds kProbeTimeout{1};
constexpr std::time_t kReprobePeriodSeconds = 5;

class CProbeSocket : private boost::noncopyable {
 public:
  ~CProbeSocket() {
    if (m_descriptor >= 0) close(m_descriptor);
  }

  bool Connect(const addrinfo& peer) const {
    if (m_descriptor < 0) return false;
    if (connect(m_descriptor, peer.ai_addr, peer.ai_addrlen) == 0) return true;
    // After any other error the socket is writable and has no pending error, just like one that has connected.
    if (errno != EINPROGRESS || !BecomesWritable()) return false;

    int pending = 0;
    socklen_t size = sizeof pending;
    return getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &pending, &size) == 0 && pending == 0;
  }

 private:
  bool BecomesWritable() const {
    const auto deadline = std::chrono::steady_clock::now() + kProbeTimeout;
    pollfd request{.fd = m_descriptor, .events = POLLOUT, .revents = 0};
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const int ready = left.count() > 0 ? poll(&request, 1, static_cast<int>(left.count())) : 0;
      if (ready >= 0 || errno != EINTR) return ready > 0;
    }
  }

  const int m_descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
};

bool AcceptsConnection(const std::string& host, int port) {
  addrinfo wanted{};
  wanted.ai_family = AF_INET;
  wanted.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0) return false;
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
  return CProbeSocket().Connect(*addresses);
}

}  // namespace

CError CBrisqCamera::GetInterfaceConnection(int interface, CString& value) {
  const bool online = AcceptsConnection(m_address, GetHttpPort(interface));
  value = online ? kOnline : kOffline;
  return online ? CError::Success() : CError(kAccessFailure, kFromDevice, "The device is inaccessible.");
}

CError CBrisqCamera::CheckTcpConnection(int input, CString& value) {
  CError result = GetInterfaceConnection(input, value);
  m_online = !result && value == kOnline;
  return result;
}

bool CBrisqCamera::IsDeviceOnline(int input) {
  return IsDeviceOnlineBy(input, [] { return std::time(nullptr); });
}

bool CBrisqCamera::IsDeviceOnlineBy(int input, const boost::function<std::time_t()>& clock) {
  // One time for all cameras of the process, so that an outage of many doesn't set off a flood of probes.
  static std::atomic<std::time_t> lastReprobe = clock();

  if (m_online) return true;
  if (clock() <= lastReprobe + kReprobePeriodSeconds) return false;

  CString state;
  CheckTcpConnection(input, state);
  lastReprobe = clock();
  return m_online;
}

}  // namespace plenvar::brisq_camera_base::v1_0
