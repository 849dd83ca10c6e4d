#pragma once

// Whom we trust over TLS. Both settings come from the environment, and are read for every connection.

#include <string>

#include <boost/optional.hpp>

namespace plenvar::brisq_http_utility::inline v1_0 {

// BRISQ_TLS_CA_FILE: the certificates to trust in place of the system's.
boost::optional<std::string> TrustedCertificatesFile();

// False for the addresses that BRISQ_TLS_UNVERIFIED_HOSTS lists.
bool MustVerifyCertificate(const std::string& host);

}  // namespace plenvar::brisq_http_utility::v1_0
