#pragma once

// Any number of libcurl transfers on one event loop, which wakes only when a socket or a time-out needs it.

#include <memory>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <curl/curl.h>

#include "platform/handlerimpl/asio_service.h"
#include "platform/handlerimpl/http_errors.h"

namespace plenvar::handler_impl {

class CCurlMulti;

// The proof that libcurl is initialised. It stays so, since a transfer may run until the process ends.
struct SCurlGlobals {
  CURLcode result;
};
const SCurlGlobals& GetCurlGlobals();

// The transfers of one service. Any thread may call it.
class CAsioCurl : private boost::noncopyable {
 public:
  explicit CAsioCurl(const boost::shared_ptr<CAsioService>& service);

  void post(const CAsioService::Job& job) { m_service->post(job); }
  boost::shared_ptr<CCurlMulti> getMulti() const { return m_multi; }
  // Has the loop cancel every transfer.
  void shutdown();

 private:
  const boost::shared_ptr<CAsioService> m_service;
  const boost::shared_ptr<CCurlMulti> m_multi;
};

// One transfer at a time. Use and destroy it on the loop only, and not from inside one of libcurl's own callbacks.
// Failures are thrown as boost::system::system_error.
class CCurlClient : private boost::noncopyable {
 public:
  // The result is empty when the transfer was cancelled.
  using Callback = boost::function<void(boost::optional<CURLcode>)>;

  CCurlClient(const SCurlGlobals& globals, boost::shared_ptr<CCurlMulti> multi);
  // Drops a running transfer without calling back.
  ~CCurlClient();

  CURL* get() const { return m_handle.get(); }

  template <typename T>
  void setopt_throw(CURLoption option, T value) {
    Curl_ThrowOnError(curl_easy_setopt(get(), option, value));
  }

  // Starts the transfer. The callback is called once, never from inside this call.
  void activate(const Callback& callback);
  // A running transfer's callback is called before this returns.
  void cancelAll();

 private:
  const boost::shared_ptr<CCurlMulti> m_multi;
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_handle;
};

}  // namespace plenvar::handler_impl
