#include "vendor/credentials.h"

#include <string_view>
#include <utility>

#include <curl/curl.h>

#include "framework/services/handler_auth.h"
#include "framework/services/text.h"
#include "framework/services/url_text.h"

namespace plenvar::talvo_camera {

using brisq_http_utility::CHandlerAuth;
using brisq_utility::OrEmpty;
using brisq_utility::PercentEncode;

void ConvertAuthentication(const CAuthentication& credentials, std::string& scheme, std::string& method,
                           std::string& port) {
  const CHandlerAuth::SECURE_LEVEL level = CHandlerAuth::scureFromString(OrEmpty(credentials.getSecure()));
  scheme = level == CHandlerAuth::SECURE_HIGH ? "https" : "http";
  method = level == CHandlerAuth::SECURE_MID ? "DIGEST" : "BASIC";
  port = OrEmpty(credentials.getPort());
  if (port == "0") port.clear();
}

long MyAuthMethodFromString(const std::string& name) {
  constexpr std::pair<std::string_view, unsigned long> kMethods[] = {
      {"BASIC", CURLAUTH_BASIC},
      {"DIGEST", CURLAUTH_DIGEST},
      {"DIGEST_IE", CURLAUTH_DIGEST_IE},
      {"GSSNEGOTIATE", CURLAUTH_GSSNEGOTIATE},
  };
  for (const auto& [method, mask] : kMethods) {
    if (name == method) return static_cast<long>(mask);
  }
  return brisq_http_utility::kAuthAny;
}

std::string UrlWithCredentials(const std::string& scheme, const CAuthentication& credentials,
                               const std::string& location) {
  return scheme + "://" + PercentEncode(OrEmpty(credentials.getUsername())) + ':' +
         PercentEncode(OrEmpty(credentials.getPassword())) + '@' + location;
}

std::string UrlWithUserName(const std::string& scheme, const CAuthentication& credentials,
                            const std::string& location) {
  return scheme + "://" + PercentEncode(OrEmpty(credentials.getUsername())) + '@' + location;
}

}  // namespace plenvar::talvo_camera
