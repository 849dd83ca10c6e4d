#include "framework/services/tls_settings.h"

#include <cstdlib>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>

#include "framework/services/text.h"

namespace plenvar::brisq_http_utility::inline v1_0 {

using brisq_utility::OrEmpty;

boost::optional<std::string> TrustedCertificatesFile() {
  const std::string path = OrEmpty(std::getenv("BRISQ_TLS_CA_FILE"));
  return {!path.empty(), path};
}

bool MustVerifyCertificate(const std::string& host) {
  for (const std::string& listed : brisq_utility::Split(OrEmpty(std::getenv("BRISQ_TLS_UNVERIFIED_HOSTS")), ',')) {
    if (!host.empty() && boost::iequals(boost::trim_copy(listed), host)) return false;
  }
  return true;
}

}  // namespace plenvar::brisq_http_utility::v1_0
