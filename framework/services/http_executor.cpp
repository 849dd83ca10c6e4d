#include "framework/services/http_executor.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>

#include <boost/make_shared.hpp>
#include <boost/system/system_error.hpp>
#include <boost/thread/lock_guard.hpp>
#include <glib.h>

#include "framework/services/log.h"
#include "framework/services/text.h"
#include "framework/services/url_text.h"
#include "platform/handlerimpl/http_errors.h"

namespace plenvar::brisq_http_utility::inline v1_0 {
namespace {

using namespace brisq_utility;
using namespace handler_impl;

constexpr std::size_t kInitialReplyCapacity = 1024;

constexpr const char* kXmlHeaders[] = {
    "Content-Type: application/xml",
    "Connection: keep-alive",
    "Cache-Control: no-cache",
    "Pragma: no-cache",
    "User-Agent: Mozilla/4.0 (Windows XP 5.1) Java/1.6.0_16",
};

// Guards cs_obj_cnt. Unlike Boost's it has no destructor, so a retry thread can still use it while the process exits.
constinit std::mutex g_countMutex;

CError UnknownHttpError() { return {kGeneralFailure, kFromHandler, "Uknown http interface error."}; }

}  // namespace

CError NullRequestError() { return {kInvalidRequest, kFromHandler, "invalid NULL request !"}; }

CError NoExecutorError() { return {kGeneralFailure, kFromHandler, "Can't allocate Http interface resource."}; }

int CHttpExecutor::cs_obj_cnt = 0;

boost::shared_ptr<CHttpExecutor> CHttpExecutor::CreateHttpExecutor(const CHandlerAuth& auth, const std::string& host,
                                                                   int timeoutSeconds, bool binary) {
  auto executor = boost::make_shared<CHttpExecutor>();
  if (executor->Initialize() != CURLE_OK) return {};
  executor->m_timeoutSeconds = timeoutSeconds;
  executor->m_host = host;
  executor->m_auth = auth;
  executor->m_binary = binary;
  return executor;
}

CHttpExecutor::CHttpExecutor() {
  m_received.reserve(kInitialReplyCapacity);
  const std::lock_guard lock(g_countMutex);
  if (cs_obj_cnt++ == 0) curl_global_init(CURL_GLOBAL_ALL);
}

CHttpExecutor::~CHttpExecutor() {
  curl_easy_cleanup(m_handle);
  m_xmlHeaders.reset();
  const std::lock_guard lock(g_countMutex);
  if (--cs_obj_cnt == 0) curl_global_cleanup();
}

unsigned char CHttpExecutor::Initialize() {
  const boost::lock_guard lock(m_mutex);
  if (!m_handle) m_handle = curl_easy_init();
  return m_handle ? CURLE_OK : CURLE_FAILED_INIT;
}

CError CHttpExecutor::HttpGet(const std::string& url, std::string& reply, std::string& contentType) {
  const boost::lock_guard lock(m_mutex);
  try {
    Transfer(url, HTTP_GET_OR_DELETE, [] {});
    // A server that asked for nothing has accepted what the profile says.
    if (m_lastOfferedAuth == CURLAUTH_NONE) m_lastOfferedAuth = m_auth.getAuthType();
    try {
      contentType = OrEmpty(GetInfo<const char*>(CURLINFO_CONTENT_TYPE));
      reply = GetHttpData();
    } catch (const std::bad_alloc&) {
      reply = "Unexpected binary data";
      Curl_ThrowOnError(CURLE_WRITE_ERROR);
    }
    Http_ThrowOnError(GetInfo<long>(CURLINFO_RESPONSE_CODE));
    return CError::Success();
  } catch (const boost::system::system_error& error) {
    return TranslateError(error.code());
  } catch (...) {
    return UnknownHttpError();
  }
}

CError CHttpExecutor::HttpGet(const std::string& url, std::string& reply) {
  std::string contentType;
  return HttpGet(url, reply, contentType);
}

CError CHttpExecutor::HttpGet(const SBrisqUrl& request, std::string& reply, std::string& contentType) {
  if (request.base.empty()) return NullRequestError();
  return HttpGet(request.ToString(m_host), reply, contentType);
}

CError CHttpExecutor::HttpPut(const std::string& url, const std::string& body, std::string& reply) {
  const auto setOptions = [&] {
    m_upload = body;
    m_uploaded = 0;
    setopt_throw(CURLOPT_UPLOAD, 1L);
    setopt_throw(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
    setopt_throw(CURLOPT_READFUNCTION, &HttpReader);
    setopt_throw(CURLOPT_READDATA, this);
    // When the method is negotiated, the body goes out again after the server's challenge.
    setopt_throw(CURLOPT_SEEKFUNCTION, &HttpSeeker);
    setopt_throw(CURLOPT_SEEKDATA, this);
    SetXmlHeaders();
  };
  return Send(url, HTTP_PUT, setOptions, reply);
}

CError CHttpExecutor::HttpPost(const std::string& url, const std::string& body, std::string& reply) {
  const auto setOptions = [&] {
    setopt_throw(CURLOPT_POST, 1L);
    setopt_throw(CURLOPT_POSTFIELDS, body.data());
    setopt_throw(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    SetXmlHeaders();
  };
  return Send(url, HTTP_POST, setOptions, reply);
}

CError CHttpExecutor::HttpDelete(const std::string& url, const std::string& /*body*/, std::string& reply) {
  const auto setOptions = [&] { setopt_throw(CURLOPT_CUSTOMREQUEST, "DELETE"); };
  return Send(url, HTTP_GET_OR_DELETE, setOptions, reply);
}

void CHttpExecutor::SetHttpOptFunc(const OptionHook& hook) {
  const boost::lock_guard lock(m_mutex);
  m_optionHook = hook;
}

void CHttpExecutor::SetTimeout(int seconds) {
  const boost::lock_guard lock(m_mutex);
  m_timeoutSeconds = seconds;
}

void CHttpExecutor::setAuthentication(const CHandlerAuth& auth) {
  const boost::lock_guard lock(m_mutex);
  m_auth = auth;
}

const char* CHttpExecutor::GetLastError(int code) { return curl_easy_strerror(static_cast<CURLcode>(code)); }

// A request that changes something on the camera. Unlike reads, these leave a line in the log.
template <typename SetMethodOptions>
CError CHttpExecutor::Send(const std::string& url, HTTP_METHOD method, SetMethodOptions setMethodOptions,
                           std::string& reply) {
  const auto start = std::chrono::steady_clock::now();
  const auto logOutcome = [&](const char* label, const std::string& outcome) {
    const auto elapsed = (std::chrono::steady_clock::now() - start) / std::chrono::milliseconds(1);
    LogDebug("[URL, cost-time=%lums]%s, %s:%s", static_cast<unsigned long>(elapsed), HideCredentials(url).c_str(),
             label, outcome.c_str());
  };

  const boost::lock_guard lock(m_mutex);
  try {
    Transfer(url, method, setMethodOptions);
    reply = GetHttpData();
    Http_ThrowOnError(GetInfo<long>(CURLINFO_RESPONSE_CODE));
    logOutcome("return", reply);
    return CError::Success();
  } catch (const boost::system::system_error& error) {
    logOutcome("Error", error.code().message());
    return TranslateError(error.code());
  } catch (...) {
    return UnknownHttpError();
  }
}

template <typename SetMethodOptions>
void CHttpExecutor::Transfer(const std::string& url, HTTP_METHOD method, SetMethodOptions setMethodOptions) {
  Curl_ThrowOnError(SetCommonOption(url));
  setMethodOptions();
  if (m_optionHook) Curl_ThrowOnError(m_optionHook(m_handle, method));
  Curl_ThrowOnError(curl_easy_perform(m_handle));
  m_lastOfferedAuth = GetInfo<long>(CURLINFO_HTTPAUTH_AVAIL);
}

CURLcode CHttpExecutor::SetCommonOption(const std::string& url) {
  if (!m_handle) return CURLE_FAILED_INIT;
  m_received.clear();
  curl_easy_reset(m_handle);
  setopt_throw(CURLOPT_NOSIGNAL, 1L);
  setopt_throw(CURLOPT_TCP_NODELAY, 1L);
  setopt_throw(CURLOPT_USERNAME, m_auth.getUserName().c_str());
  setopt_throw(CURLOPT_PASSWORD, m_auth.getPassword().c_str());
  if (!HasScheme(url)) return CURLE_URL_MALFORMAT;

  setopt_throw(CURLOPT_HTTPAUTH, m_auth.getAuthType());
  setopt_throw(CURLOPT_URL, ApplyPortAndSecurity(m_handle, url, m_auth).c_str());
  setopt_throw(CURLOPT_WRITEFUNCTION, &HttpWriter);
  setopt_throw(CURLOPT_WRITEDATA, this);
  setopt_throw(CURLOPT_TIMEOUT, static_cast<long>(m_timeoutSeconds));
  return CURLE_OK;
}

void CHttpExecutor::SetXmlHeaders() {
  m_xmlHeaders.reset();
  for (const char* header : kXmlHeaders) {
    curl_slist* const head = curl_slist_append(m_xmlHeaders.get(), header);
    if (!head) Curl_ThrowOnError(CURLE_OUT_OF_MEMORY);
    if (!m_xmlHeaders) m_xmlHeaders.reset(head);
  }
  setopt_throw(CURLOPT_HTTPHEADER, m_xmlHeaders.get());
}

std::string CHttpExecutor::GetHttpData() const {
  if (!m_binary) return {m_received.begin(), m_received.end()};
  const std::unique_ptr<gchar, decltype(&g_free)> text(g_base64_encode(m_received.data(), m_received.size()), g_free);
  return OrEmpty(text.get());
}

template <typename T>
T CHttpExecutor::GetInfo(CURLINFO info) const {
  T value{};
  Curl_ThrowOnError(curl_easy_getinfo(m_handle, info, &value));
  return value;
}

std::size_t CHttpExecutor::HttpWriter(char* data, std::size_t size, std::size_t count, void* executor) {
  CBinaryData& received = static_cast<CHttpExecutor*>(executor)->m_received;
  const std::size_t length = size * count;
  try {
    received.insert(received.end(), data, data + length);
    return length;
  } catch (...) {
    LogDebug("[%s]CORE::Catch string assign issue, data size=%d", __func__, static_cast<int>(length));
    return length - 1;  // any other count makes libcurl give up
  }
}

std::size_t CHttpExecutor::HttpReader(char* destination, std::size_t size, std::size_t count, void* executor) {
  auto& self = *static_cast<CHttpExecutor*>(executor);
  const std::size_t copied = self.m_upload.copy(destination, size * count, self.m_uploaded);
  self.m_uploaded += copied;
  return copied;
}

int CHttpExecutor::HttpSeeker(void* executor, curl_off_t offset, int origin) {
  auto& self = *static_cast<CHttpExecutor*>(executor);
  if (origin != SEEK_SET || static_cast<std::size_t>(offset) > self.m_upload.size()) return CURL_SEEKFUNC_FAIL;
  self.m_uploaded = static_cast<std::size_t>(offset);
  return CURL_SEEKFUNC_OK;
}

}  // namespace plenvar::brisq_http_utility::v1_0
