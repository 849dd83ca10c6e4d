#include "framework/services/events/event_connection.h"

#include <algorithm>
#include <utility>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/make_shared.hpp>
#include <boost/system/system_error.hpp>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "framework/services/curl_options.h"
#include "framework/services/events/event_service.h"
#include "framework/services/log.h"
#include "framework/services/text.h"
#include "framework/services/url_text.h"
#include "platform/handlerimpl/asio_curl.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using namespace handler_impl;
using namespace std::chrono_literals;
using boost::system::error_code;

constexpr int kDefaultPollingIntervalMs = 1000;
constexpr int kDefaultTimeoutDataMs = 0;
constexpr int kDefaultTimeoutConnectMs = 3000;
constexpr int kDefaultTimeoutHeartbeatMs = 15000;

constexpr unsigned kStateCount = CBrisqEventConnection::ConnectionState_Canceled + 1;
constexpr bool kMayChange[kStateCount][kStateCount] = {
    // to Idle, Requesting, Receiving, Ended, Canceled
    {true, true, false, false, true},   // from Idle
    {false, true, true, true, true},    // from Requesting
    {true, false, true, true, true},    // from Receiving
    {false, true, false, true, true},   // from Ended
    {true, false, false, false, true},  // from Canceled
};

// A camera that loses power closes nothing. These notice it within about six seconds.
constexpr struct {
  int level;
  int name;
  int value;
} kKeepAliveOptions[] = {
    {SOL_SOCKET, SO_KEEPALIVE, 1},
    {IPPROTO_TCP, TCP_KEEPCNT, 2},
    {IPPROTO_TCP, TCP_KEEPIDLE, 2},
    {IPPROTO_TCP, TCP_KEEPINTVL, 2},
};

long WholeSeconds(std::chrono::milliseconds time) { return (time + 1s - 1ms) / 1s; }

}  // namespace

boost::shared_ptr<CBrisqEventConnection> CBrisqEventConnection::Create(
    const boost::shared_ptr<CBrisqEventService>& service, const SBrisqEventConnectionOption& option) {
  return boost::make_shared<CBrisqEventConnection>(service, option);
}

CBrisqEventConnection::CBrisqEventConnection(const boost::shared_ptr<CBrisqEventService>& service,
                                             const SBrisqEventConnectionOption& option, Clock clock)
    : m_url(option.url),
      m_secureInUrl(option.SecureInUrl),
      m_restartAfterChange(option.RestartAfterChange),
      m_auth(option.auth),
      m_pollingInterval(option.PollingInterval.value_or(kDefaultPollingIntervalMs)),
      m_pingInterval(option.PingInterval),
      m_timeoutData(option.TimeoutData.value_or(kDefaultTimeoutDataMs)),
      m_timeoutConnect(option.TimeoutConnect.value_or(kDefaultTimeoutConnectMs)),
      m_timeoutHeartbeat(option.TimeoutHeartbeat.value_or(kDefaultTimeoutHeartbeatMs)),
      m_xferType(option.XferType),
      m_curlClient(boost::make_shared<CCurlClient>(GetCurlGlobals(), service->GetCurlLoop().getMulti())),
      m_pingTimer(CBrisqEventTimer::Create(service, [this] { PingTimerTimeout(); })),
      m_pollingTimer(CBrisqEventTimer::Create(service, [this] { PollingTimerTimeout(); })),
      m_clock(std::move(clock)) {}

CBrisqEventConnection::~CBrisqEventConnection() { CBrisqEventConnection::Cancel(); }

bool CBrisqEventConnection::ChangeState(ConnectionState state) {
  if (static_cast<unsigned>(state) >= kStateCount || !kMayChange[m_state][state]) return false;
  m_state = state;
  return true;
}

// ---- Handlers

bool CBrisqEventConnection::IsEmpty() { return m_handlers.empty(); }

void CBrisqEventConnection::AddEventHandler(const boost::shared_ptr<CBrisqEventHandler>& handler) {
  m_handlers.remove_if([&, operation = __func__](const auto& attached) {
    if (!attached->GivesWayTo(*handler)) return false;
    LogDebug("%s:%d", operation, __LINE__);
    if (attached != handler) handler->TakeOverFrom(*attached);
    return true;
  });
  m_handlers.push_back(handler);

  for (const auto& attached : m_handlers) {
    const SEventStreamId& id = attached->GetId();
    LogDebug("%s : m_handlers type[%s] index[%d]", __func__, ToText(id.type).c_str(), id.index);
  }
  if (m_restartAfterChange && m_handlers.size() > 1) {
    Cancel();
    Activate();
  }
}

void CBrisqEventConnection::DelEventHandler(const boost::shared_ptr<CBrisqEventHandler>& handler) {
  const auto found = std::find_if(m_handlers.begin(), m_handlers.end(),
                                  [&](const auto& attached) { return attached->Matches(*handler); });
  if (found != m_handlers.end()) {
    m_handlers.erase(found);
  } else if (m_handlers.empty()) {
    Cancel();
  }
}

