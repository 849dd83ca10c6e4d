#pragma once

// The host's credentials in the forms that URLs and libcurl take.

#include <string>

#include "platform/handlerapi/authentication.h"

namespace plenvar::talvo_camera {

using namespace device_handler;

// The port is empty when the credentials name none.
void ConvertAuthentication(const CAuthentication& credentials, std::string& scheme, std::string& method,
                           std::string& port);

// libcurl's mask for a method's name in capitals; any method for other texts.
long MyAuthMethodFromString(const std::string& name);

// "scheme://user:password@location", percent-encoded so that no password can change where it points. Never log it.
std::string UrlWithCredentials(const std::string& scheme, const CAuthentication& credentials,
                               const std::string& location);
// The same for a log line: "scheme://user@location".
std::string UrlWithUserName(const std::string& scheme, const CAuthentication& credentials, const std::string& location);

}  // namespace plenvar::talvo_camera
