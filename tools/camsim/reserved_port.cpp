/*
 * Keeps a port bound for its owner while other sockets come and go as listeners on it. The
 * constructor settles the endpoint once, and Listen binds each new socket to that same endpoint.
 */
#include "tools/camsim/reserved_port.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace plenvar::camsim {
namespace {

constexpr int kOn = 1;

void Check(int result, const sockaddr_in& endpoint) {
  if (result == 0) return;
  // Saved first, because building the message may change errno.
  const int error = errno;
  throw std::system_error(error, std::generic_category(),
                          "cannot use port " + std::to_string(ntohs(endpoint.sin_port)));
}

void Bind(const CDescriptor& socket, const sockaddr_in& endpoint) {
  // Linux lets two sockets share the port only if both set this and neither is listening yet.
  Check(setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &kOn, sizeof kOn), endpoint);
  Check(bind(socket.Get(), reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint), endpoint);
}

}  // namespace

int OpenTcpSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

void DisableDelay(int socket) { setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &kOn, sizeof kOn); }

CReservedPort::CReservedPort(const std::string& address, uint16_t port) : m_socket(OpenTcpSocket()) {
  m_endpoint.sin_family = AF_INET;
  m_endpoint.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &m_endpoint.sin_addr) != 1 ||
      ntohl(m_endpoint.sin_addr.s_addr) >> IN_CLASSA_NSHIFT != IN_LOOPBACKNET) {
    throw std::invalid_argument("not a loopback address: " + address);
  }
  Bind(m_socket, m_endpoint);
  socklen_t size = sizeof m_endpoint;
  // Replaces port 0 with the number that the kernel chose.
  Check(getsockname(m_socket.Get(), reinterpret_cast<sockaddr*>(&m_endpoint), &size), m_endpoint);
}

void CReservedPort::Listen(const CDescriptor& socket) const {
  Bind(socket, m_endpoint);
  Check(listen(socket.Get(), SOMAXCONN), m_endpoint);
}

}  // namespace plenvar::camsim