void CBrisqEventConnection::DelEventHandler(int camera, BrisqEventType type, int index) {
  DelEventHandler(CBrisqEventHandler::Create(camera, type, index));
}

void CBrisqEventConnection::Dispatch(const std::string& text, const char* operation,
                                     const boost::function<void(const CBrisqEventHandler&)>& onMatch) {
  for (const auto& handler : m_handlers) {
    try {
      if (!handler->ParseEvent(text)) continue;
      if (onMatch) onMatch(*handler);
      handler->OnState();
    } catch (...) {
      const SEventStreamId& id = handler->GetId();
      LogDebug("%s ParseEvent caught exception: Event type[%s] index[%d] data[%s]", operation, ToText(id.type).c_str(),
               id.index, text.c_str());
    }
  }
}

void CBrisqEventConnection::EndStreams() {
  for (const auto& handler : m_handlers) {
    handler->SendEOS();
  }
}

// ---- Making the request

void CBrisqEventConnection::Activate() {
  if (!ChangeState(ConnectionState_Idle)) return;
  m_lastDataTime = m_requestStartTime = m_requestCompletedTime = m_clock();
  if (m_pingInterval > 0ms) m_pingTimer->ScheduleIn(m_pingInterval);
  if (m_xferType == XferType_Poll && m_pollingInterval > 0ms) m_pollingTimer->ScheduleIn(m_pollingInterval);
  Setup();
}

void CBrisqEventConnection::Cancel() {
  ChangeState(ConnectionState_Canceled);
  m_pingTimer->Cancel();
  m_pollingTimer->Cancel();
  m_curlClient->cancelAll();
}

void CBrisqEventConnection::Setup() {
  if (!ChangeState(ConnectionState_Requesting)) return;
  m_curlClient->cancelAll();
  // Nothing of the last request may reach into this one: not the start of a reply that was cut off, and not a Digest
  // challenge that a restarted camera no longer knows.
  m_buffer.clear();
  curl_easy_reset(m_curlClient->get());

  try {
    m_curlClient->setopt_throw(CURLOPT_NOSIGNAL, 1L);
    m_curlClient->setopt_throw(CURLOPT_HTTPGET, 1L);
    if (!m_secureInUrl && !HasScheme(m_url)) return;
    const std::string url = ApplySecurity();
    LogDebug("%s url[%s]", __func__, HideCredentials(url).c_str());
    SetRequestOptions(url);
    SetupConnection();
    m_curlClient->activate([this](boost::optional<CURLcode> result) { CurlCallback(result); });
  } catch (const boost::system::system_error& error) {
    OnError(error.code());
  }
}

void CBrisqEventConnection::SetupConnection() {}

std::string CBrisqEventConnection::ApplySecurity() {
  if (!m_secureInUrl) return brisq_http_utility::ApplyPortAndSecurity(m_curlClient->get(), m_url, m_auth);
  if (boost::icontains(m_url, "https:")) brisq_http_utility::RequireTls(m_curlClient->get(), m_url, m_auth);
  return m_url;
}

void CBrisqEventConnection::SetRequestOptions(const std::string& url) {
  CCurlClient& client = *m_curlClient;
  client.setopt_throw(CURLOPT_URL, url.c_str());
  client.setopt_throw(CURLOPT_HTTPAUTH, m_auth.getAuthType());
  // Separately, since a user name may hold a colon.
  if (!m_auth.getUserName().empty() || !m_auth.getPassword().empty()) {
    client.setopt_throw(CURLOPT_USERNAME, m_auth.getUserName().c_str());
    client.setopt_throw(CURLOPT_PASSWORD, m_auth.getPassword().c_str());
  }
  client.setopt_throw(CURLOPT_WRITEFUNCTION, &StaticHttpWriteFunc);
  client.setopt_throw(CURLOPT_WRITEDATA, this);

  if (m_xferType == XferType_Stream) {
    client.setopt_throw(CURLOPT_CONNECTTIMEOUT, WholeSeconds(m_timeoutConnect));
    client.setopt_throw(CURLOPT_TIMEOUT, WholeSeconds(m_timeoutData));
    client.setopt_throw(CURLOPT_SOCKOPTFUNCTION, &set_curl_tcp_keepalive_sockopts);
  } else {
    m_requestStartTime = m_clock();
    client.setopt_throw(CURLOPT_TIMEOUT, WholeSeconds(m_timeoutConnect));
  }
}

int CBrisqEventConnection::set_curl_tcp_keepalive_sockopts(void* /*clientData*/, curl_socket_t socket,
                                                           curlsocktype purpose) {
  if (purpose != CURLSOCKTYPE_IPCXN) return CURL_SOCKOPT_OK;
  for (const auto& [level, name, value] : kKeepAliveOptions) {
    if (setsockopt(socket, level, name, &value, sizeof value) != 0) return CURL_SOCKOPT_ERROR;
  }
  return CURL_SOCKOPT_OK;
}

