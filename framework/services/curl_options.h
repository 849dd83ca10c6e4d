#pragma once

// How a transfer is aimed at a camera. Requests and event channels share these rules.
// Every function throws boost::system::system_error for an option that libcurl refuses.

#include <string>

#include <curl/curl.h>

#include "framework/services/handler_auth.h"
#include "platform/handlerimpl/http_errors.h"

namespace plenvar::brisq_http_utility::inline v1_0 {

template <typename T>
void SetCurlOption(CURL* handle, CURLoption option, T value) {
  handler_impl::Curl_ThrowOnError(curl_easy_setopt(handle, option, value));
}

// Requires TLS for a transfer of `url`, verified as the TLS settings say, with the profile's ciphers.
void RequireTls(CURL* handle, const std::string& url, const CHandlerAuth& auth);

// Returns `url` with the profile's port and, at the high security level, as HTTPS; then TLS is required as well.
std::string ApplyPortAndSecurity(CURL* handle, const std::string& url, const CHandlerAuth& auth);

}  // namespace plenvar::brisq_http_utility::v1_0
