#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>

#include "tools/camsim/http_message.h"

namespace plenvar::camsim {

// How long the Wait operations wait before they answer false. Only a failing test waits it out.
inline constexpr std::chrono::seconds kWaitLimit{30};

struct SHttpOptions {
  std::string address = "127.0.0.1";  // any of 127.0.0.0/8
  uint16_t port = 0;                  // 0 takes a free one
  Auth auth = Auth::None;
  std::string user{};
  std::string password{};
  bool tls = false;
  bool record = true;  // off for long runs, where the record of requests would grow without bound
};

// An HTTP or HTTPS server on loopback. It listens from construction to destruction, checks credentials, records
// requests and leaves the answers to a handler:
//
//   CHttpServer server([](const SRequest& request) { return SReply::Ok("you sent " + request.body); });
//
// Each connection has a thread, so the handler runs concurrently and may block. Any thread may call any operation,
// except that the handler must not call Start or Stop. A `prefix` selects by the start of the target; empty selects
// all.
class CHttpServer {
 public:
  using Handler = boost::function<SReply(const SRequest&)>;
  using RequestList = std::vector<SRequest>;

  // Throws when it can't listen.
  explicit CHttpServer(Handler handler, const SHttpOptions& options = {});
  ~CHttpServer();  // NOLINT(bugprone-exception-escape): only if a mutex is broken

  const std::string& Address() const;
  uint16_t Port() const;
  // Such as "http://127.0.0.1:40123" followed by the target.
  std::string Url(const std::string& target = "/") const;
  // What a client must trust; empty without TLS. It is valid for Address() only, so "localhost" is a mismatch.
  const std::string& CertificatePem() const;

  // Stop drops every connection and refuses new ones. The port stays reserved, and Start comes back on it.
  void Stop();
  void Start();

  void SetCredentials(const std::string& user, const std::string& password);

  // The requests that reached the handler, oldest first. Each is recorded before the handler is called.
  RequestList Requests(const std::string& prefix = "") const;
  // Those that were answered with 401 instead, which includes the first leg of each Digest exchange.
  RequestList RefusedRequests() const;
  void ClearRequests();
  [[nodiscard]] bool WaitForRequests(size_t atLeast, const std::string& prefix = "") const;
  // The condition is given all Requests(), and must not call the server.
  [[nodiscard]] bool WaitUntil(const boost::function<bool(const RequestList&)>& condition) const;

  // Asks the handler again for each request that it has stalled.
  void ResumeStalled();

  // The streamed replies that are running. One stops counting when its client leaves, and as soon as EndStreams or
  // HangUpStreams closes it, so a wait after those is a wait for the reconnection.
  size_t StreamCount(const std::string& prefix = "") const;
  [[nodiscard]] bool WaitForStreams(size_t exactly, const std::string& prefix = "") const;
  // See CReplyStream.
  void Send(std::string_view bytes, size_t chunkSize = kWhole, const std::string& prefix = "");
  void EndStreams(const std::string& prefix = "");
  void HangUpStreams(const std::string& prefix = "");

 private:
  class CImpl;
  std::unique_ptr<CImpl> m_impl;
};

}  // namespace plenvar::camsim
