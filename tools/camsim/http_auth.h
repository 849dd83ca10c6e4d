#pragma once

#include <string>
#include <vector>

#include "tools/camsim/http_message.h"

namespace plenvar::camsim {

// Checks Basic and Digest credentials. Immutable, so any thread may use it.
//
// libmicrohttpd's own Digest check gives equal requests of the same second one nonce and then refuses the later ones as
// replays, which would fail tests at random. This one keeps a single nonce and doesn't look for replays.
class CHttpAuth {
 public:
  CHttpAuth(Auth offered, std::string user, std::string password);

  // The scheme of the request's Authorization header, right or wrong.
  static Auth SchemeOf(const SRequest& request);

  bool Admits(const SRequest& request) const;

  // The WWW-Authenticate values of a refusal.
  std::vector<std::string> Challenges() const;

 private:
  bool Offers(Auth scheme) const;
  bool MatchesDigest(const SRequest& request, const std::string& credentials) const;

  Auth m_offered;
  std::string m_user;
  std::string m_password;
  std::string m_nonce;
};

}  // namespace plenvar::camsim