// ---- The reply

std::size_t CBrisqEventConnection::StaticHttpWriteFunc(void* data, std::size_t size, std::size_t count,
                                                       void* connection) {
  if (!connection) return 0;
  try {
    return static_cast<CBrisqEventConnection*>(connection)->HttpWriteFunc(data, size, count);
  } catch (...) {
    LogCaughtException();  // it must not unwind through libcurl
    return 0;
  }
}

std::size_t CBrisqEventConnection::HttpWriteFunc(void* data, std::size_t size, std::size_t count) {
  const std::size_t length = size * count;
  // An error page is neither an event nor a sign of life, and one that never ends must not hold up the reconnection.
  if (IsError(ReplyStatus())) return 0;
  try {
    m_buffer.append(static_cast<const char*>(data), length);
  } catch (...) {
    LogError("[%s] Catch string assign issue, data size=%d", __func__, static_cast<int>(length));
    return 0;
  }
  if (m_xferType == XferType_Stream) OnData();
  return length;
}

error_code CBrisqEventConnection::ReplyStatus() const {
  HttpStatus status = 0;
  const CURLcode failure = curl_easy_getinfo(m_curlClient->get(), CURLINFO_RESPONSE_CODE, &status);
  return failure == CURLE_OK ? Http_MakeErrorCode(status) : Curl_MakeErrorCode(failure);
}

bool CBrisqEventConnection::AcceptData() {
  if (!ChangeState(ConnectionState_Receiving)) return false;
  m_lastDataTime = m_clock();
  return true;
}

void CBrisqEventConnection::OnData() {
  if (!AcceptData()) return;
  Dispatch(m_buffer, __func__);
  m_buffer.clear();
}

void CBrisqEventConnection::CurlCallback(boost::optional<CURLcode> result) {
  if (m_xferType == XferType_Poll) m_requestCompletedTime = m_clock();
  if (!result) {
    LogError("%s : CBrisqEventConnection was cancled", __func__);
    return;
  }

  const error_code status = ReplyStatus();
  const bool errorPageRefused = *result == CURLE_WRITE_ERROR && IsError(status);
  if (*result == CURLE_OK || *result == CURLE_HTTP_RETURNED_ERROR || errorPageRefused) {
    OnComplete(status);
  } else {
    OnError(Curl_MakeErrorCode(*result));
  }
}

void CBrisqEventConnection::OnComplete(const error_code& code) {
  if (IsError(code)) {
    OnError(code);
    return;
  }
  if (!AcceptData()) return;
  if (m_xferType == XferType_Stream) {
    if (ChangeState(ConnectionState_Ended)) EndStreams();
    return;
  }

  Dispatch(m_buffer, __func__, [operation = __func__](const CBrisqEventHandler& handler) {
    const SEventStreamId& id = handler.GetId();
    LogDebug("%s : Event type[%s] index[%d] triggered", operation, ToText(id.type).c_str(), id.index);
  });
  m_buffer.clear();
  ChangeState(ConnectionState_Idle);
}

void CBrisqEventConnection::OnError(const error_code& code) {
  if (!IsError(code) || !ChangeState(ConnectionState_Ended)) return;
  LogDebug("%s: An error code %d was detected in category %s: %s ", __func__, code.value(), code.category().name(),
           code.message().c_str());
  EndStreams();
}

// ---- Timers

bool CBrisqEventConnection::IsLateTimeout() const {
  if (m_state != ConnectionState_Canceled) return false;
  LogDebug("CBrisqEventConnection wrong stata...[ConnectionState_Canceled]");
  return true;
}

void CBrisqEventConnection::PingTimerTimeout() {
  if (IsLateTimeout()) return;
  const bool silent = m_timeoutHeartbeat > 0ms && m_lastDataTime + m_timeoutHeartbeat < m_clock();
  for (const auto& handler : m_handlers) {
    if (silent) {
      LogError("%s DC[%d] Heartbeat timeout, send EOS to pipeline..", __func__, handler->GetId().index);
      handler->SendEOS();
    } else {
      handler->SendPing();
    }
  }
  FinishPingTick();
}

void CBrisqEventConnection::FinishPingTick() {
  if (m_state == ConnectionState_Ended && m_xferType == XferType_Stream) Setup();
  m_pingTimer->ScheduleIn(m_pingInterval);
}

void CBrisqEventConnection::PollingTimerTimeout() {
  if (IsLateTimeout() || m_xferType != XferType_Poll) return;
  // A request that failed before it could start never completes.
  const bool finished = m_requestStartTime < m_requestCompletedTime || m_state == ConnectionState_Ended;
  if (m_clock() > m_requestStartTime + (finished ? m_pollingInterval : m_timeoutConnect)) Setup();
  m_pollingTimer->ScheduleIn(m_pollingInterval);
}

}  // namespace plenvar::brisq_utility::v1_0
