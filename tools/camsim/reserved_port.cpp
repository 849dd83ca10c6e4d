#include "tools/camsim/reserved_port.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <sys/socket.h>

namespace plenvar::camsim {

CReservedPort::CReservedPort(const std::string& address, uint16_t port)
    : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  m_endpoint.sin_family = AF_INET;
  m_endpoint.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &m_endpoint.sin_addr) != 1 ||
      ntohl(m_endpoint.sin_addr.s_addr) >> IN_CLASSA_NSHIFT != IN_LOOPBACKNET) {
    throw std::invalid_argument("not a loopback address: " + address);
  }

  const int on = 1;
  auto* endpoint = reinterpret_cast<sockaddr*>(&m_endpoint);
  socklen_t size = sizeof m_endpoint;
  if (setsockopt(m_socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(m_socket.Get(), endpoint, size) != 0 || getsockname(m_socket.Get(), endpoint, &size) != 0) {
    const int error = errno;
    throw std::system_error(error, std::generic_category(), "cannot bind " + address + ":" + std::to_string(port));
  }
}

}  // namespace plenvar::camsim
