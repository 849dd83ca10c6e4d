#pragma once

#include <string>

#include <netinet/in.h>

namespace plenvar::camsim {

struct SCertificate {
  std::string certificatePem;
  std::string keyPem;
};

// A fresh key with a self-signed certificate that is valid for `address` and for nothing else.
SCertificate MakeCertificate(const in_addr& address);

}  // namespace plenvar::camsim
