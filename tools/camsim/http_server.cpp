/*
 * Serves HTTP or HTTPS through libmicrohttpd, with a thread for each connection, so that a slow
 * handler, a stalled request or an endless stream blocks nobody else. OnTarget creates an
 * exchange, OnRequest fills it in and finally has Answer check the credentials and ask the
 * handler, and OnCompleted frees it. Tests watch and steer this from other threads through lists
 * guarded by one mutex. Changes to those lists go through Change, which wakes the waiting methods
 * to check their conditions again.
 */
#include "tools/camsim/http_server.h"

#include <algorithm>
#include <list>
#include <utility>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/lock_guard.hpp>
#include <microhttpd.h>

#include "tools/camsim/certificate.h"
#include "tools/camsim/http_auth.h"
#include "tools/camsim/reserved_port.h"

namespace plenvar::camsim {
namespace {

constexpr size_t kStreamBlockSize = 65536;

using ResponsePtr = std::unique_ptr<MHD_Response, void (*)(MHD_Response*)>;

// One request with its reply, from the request line until the reply is over.
struct SExchange {
  SRequest request;
  SReply reply;
  int socket = -1;
};

// Lower-case keys are what SRequest::Header looks for. When a header is sent twice, the later
// value replaces the earlier one.
MHD_Result OnHeader(void* request, MHD_ValueKind, const char* name, const char* value) {
  static_cast<SRequest*>(request)->headers[boost::to_lower_copy(std::string(name))] = value ? value : "";
  return MHD_YES;
}

// Runs on the connection's own thread, again and again until the stream is over, and may block in
// Take while there is nothing to send.
ssize_t OnStreamRead(void* context, uint64_t position, char* buffer, size_t capacity) {
  const auto& exchange = *static_cast<SExchange*>(context);
  // The library holds the headers back for the first chunk, which may be long in coming.
  if (position == 0) DisableDelay(exchange.socket);

  CReplyStream& stream = *exchange.reply.stream;
  const std::string bytes = stream.Take(exchange.socket, capacity);
  if (!bytes.empty()) return static_cast<ssize_t>(bytes.copy(buffer, capacity));
  // The first result finishes the reply properly; the second makes the library drop the
  // connection, so the client can tell a broken stream from a complete one.
  return stream.EndedInOrder() ? MHD_CONTENT_READER_END_OF_STREAM : MHD_CONTENT_READER_END_WITH_ERROR;
}

// The library keeps its own reference to a queued response, so ours can be released on return. A
// body is copied into the response, but a stream is read through the exchange, which therefore has
// to live until OnCompleted.
MHD_Result QueueReply(MHD_Connection* connection, SExchange& exchange, const std::vector<std::string>& challenges) {
  SReply& reply = exchange.reply;
  const ResponsePtr response(
      reply.stream
          ? MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, kStreamBlockSize, OnStreamRead, &exchange, nullptr)
          : MHD_create_response_from_buffer(reply.body.size(), reply.body.data(), MHD_RESPMEM_MUST_COPY),
      MHD_destroy_response);
  if (!reply.contentType.empty()) {
    MHD_add_response_header(response.get(), MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
  }
  for (const std::string& challenge : challenges) {
    MHD_add_response_header(response.get(), MHD_HTTP_HEADER_WWW_AUTHENTICATE, challenge.c_str());
  }
  return MHD_queue_response(connection, reply.status, response.get());
}

// Compares with the raw target, query included. An empty prefix selects every request, and "/a"
// selects "/ab" as well.
bool Selects(const std::string& prefix, const SRequest& request) { return request.target.starts_with(prefix); }

}  // namespace

class CHttpServer::CImpl {
 public:
  CImpl(Handler handler, const SHttpOptions& options)
      : m_handler(std::move(handler)),
        m_options(options),
        m_port(options.address, options.port),
        m_certificate(options.tls ? MakeCertificate(m_port.Endpoint().sin_addr) : SCertificate()),
        m_auth(options.auth, options.user, options.password) {}

 private:
  friend class CHttpServer;

