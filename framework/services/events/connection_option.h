#pragma once

#include <string>

#include <boost/optional.hpp>

#include "framework/services/handler_auth.h"

namespace plenvar::brisq_utility::inline v1_0 {

enum EventXferType : int {
  XferType_Poll = 0,    // a request at every polling interval
  XferType_Once = 1,    // one request for each activation
  XferType_Stream = 2,  // one request, whose reply doesn't end
};

// How to reach a camera's event channel. Times are in milliseconds, and 0 turns each off.
struct SBrisqEventConnectionOption {
  EventXferType XferType = XferType_Stream;
  bool SecureInUrl = false;         // the URL decides on TLS and on the port, not the credentials
  bool RestartAfterChange = false;  // each further handler has the request made again
  std::string url{};                // also the channel's key. It may hold the password.
  brisq_http_utility::CHandlerAuth auth{};
  int PingInterval = 1000;  // a stream that has ended is also reopened at this pace
  boost::optional<int> PollingInterval{};
  boost::optional<int> TimeoutData{};       // for the whole of a stream
  boost::optional<int> TimeoutConnect{};    // for a stream to connect, or for the whole of any other request
  boost::optional<int> TimeoutHeartbeat{};  // the silence after which the handlers end their streams
};

}  // namespace plenvar::brisq_utility::v1_0
