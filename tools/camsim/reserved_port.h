#pragma once

#include <cstdint>
#include <string>

#include <netinet/in.h>

#include "tools/camsim/descriptor.h"

namespace plenvar::camsim {

int OpenTcpSocket();

// Sets TCP_NODELAY, which also pushes out whatever the socket is holding back.
void DisableDelay(int socket);

// Holds a loopback TCP port without listening on it. Connections are refused while its server is down, and the kernel
// gives the port to nobody else, so the server can always come back on it (with SO_REUSEADDR).
class CReservedPort {
 public:
  // Port 0 takes a free one. Throws when the address is outside 127.0.0.0/8 or the port is taken.
  CReservedPort(const std::string& address, uint16_t port);

  uint16_t Number() const { return ntohs(m_endpoint.sin_port); }
  const sockaddr_in& Endpoint() const { return m_endpoint; }

  // Makes another socket listen on the port. Throws when it can't.
  void Listen(const CDescriptor& socket) const;

 private:
  CDescriptor m_socket;
  sockaddr_in m_endpoint{};
};

}  // namespace plenvar::camsim