  void Start() {
    const boost::lock_guard lock(m_daemonMutex);
    if (m_daemon) return;

    // Handlers, Stall and OnStreamRead all block, which only a thread per connection allows. The
    // address option binds the daemon to the reserved endpoint, so a restart comes back on the
    // same port.
    const unsigned flags =
        MHD_USE_POLL_INTERNAL_THREAD | MHD_USE_THREAD_PER_CONNECTION | MHD_USE_ITC | (m_options.tls ? MHD_USE_TLS : 0);
    // Without TLS the list of options ends before the certificate.
    m_daemon.reset(MHD_start_daemon(flags, m_port.Number(), nullptr, nullptr, OnRequest, this,  //
                                    MHD_OPTION_SOCK_ADDR, &m_port.Endpoint(),                   //
                                    MHD_OPTION_URI_LOG_CALLBACK, OnTarget, nullptr,             //
                                    MHD_OPTION_NOTIFY_COMPLETED, OnCompleted, this,             //
                                    m_options.tls ? MHD_OPTION_HTTPS_MEM_CERT : MHD_OPTION_END,
                                    m_certificate.certificatePem.c_str(),  //
                                    MHD_OPTION_HTTPS_MEM_KEY, m_certificate.keyPem.c_str(), MHD_OPTION_END));
    if (!m_daemon) throw std::runtime_error("cannot listen on port " + std::to_string(m_port.Number()));
  }

  // The library shuts every socket down before it joins the threads, and that is what releases stalls and streams.
  void Stop() {
    // Stopping waits for the connection threads, and their OnCompleted calls need m_mutex, so that
    // one must not be held here. For the same reason a handler must not call this: it would wait
    // for its own thread.
    const boost::lock_guard lock(m_daemonMutex);
    m_daemon.reset();
  }

  // The library shows the target undecoded only here. What this returns becomes the request's context.
  static void* OnTarget(void*, const char* target, MHD_Connection* connection) {
    auto exchange = std::make_unique<SExchange>();
    exchange->request.target = target ? target : "";
    exchange->socket = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
    DisableDelay(exchange->socket);
    // The library holds the exchange from here on, until OnCompleted takes it back.
    return exchange.release();
  }

  // Called once for the headers, once for each piece of the body and once at the end.
  static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char*, const char* method, const char*,
                              const char* data, size_t* size, void** context) {
    auto& exchange = *static_cast<SExchange*>(*context);
    SRequest& request = exchange.request;
    // An empty method marks the first call. Returning without a reply lets the library go on to
    // read the body.
    if (request.method.empty()) {
      request.method = method;
      MHD_get_connection_values(connection, MHD_HEADER_KIND, OnHeader, &request);
      request.auth = CHttpAuth::SchemeOf(request);
      return MHD_YES;
    }
    if (*size != 0) {
      // Setting the size to zero tells the library that the whole piece was used. For a piece of 5
      // bytes, 5 are appended and 0 is reported as left over.
      request.body.append(data, std::exchange(*size, 0));
      return MHD_YES;
    }
    // An exception must not travel through the library's C code, so a failing handler becomes a
    // 500 reply with the exception's message.
    try {
      return static_cast<CImpl*>(self)->Answer(connection, exchange);
    } catch (const std::exception& failure) {
      exchange.reply = SReply::Status(kHttpServerError, failure.what());
      return QueueReply(connection, exchange, {});
    }
  }

  static void OnCompleted(void* self, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    // The exchange is freed at the end of this function, after it has left m_streams, so Send
    // never meets a dangling pointer. Removing it does nothing if it was no stream or CloseStreams
    // was quicker.
    const std::unique_ptr<SExchange> exchange(static_cast<SExchange*>(std::exchange(*context, nullptr)));
    auto& server = *static_cast<CImpl*>(self);
    server.Change([&] { server.m_streams.remove(exchange.get()); });
  }

