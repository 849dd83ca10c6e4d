#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <string>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <curl/curl.h>

#include "framework/services/events/connection_option.h"
#include "framework/services/events/event_handler.h"
#include "framework/services/events/event_timer.h"

namespace plenvar::handler_impl {
class CCurlClient;
}  // namespace plenvar::handler_impl

namespace plenvar::brisq_utility::inline v1_0 {

// One HTTP event channel to a camera, streamed or polled. It hands its handlers all that it receives, has them ping
// their pipelines, has them end their streams when the channel fails or falls silent, and reconnects.
//
// The event service owns it. It is made, used and destroyed on the event loop only, and its timers and its transfer go
// with it, so nothing calls it once it is gone.
class CBrisqEventConnection : private boost::noncopyable {
 public:
  enum ConnectionState : int {
    ConnectionState_Idle = 0,  // activated, with no request running
    ConnectionState_Requesting = 1,
    ConnectionState_Receiving = 2,
    ConnectionState_Ended = 3,     // the stream ended, or the request failed
    ConnectionState_Canceled = 4,  // only `Activate` leaves it
  };

  // Steady, so that setting the wall clock neither ends a stream nor prolongs an alarm.
  using TimePoint = std::chrono::steady_clock::time_point;
  using Clock = boost::function<TimePoint()>;

  static boost::shared_ptr<CBrisqEventConnection> Create(const boost::shared_ptr<CBrisqEventService>& service,
                                                         const SBrisqEventConnectionOption& option);
  CBrisqEventConnection(const boost::shared_ptr<CBrisqEventService>& service, const SBrisqEventConnectionOption& option,
                        Clock clock = std::chrono::steady_clock::now);

  // A hook: called for every request, when its options are set and before it starts.
  virtual void SetupConnection();
  virtual bool IsEmpty();
  virtual void Cancel();
  // It takes the place of its equal.
  virtual void AddEventHandler(const boost::shared_ptr<CBrisqEventHandler>& handler);
  virtual void DelEventHandler(const boost::shared_ptr<CBrisqEventHandler>& handler);
  virtual void DelEventHandler(int camera, BrisqEventType type, int index);
  virtual ~CBrisqEventConnection();
  // False, with nothing changed, when the present state doesn't lead to that one.
  virtual bool ChangeState(ConnectionState state);
  // Makes the request.
  virtual void Setup();
  // Starts the timers and the first request.
  virtual void Activate();
  // More of a stream is in the buffer.
  virtual void OnData();
  virtual void OnError(const boost::system::error_code& code);
  virtual void OnComplete(const boost::system::error_code& code);
  virtual void PingTimerTimeout();
  virtual void PollingTimerTimeout();
  virtual void CurlCallback(boost::optional<CURLcode> result);
  virtual std::size_t HttpWriteFunc(void* data, std::size_t size, std::size_t count);

 protected:
  // libcurl's callbacks, which a `SetupConnection` may set as well.
  static std::size_t StaticHttpWriteFunc(void* data, std::size_t size, std::size_t count, void* connection);
  static int set_curl_tcp_keepalive_sockopts(void* clientData, curl_socket_t socket, curlsocktype purpose);

  // Moves to Receiving and notes the time. False when the present state takes no data.
  bool AcceptData();
  // Has every handler parse the text and report. `onMatch` is called in between, for those that the text concerns.
  void Dispatch(const std::string& text, const char* operation,
                const boost::function<void(const CBrisqEventHandler&)>& onMatch = {});
  // True, and logged, for an expiry that was already on its way when the channel was cancelled.
  bool IsLateTimeout() const;
  // The end of every ping tick: reopens a stream that has ended, and schedules the next tick.
  void FinishPingTick();

  const std::string m_url;
  const bool m_secureInUrl;
  const bool m_restartAfterChange;
  const brisq_http_utility::CHandlerAuth m_auth;
  const std::chrono::milliseconds m_pollingInterval;
  const std::chrono::milliseconds m_pingInterval;
  const std::chrono::milliseconds m_timeoutData;
  const std::chrono::milliseconds m_timeoutConnect;
  const std::chrono::milliseconds m_timeoutHeartbeat;
  ConnectionState m_state = ConnectionState_Idle;
  std::list<boost::shared_ptr<CBrisqEventHandler>> m_handlers;  // in order of attachment
  const EventXferType m_xferType;
  TimePoint m_lastDataTime;
  TimePoint m_requestStartTime;
  TimePoint m_requestCompletedTime;
  std::string m_buffer;
  const boost::shared_ptr<handler_impl::CCurlClient> m_curlClient;
  const boost::shared_ptr<CBrisqEventTimer> m_pingTimer;
  const boost::shared_ptr<CBrisqEventTimer> m_pollingTimer;
  const Clock m_clock;

 private:
  // Returns the URL to ask for.
  std::string ApplySecurity();
  void SetRequestOptions(const std::string& url);
  boost::system::error_code ReplyStatus() const;
  void EndStreams();
};

}  // namespace plenvar::brisq_utility::v1_0
