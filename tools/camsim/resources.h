#pragma once

#include "tools/camsim/documents.h"
#include "tools/camsim/http_message.h"

namespace plenvar::camsim {

// What a healthy device answers to a request for a document or a command. Streams are not among them.
//
// A dome's stored presets and recorded patterns become documents at their paths, and one that is missing can't be run.
SReply ServeResource(CDocuments& documents, const SRequest& request);

}  // namespace plenvar::camsim
