#include "platform/handlerimpl/asio_curl.h"

#include <chrono>
#include <map>
#include <system_error>
#include <utility>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>
#include <fcntl.h>

#include "platform/handlerimpl/asio_loop.h"

namespace plenvar::handler_impl {

// A multi handle, driven through libcurl's socket interface.
class CCurlMulti : public boost::enable_shared_from_this<CCurlMulti>, private boost::noncopyable {
 public:
  CCurlMulti(const SCurlGlobals& globals, const boost::shared_ptr<CAsioService>& service)
      : m_service(service), m_timer(service->getLoop().context), m_handle(curl_multi_init(), curl_multi_cleanup) {
    Curl_ThrowOnError(m_handle ? globals.result : CURLE_FAILED_INIT);
    curl_multi_setopt(m_handle.get(), CURLMOPT_SOCKETFUNCTION, &OnSocketRequest);
    curl_multi_setopt(m_handle.get(), CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_handle.get(), CURLMOPT_TIMERFUNCTION, &OnTimerRequest);
    curl_multi_setopt(m_handle.get(), CURLMOPT_TIMERDATA, this);
  }

  void Add(CURL* transfer, const CCurlClient::Callback& callback) {
    if (curl_multi_add_handle(m_handle.get(), transfer) != CURLM_OK) Curl_ThrowOnError(CURLE_FAILED_INIT);
    m_callbacks[transfer] = callback;
  }

  // Returns the transfer's callback, which is empty when it wasn't running.
  CCurlClient::Callback Remove(CURL* transfer) {
    auto entry = m_callbacks.extract(transfer);
    if (!entry) return {};
    curl_multi_remove_handle(m_handle.get(), transfer);
    return std::move(entry.mapped());
  }

  void Finish(CURL* transfer, boost::optional<CURLcode> result) {
    if (const auto callback = Remove(transfer)) callback(result);
  }

  void CancelAll() {
    while (!m_callbacks.empty()) {
      Finish(m_callbacks.begin()->first, boost::none);
    }
  }

 private:
  using Descriptor = boost::asio::posix::stream_descriptor;

  // One of libcurl's sockets, which we watch. The reactor gets a duplicate of our own: libcurl may close the socket
  // before it says that it is done with it, and by then its number can belong to another file. The masks hold
  // CURL_POLL_IN and CURL_POLL_OUT.
  struct SWatch : private boost::noncopyable {
    SWatch(boost::asio::io_context& context, curl_socket_t socket)
        : socket(socket), descriptor(context, Duplicate(socket)) {}

    static int Duplicate(curl_socket_t socket) {
      const int copy = fcntl(socket, F_DUPFD_CLOEXEC, 0);
      if (copy < 0) throw std::system_error(errno, std::generic_category(), "duplicating a socket");
      return copy;
    }

    const curl_socket_t socket;
    Descriptor descriptor;
    int wanted = 0;
    int awaited = 0;
  };

  static int OnSocketRequest(CURL* /*transfer*/, curl_socket_t socket, int wanted, void* multi, void* /*watch*/) {
    auto& self = *static_cast<CCurlMulti*>(multi);
    if (wanted == CURL_POLL_REMOVE) {
      self.m_watches.erase(socket);
      return 0;
    }
    try {
      auto& watch = self.m_watches[socket];
      if (!watch) watch = std::make_shared<SWatch>(self.m_service->getLoop().context, socket);
      watch->wanted = wanted;
      self.Await(watch);
    } catch (const std::exception&) {
      // Reporting it here would abort every transfer. This fails only the one that can't be watched.
      self.m_watches.erase(socket);
      self.m_service->post([weakSelf = self.weak_from_this(), socket] {
        if (const auto owner = weakSelf.lock()) owner->Drive(socket, CURL_CSELECT_ERR);
      });
    }
    return 0;
  }