  MHD_Result Answer(MHD_Connection* connection, SExchange& exchange) {
    std::vector<std::string> challenges;
    // The request is recorded before the handler sees it, so a test can wait for a request that is
    // still stalled. A refusal always yields at least one challenge, which is why an empty list
    // can stand for admission.
    Change([&] {
      if (!m_auth.Admits(exchange.request)) challenges = m_auth.Challenges();
      if (m_options.record) (challenges.empty() ? m_requests : m_refused).push_back(exchange.request);
    });

    // Called without the mutex, so the handler may take its time and use the server's recording
    // and stream methods.
    exchange.reply = challenges.empty() ? AskHandler(exchange) : SReply::Status(kHttpUnauthorized);
    // This result makes the library close the connection without a reply.
    if (exchange.reply.action == SReply::Action::HangUp) return MHD_NO;
    // Listed before the reply is queued, so that once a client has seen the headers, Send reaches
    // its stream.
    if (exchange.reply.stream) Change([&] { m_streams.push_back(&exchange); });
    return QueueReply(connection, exchange, challenges);
  }

  // Asks again after each resumption, and the handler may stall once more. The request is still
  // recorded only once, since Answer does that beforehand.
  SReply AskHandler(const SExchange& exchange) {
    for (;;) {
      const size_t resumptions = Read([&] { return m_resumptions; });
      SReply reply = m_handler(exchange.request);
      if (reply.action != SReply::Action::Stall) return reply;
      if (!Stall(exchange.socket, resumptions)) return SReply::HangUp();
    }
  }

  // True when the request was resumed, false when its connection is gone. A resumption since the handler was asked
  // counts, or a test that resumes as soon as it sees the request could be too early.
  bool Stall(int socket, size_t resumptions) {
    // Nothing is ever sent to this stream; it only serves to block the thread until ResumeStalled
    // ends it or the connection goes.
    CReplyStream silence;
    Change([&] {
      m_stalled.push_back(&silence);
      // If the count was 0 before the handler ran and a test has resumed since, it is 1 now, and
      // the wait below is over at once.
      if (m_resumptions != resumptions) silence.End();
    });
    silence.Take(socket, kWhole);
    // The stream lives on this thread's stack, so its pointer has to leave the list before the
    // function returns.
    Change([&] { m_stalled.remove(&silence); });
    return silence.EndedInOrder();
  }

  // Takes the streams off the list at once, so counts drop without waiting for the connection
  // threads. The exchanges themselves stay alive until OnCompleted.
  void CloseStreams(const std::string& prefix, void (CReplyStream::*close)()) {
    Change([&] {
      m_streams.remove_if([&](const SExchange* exchange) {
        if (!Selects(prefix, exchange->request)) return false;
        (*exchange->reply.stream.*close)();
        return true;
      });
    });
  }

  // With the mutex held.
  size_t CountStreams(const std::string& prefix) const {
    return std::count_if(m_streams.begin(), m_streams.end(),
                         [&](const SExchange* exchange) { return Selects(prefix, exchange->request); });
  }

  // Holds a mutex that isn't recursive, so the function passed in must not call Read, Change or
  // Wait. Its result is returned by value, which makes the copy of a list while the lock is held.
  template <typename Function>
  std::invoke_result_t<Function> Read(Function read) {
    const boost::lock_guard lock(m_mutex);
    return read();
  }

  template <typename Function>
  void Change(Function change) {
    Read(change);
    // Notified after the lock is released, and to all, because the waiting threads have different
    // conditions.
    m_changed.notify_all();
  }

  // Returns at once when the condition already holds, and false when it still doesn't at the time
  // limit. The condition runs with the mutex held.
  template <typename Condition>
  bool Wait(Condition condition) {
    boost::unique_lock lock(m_mutex);
    return m_changed.timed_wait(lock, boost::posix_time::seconds(kWaitLimit.count()), condition);
  }

  const Handler m_handler;
  const SHttpOptions m_options;
  // Must stay ahead of m_certificate, whose initialiser asks it for the address.
  const CReservedPort m_port;
  const SCertificate m_certificate;

  boost::mutex m_mutex;
  boost::condition_variable m_changed;
  // Replaced as a whole by SetCredentials, so it is used with m_mutex held.
  CHttpAuth m_auth;
  RequestList m_requests;
  RequestList m_refused;
  std::list<const SExchange*> m_streams;
  std::list<CReplyStream*> m_stalled;
  size_t m_resumptions = 0;

  // Separate from m_mutex, which the connection threads need while Stop waits for them.
  boost::mutex m_daemonMutex;
  // Declared last and so destroyed first, before the members that its threads use.
  std::unique_ptr<MHD_Daemon, void (*)(MHD_Daemon*)> m_daemon{nullptr, MHD_stop_daemon};
};

