/*
 * Listens for RTSP clients on one thread and gives each a thread of its own, which runs
 * ServeRtspConnection until the conversation ends. m_listenerMutex keeps Start and Stop apart,
 * while m_mutex guards the client list, the count and the recorded setups. A client's entry
 * outlives its conversation: Serve empties the socket, and the acceptor or Stop later joins the
 * thread and removes the entry.
 */
#include "tools/camsim/rtsp_server.h"

#include <boost/thread/lock_guard.hpp>
#include <sys/socket.h>

namespace plenvar::camsim {

CRtspServer::CRtspServer(const CDocuments& documents, const SHttpOptions& options, uint16_t port)
    : m_documents(documents), m_options(options), m_port(options.address, port) {
  Start();
}

CRtspServer::~CRtspServer() { Stop(); }  // NOLINT(bugprone-exception-escape): only if a mutex is broken

void CRtspServer::Start() {
  const boost::lock_guard lock(m_listenerMutex);
  // A joinable acceptor means that the server is running, so a second Start changes nothing. If
  // listening throws, there is no acceptor yet, and Start can be tried again.
  if (m_acceptor.joinable()) return;
  m_listener.emplace(OpenTcpSocket());
  m_port.Listen(*m_listener);
  m_acceptor = boost::thread([this] { AcceptClients(); });
}

void CRtspServer::Stop() {
  const boost::lock_guard lock(m_listenerMutex);
  if (!m_acceptor.joinable()) return;
  // Makes the blocked accept4 fail with EINVAL, which ends the acceptor. The descriptor is closed
  // only after the join, so the acceptor can't meet a number that has been reused.
  shutdown(m_listener->Get(), SHUT_RDWR);
  m_acceptor.join();
  m_listener.reset();

  // Only the acceptor changes the list, so it can be walked without the mutex that these threads need.
  HangUpClients();
  for (SClient& client : m_clients)
    client.thread.join();
  const boost::lock_guard clientsLock(m_mutex);
  m_clients.clear();
}

// The library can't safely close a connection from another thread. This way each finds its own socket closed.
void CRtspServer::HangUpClients() {
  const boost::lock_guard lock(m_mutex);
  for (const SClient& client : m_clients) {
    if (client.socket) shutdown(client.socket->Get(), SHUT_RDWR);
  }
}

void CRtspServer::Interject(std::string_view bytes) {
  const boost::lock_guard lock(m_mutex);
  for (const SClient& client : m_clients) {
    // Never blocks while holding the mutex: a full send buffer takes only part of the bytes, or
    // none. A peer that has gone causes an error instead of SIGPIPE.
    if (client.socket) send(client.socket->Get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  }
}

std::vector<SRtspSetup> CRtspServer::Setups() const {
  const boost::lock_guard lock(m_mutex);
  return m_setups;
}

size_t CRtspServer::ClientCount() const {
  const boost::lock_guard lock(m_mutex);
  return m_clientCount;
}

bool CRtspServer::WaitForClients(size_t exactly) const {
  boost::unique_lock lock(m_mutex);
  // False when the count still differs once the limit has passed.
  return m_clientsChanged.timed_wait(lock, boost::posix_time::seconds(kWaitLimit.count()),
                                     [&] { return m_clientCount == exactly; });
}

void CRtspServer::AcceptClients() {
  for (;;) {
    const int socket = accept4(m_listener->Get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0 && errno == EINVAL) return;  // shut down by Stop
    if (socket < 0) continue;
    DisableDelay(socket);

    const boost::lock_guard lock(m_mutex);
    m_clients.remove_if([](SClient& client) {
      // Joining under the mutex can't deadlock: a thread empties its socket while holding the
      // mutex, and needs it no more after that.
      if (!client.socket) client.thread.join();
      return !client.socket;
    });
    // A list keeps its elements in place, so the thread may hold this reference while others are
    // added and removed. The mutex is held until the count has been raised, so even a conversation
    // that ends at once lowers it afterwards.
    SClient& client = m_clients.emplace_back();
    client.socket.emplace(socket);
    client.thread = boost::thread([this, &client] { Serve(client); });
    ++m_clientCount;
    m_clientsChanged.notify_all();
  }
}

void CRtspServer::Serve(SClient& client) {
  ServeRtspConnection(client.socket->Get(), m_documents, m_options, [this](const SRtspSetup& setup) {
    const boost::lock_guard lock(m_mutex);
    if (m_options.record) m_setups.push_back(setup);
  });

  const boost::lock_guard lock(m_mutex);
  // Closed under the mutex, so that HangUpClients and Interject find either an open socket or
  // none.
  client.socket.reset();
  --m_clientCount;
  m_clientsChanged.notify_all();
}

}  // namespace plenvar::camsim