  static int OnTimerRequest(CURLM* /*handle*/, long milliseconds, void* multi) {
    auto& self = *static_cast<CCurlMulti*>(multi);
    if (milliseconds < 0) {
      self.m_timer.cancel();
    } else {
      self.m_timer.expires_after(std::chrono::milliseconds(milliseconds));
      self.m_timer.async_wait(self.m_service->getLoop().WhileAlive(
          self.weak_from_this(), [](CCurlMulti& owner) { owner.Drive(CURL_SOCKET_TIMEOUT, 0); }));
    }
    return 0;
  }

  void Await(const std::shared_ptr<SWatch>& watch) {
    for (const int direction : {CURL_POLL_IN, CURL_POLL_OUT}) {
      if (!(watch->wanted & direction) || (watch->awaited & direction)) continue;
      watch->awaited |= direction;
      // By the time this runs, the socket's number may belong to another transfer; the watch never does.
      const auto onReady = [weakWatch = std::weak_ptr(watch), direction](CCurlMulti& owner) {
        owner.OnReady(weakWatch, direction);
      };
      watch->descriptor.async_wait(direction == CURL_POLL_IN ? Descriptor::wait_read : Descriptor::wait_write,
                                   m_service->getLoop().WhileAlive(weak_from_this(), onReady));
    }
  }

  void OnReady(const std::weak_ptr<SWatch>& weakWatch, int direction) {
    auto watch = weakWatch.lock();
    if (!watch) return;
    watch->awaited &= ~direction;
    if (!(watch->wanted & direction)) return;

    const curl_socket_t socket = watch->socket;
    watch.reset();  // libcurl may be done with the socket by the time this returns, and then the watch goes at once
    Drive(socket, direction == CURL_POLL_IN ? CURL_CSELECT_IN : CURL_CSELECT_OUT);
    if (const auto remaining = weakWatch.lock()) Await(remaining);
  }

  void Drive(curl_socket_t socket, int events) {
    int count = 0;
    curl_multi_socket_action(m_handle.get(), socket, events, &count);
    while (const CURLMsg* message = curl_multi_info_read(m_handle.get(), &count)) {
      try {
        Finish(message->easy_handle, message->data.result);
      } catch (...) {
        // The service gets to report it, but only after the other transfers have had their turn.
        m_service->post([error = std::current_exception()] { std::rethrow_exception(error); });
      }
    }
  }

  const boost::shared_ptr<CAsioService> m_service;
  boost::asio::steady_timer m_timer;
  std::map<curl_socket_t, std::shared_ptr<SWatch>> m_watches;
  std::map<CURL*, CCurlClient::Callback> m_callbacks;                    // of the running transfers
  const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> m_handle;  // last: its clean-up still calls back
};

const SCurlGlobals& GetCurlGlobals() {
  static const SCurlGlobals globals{curl_global_init(CURL_GLOBAL_ALL)};
  return globals;
}

CAsioCurl::CAsioCurl(const boost::shared_ptr<CAsioService>& service)
    : m_service(service), m_multi(boost::make_shared<CCurlMulti>(GetCurlGlobals(), service)) {}

void CAsioCurl::shutdown() {
  post([weakMulti = m_multi->weak_from_this()] {
    if (const auto multi = weakMulti.lock()) multi->CancelAll();
  });
}

CCurlClient::CCurlClient(const SCurlGlobals& globals, boost::shared_ptr<CCurlMulti> multi)
    : m_multi(std::move(multi)), m_handle(curl_easy_init(), curl_easy_cleanup) {
  Curl_ThrowOnError(m_handle ? globals.result : CURLE_FAILED_INIT);
}

CCurlClient::~CCurlClient() { m_multi->Remove(get()); }

void CCurlClient::activate(const Callback& callback) {
  // Otherwise a transfer that ends during its name lookup waits for the lookup, and the whole loop with it.
  setopt_throw(CURLOPT_QUICK_EXIT, 1L);
  m_multi->Add(get(), callback);
}

void CCurlClient::cancelAll() { m_multi->Finish(get(), boost::none); }

}  // namespace plenvar::handler_impl
