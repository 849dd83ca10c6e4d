#pragma once

#include <string>

namespace plenvar::brisq_utility::inline v1_0 {

// A model family's defaults for talking to its devices, as the model list words them. CHandlerAuth interprets them.
struct SBrisqAuthProfile {
  std::string UserName;
  std::string Password;
  std::string Secure;
  std::string HttpPort;
  std::string HttpsPort;
  std::string HttpAuth;
  std::string Cipher;
  std::string Delimiters;
};

}  // namespace plenvar::brisq_utility::v1_0
