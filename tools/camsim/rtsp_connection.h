#pragma once

#include <string>

#include <boost/function.hpp>

#include "tools/camsim/documents.h"
#include "tools/camsim/http_server.h"

namespace plenvar::camsim {

// A medium that a client has set up.
struct SRtspSetup {
  int channel = 0;
  std::string medium;  // "video" or "audio"

  bool operator==(const SRtspSetup&) const = default;
};

// Speaks RTSP with the client at `socket`, on the calling thread, until the connection ends. The socket stays the
// caller's.
void ServeRtspConnection(int socket, const CDocuments& documents, const SHttpOptions& options,
                         const boost::function<void(const SRtspSetup&)>& onSetup);

}  // namespace plenvar::camsim
