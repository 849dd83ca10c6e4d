#include "framework/services/curl_options.h"

#include "framework/services/tls_settings.h"
#include "framework/services/url_text.h"

namespace plenvar::brisq_http_utility::inline v1_0 {

using namespace brisq_utility;

void RequireTls(CURL* handle, const std::string& url, const CHandlerAuth& auth) {
  constexpr long kCheckHostName = 2;
  const bool verify = MustVerifyCertificate(HostOf(url));
  SetCurlOption(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  SetCurlOption(handle, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L);
  SetCurlOption(handle, CURLOPT_SSL_VERIFYHOST, verify ? kCheckHostName : 0L);

  if (const auto trusted = TrustedCertificatesFile()) {
    SetCurlOption(handle, CURLOPT_CAINFO, trusted->c_str());
    SetCurlOption(handle, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }

  // Current TLS libraries refuse the profile's default list, so it stands for the library's own.
  if (auth.getHttpsCipher() != CHandlerAuth::kDefaultCipher) {
    SetCurlOption(handle, CURLOPT_SSL_CIPHER_LIST, auth.getHttpsCipher().c_str());
  }
}

std::string ApplyPortAndSecurity(CURL* handle, const std::string& url, const CHandlerAuth& auth) {
  std::string target = ForcePort(url, auth.getPort());
  if (auth.getSecure() != CHandlerAuth::SECURE_HIGH) return target;
  RequireTls(handle, target, auth);
  return ForceScheme(target, "https");
}

}  // namespace plenvar::brisq_http_utility::v1_0
