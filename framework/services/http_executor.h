#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <curl/curl.h>

#include "framework/services/brisq_url.h"
#include "framework/services/curl_options.h"
#include "framework/services/handler_auth.h"
#include "platform/handlerapi/error.h"
#include "platform/handlerimpl/binary_data.h"

namespace plenvar::brisq_http_utility::inline v1_0 {

using namespace device_handler;
using brisq_camera_base::SBrisqUrl;

struct SFreeHeaderList {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SFreeHeaderList>;

// The errors that callers give for a request without a path, and when they get no executor.
CError NullRequestError();
CError NoExecutorError();

// The synchronous HTTP client for one camera. Every request goes to the profile's port, and over TLS when the profile
// says so. Threads that share an executor wait for each other's requests.
class CHttpExecutor : private boost::noncopyable {
 public:
  enum HTTP_METHOD : int { HTTP_GET_OR_DELETE = 0, HTTP_POST = 1, HTTP_PUT = 4 };

  // Gets the libcurl handle just before each transfer, with the executor locked. A failure ends the request.
  using OptionHook = boost::function<CURLcode(void*, HTTP_METHOD)>;

  // Empty when libcurl gives no handle. A time-out of 0 is no limit; a `binary` executor answers in Base64.
  static boost::shared_ptr<CHttpExecutor> CreateHttpExecutor(const CHandlerAuth& auth, const std::string& host,
                                                             int timeoutSeconds, bool binary);

  CHttpExecutor();
  virtual ~CHttpExecutor();

  // 0, or CURLE_FAILED_INIT.
  unsigned char Initialize();

  // A failing HTTP status is an error, and its body is handed out all the same.
  CError HttpGet(const std::string& url, std::string& reply, std::string& contentType);
  CError HttpGet(const std::string& url, std::string& reply);
  CError HttpGet(const SBrisqUrl& request, std::string& reply, std::string& contentType);
  CError HttpPut(const std::string& url, const std::string& body, std::string& reply);
  CError HttpPost(const std::string& url, const std::string& body, std::string& reply);
  // The body is not sent.
  CError HttpDelete(const std::string& url, const std::string& body, std::string& reply);

  void SetHttpOptFunc(const OptionHook& hook);
  void SetTimeout(int seconds);
  void setAuthentication(const CHandlerAuth& auth);

  // The authentication methods that the server offered in the last request.
  long getLastSecussedAuthType() const { return m_lastOfferedAuth; }

  static const char* GetLastError(int code);

 private:
  template <typename SetMethodOptions>
  CError Send(const std::string& url, HTTP_METHOD method, SetMethodOptions setMethodOptions, std::string& reply);
  template <typename SetMethodOptions>
  void Transfer(const std::string& url, HTTP_METHOD method, SetMethodOptions setMethodOptions);

  CURLcode SetCommonOption(const std::string& url);
  void SetXmlHeaders();
  std::string GetHttpData() const;

  template <typename T>
  void setopt_throw(CURLoption option, T value) {
    SetCurlOption(m_handle, option, value);
  }

  template <typename T>
  T GetInfo(CURLINFO info) const;

  static std::size_t HttpWriter(char* data, std::size_t size, std::size_t count, void* executor);
  static std::size_t HttpReader(char* destination, std::size_t size, std::size_t count, void* executor);
  static int HttpSeeker(void* executor, curl_off_t offset, int origin);

  // libcurl's global state lives while there is an executor.
  static int cs_obj_cnt;

  boost::mutex m_mutex;  // held for the whole of a request
  CURL* m_handle = nullptr;
  int m_timeoutSeconds = 0;
  OptionHook m_optionHook;
  CHandlerAuth m_auth;
  std::string m_host;
  std::atomic<long> m_lastOfferedAuth = -1;
  bool m_binary = false;

  HeaderList m_xmlHeaders;
  std::string m_upload;
  std::size_t m_uploaded = 0;
  handler_impl::CBinaryData m_received;
};

}  // namespace plenvar::brisq_http_utility::v1_0
