#pragma once

#include <boost/optional.hpp>

#include "tools/camsim/documents.h"
#include "tools/camsim/http_message.h"

namespace plenvar::camsim {

// Answers a GET of "/Live/ID/video" or "/Live/ID/audio" with that medium of streaming channel ID, a frame in each part.
// Empty for any other request, and for a medium that the channel doesn't have. GStreamer must be initialised.
boost::optional<SReply> ServeMultipartMedia(const CDocuments& documents, const SRequest& request);

}  // namespace plenvar::camsim
