#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include <boost/optional.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread_only.hpp>

#include "tools/camsim/documents.h"
#include "tools/camsim/http_server.h"
#include "tools/camsim/reserved_port.h"
#include "tools/camsim/rtsp_connection.h"

namespace plenvar::camsim {

// Serves each streaming channel at "/Streaming/Channels/ID", as RTP over the RTSP connection. A client gets a stream of
// its own, which begins with a key frame and has the settings that the channel had when it was described. RTP carries
// the size of a JPEG in blocks of 8 pixels, so MJPEG arrives rounded up to those.
//
// The simulator owns it. Each connection has a thread, and any thread may call any operation.
class CRtspServer {
 public:
  // Takes address and credentials from the options of the HTTP side. Port 0 takes a free one. GStreamer must be
  // initialised. Throws when it can't listen.
  CRtspServer(const CDocuments& documents, const SHttpOptions& options, uint16_t port);
  ~CRtspServer();  // NOLINT(bugprone-exception-escape): only if a mutex is broken

  uint16_t Port() const { return m_port.Number(); }

  // As those of CHttpServer.
  void Stop();
  void Start();
  // Drops every client, and goes on listening.
  void HangUpClients();
  // Writes to every client behind the library's back, wherever its conversation has got to.
  void Interject(std::string_view bytes);

  // Oldest first.
  std::vector<SRtspSetup> Setups() const;

  size_t ClientCount() const;
  [[nodiscard]] bool WaitForClients(size_t exactly) const;

 private:
  struct SClient {
    boost::optional<CDescriptor> socket;  // empty once the client is gone
    boost::thread thread;
  };

  void AcceptClients();
  void Serve(SClient& client);

  const CDocuments& m_documents;
  const SHttpOptions m_options;
  const CReservedPort m_port;

  mutable boost::mutex m_mutex;
  mutable boost::condition_variable m_clientsChanged;
  std::list<SClient> m_clients;
  size_t m_clientCount = 0;
  std::vector<SRtspSetup> m_setups;

  boost::mutex m_listenerMutex;
  boost::optional<CDescriptor> m_listener;
  boost::thread m_acceptor;
};

}  // namespace plenvar::camsim
