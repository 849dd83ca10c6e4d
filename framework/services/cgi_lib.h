#pragma once

#include <string>
#include <vector>

#include "framework/services/brisq_url.h"
#include "framework/services/handler_auth.h"
#include "platform/handlerapi/error.h"

namespace plenvar::brisq_utility::inline v1_0 {

using namespace device_handler;
using brisq_camera_base::SBrisqUrl;
using brisq_http_utility::CHandlerAuth;

// Sends the requests that the data files describe, each with an executor of its own. Safe on any thread.
class CBrisqCgiLib {
 public:
  // One GET. On success `auth` keeps the methods that the camera offered.
  static CError brisqCgiGetRawResponse(const SBrisqUrl& request, const std::string& host, CHandlerAuth& auth,
                                       std::string& reply, int timeoutSeconds, bool binary);

  // One GET, then `brisqParseContent`. Only an `auth` that takes any method keeps the ones that the camera offered.
  static CError brisqCgiGetQueryResult(const SBrisqUrl& request, const std::string& host, CHandlerAuth& auth,
                                       std::vector<std::string>& values, int timeoutSeconds);

  // Appends one value for each response key, up to the first that fails. In an XML answer a key is a path for
  // `searchResultFromXmlContent`; in any other it is the text that precedes the value.
  static CError brisqParseContent(const std::string& answer, const SBrisqUrl& request, const std::string& contentType,
                                  const std::string& delimiters, std::vector<std::string>& values);
};

// Walks a document along a path such as "R=Root,T=Tag,A=attribute": the root, the tags below it, and perhaps an
// attribute. Returns an RtnCode. Another root or a missing attribute is no failure: `value` stays as it is.
int searchResultFromXmlContent(const std::string& path, const std::string& xml, std::string& value);

}  // namespace plenvar::brisq_utility::v1_0
