#pragma once

#include <string>
#include <vector>

#include <curl/curl.h>

namespace plenvar::test {

// One request with bare libcurl, so that the simulator is checked by a client that shares no code with it.
struct STransfer {
  std::string url;
  std::string method = "GET";
  std::string body{};
  std::string login{};  // "user:password"
  unsigned long schemes = CURLAUTH_ANY;
  std::string trustedPem{};
  size_t leaveAfterChunks = 0;  // 0 stays to the end
};

struct SOutcome {
  CURLcode result = CURLE_OK;
  long status = 0;
  std::vector<std::string> chunks;
  std::string body;
};

SOutcome Perform(const STransfer& transfer);

}  // namespace plenvar::test