CHttpServer::CHttpServer(Handler handler, const SHttpOptions& options)
    : m_impl(std::make_unique<CImpl>(std::move(handler), options)) {
  Start();
}

CHttpServer::~CHttpServer() { Stop(); }  // NOLINT(bugprone-exception-escape): only if a mutex is broken

const std::string& CHttpServer::Address() const { return m_impl->m_options.address; }

uint16_t CHttpServer::Port() const { return m_impl->m_port.Number(); }

std::string CHttpServer::Url(const std::string& target) const {
  return (m_impl->m_options.tls ? "https://" : "http://") + Address() + ":" + std::to_string(Port()) + target;
}

const std::string& CHttpServer::CertificatePem() const { return m_impl->m_certificate.certificatePem; }

void CHttpServer::Stop() { m_impl->Stop(); }

void CHttpServer::Start() { m_impl->Start(); }

// The new object also has a new nonce, so a client that reuses an earlier Digest challenge is
// refused once and must answer a fresh one, even with the right password. Streams already running
// go on.
void CHttpServer::SetCredentials(const std::string& user, const std::string& password) {
  m_impl->Change([&] { m_impl->m_auth = CHttpAuth(m_impl->m_options.auth, user, password); });
}

CHttpServer::RequestList CHttpServer::Requests(const std::string& prefix) const {
  RequestList requests = m_impl->Read([&] { return m_impl->m_requests; });
  // Filters the copy, after the lock has been released.
  std::erase_if(requests, [&](const SRequest& request) { return !Selects(prefix, request); });
  return requests;
}

CHttpServer::RequestList CHttpServer::RefusedRequests() const {
  return m_impl->Read([&] { return m_impl->m_refused; });
}

void CHttpServer::ClearRequests() {
  m_impl->Change([&] {
    m_impl->m_requests.clear();
    m_impl->m_refused.clear();
  });
}

bool CHttpServer::WaitForRequests(size_t atLeast, const std::string& prefix) const {
  return WaitUntil([&](const RequestList& requests) {
    const auto selected = [&](const SRequest& request) { return Selects(prefix, request); };
    // The count is signed and the limit unsigned; this compares their values without a conversion.
    return std::cmp_greater_equal(std::count_if(requests.begin(), requests.end(), selected), atLeast);
  });
}

// The condition sees only admitted requests, and only if recording is on. It runs under the mutex,
// perhaps many times, so it must be quick and must not call this server's locking methods.
bool CHttpServer::WaitUntil(const boost::function<bool(const RequestList&)>& condition) const {
  return m_impl->Wait([&] { return condition(m_impl->m_requests); });
}

void CHttpServer::ResumeStalled() {
  m_impl->Change([&] {
    // The count reaches requests whose handler is still running, and the loop those already
    // waiting. Both happen under one lock, so none slips between them.
    ++m_impl->m_resumptions;
    for (CReplyStream* silence : m_impl->m_stalled)
      silence->End();
  });
}

size_t CHttpServer::StreamCount(const std::string& prefix) const {
  return m_impl->Read([&] { return m_impl->CountStreams(prefix); });
}

bool CHttpServer::WaitForStreams(size_t exactly, const std::string& prefix) const {
  return m_impl->Wait([&] { return m_impl->CountStreams(prefix) == exactly; });
}

// No list changes, so no waiting thread needs waking. Holding the mutex also keeps the exchanges
// alive, since OnCompleted needs it before it can free one.
void CHttpServer::Send(std::string_view bytes, size_t chunkSize, const std::string& prefix) {
  m_impl->Read([&] {
    for (const SExchange* exchange : m_impl->m_streams) {
      if (Selects(prefix, exchange->request)) exchange->reply.stream->Send(bytes, chunkSize);
    }
  });
}

// A later Send no longer reaches the streams closed here or by HangUpStreams.
void CHttpServer::EndStreams(const std::string& prefix) { m_impl->CloseStreams(prefix, &CReplyStream::End); }

void CHttpServer::HangUpStreams(const std::string& prefix) { m_impl->CloseStreams(prefix, &CReplyStream::HangUp); }

}  // namespace plenvar::camsim
