/*
 * Decides whether a request's Authorization header fits the user and password, and builds the
 * challenges for a refusal. Admits finds the scheme, checks that it is offered, and then compares
 * either the Base64 text or a Digest response that MatchesDigest computes afresh. Challenges must
 * announce the same realm and nonce that go into that computation, or no client could give a
 * matching response.
 */
#include "tools/camsim/http_auth.h"

#include <iomanip>
#include <random>
#include <sstream>

#include "tools/camsim/glib_owner.h"

namespace plenvar::camsim {
namespace {

const std::string kRealm = "camsim";

std::string Md5(const std::string& text) {
  return TakeText(g_compute_checksum_for_string(G_CHECKSUM_MD5, text.c_str(), -1));
}

std::string Base64(const std::string& text) {
  return TakeText(g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size()));
}

// Reads `name="quoted value", name=token, ...`.
std::map<std::string, std::string> ParseFields(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::istringstream input(text);
  // The name runs up to the equals sign. For nc=00000001, cnonce="a,b" the first value ends at the
  // comma, while the second is read as a quoted string and keeps its comma. The loop ends when no
  // further name can be read.
  for (std::string name; std::getline(input >> std::ws, name, '=');) {
    if (input.peek() == '"') {
      (input >> std::quoted(fields[name]) >> std::ws).ignore();
    } else {
      std::getline(input, fields[name], ',');
    }
  }
  return fields;
}

}  // namespace

// The nonce is drawn once for each object, so a response computed for another object's nonce
// doesn't match.
CHttpAuth::CHttpAuth(Auth offered, std::string user, std::string password)
    : m_offered(offered),
      m_user(std::move(user)),
      m_password(std::move(password)),
      m_nonce(std::to_string(std::random_device()())) {}

Auth CHttpAuth::SchemeOf(const SRequest& request) {
  const std::string header = request.Header("Authorization");
  if (header.starts_with("Basic ")) return Auth::Basic;
  return header.starts_with("Digest ") ? Auth::Digest : Auth::None;
}

bool CHttpAuth::Admits(const SRequest& request) const {
  if (m_offered == Auth::None) return true;
  const Auth scheme = SchemeOf(request);
  // The test for None is needed: with BasicOrDigest on offer, Offers returns true for every
  // scheme, None included.
  if (scheme == Auth::None || !Offers(scheme)) return false;

  const std::string header = request.Header("Authorization");
  const std::string credentials = header.substr(header.find(' ') + 1);
  return scheme == Auth::Basic ? credentials == Base64(m_user + ":" + m_password) : MatchesDigest(request, credentials);
}

std::vector<std::string> CHttpAuth::Challenges() const {
  const std::string realm = "realm=\"" + kRealm + "\"";
  std::vector<std::string> challenges;
  // Asking for qop "auth" makes the client send nc and cnonce, which MatchesDigest puts into its
  // hash.
  if (Offers(Auth::Digest)) challenges.push_back("Digest " + realm + R"(, qop="auth", nonce=")" + m_nonce + "\"");
  if (Offers(Auth::Basic)) challenges.push_back("Basic " + realm);
  return challenges;
}

bool CHttpAuth::Offers(Auth scheme) const { return m_offered == scheme || m_offered == Auth::BasicOrDigest; }

// Hashes the target exactly as it was sent, query included, since the client hashed that text too.
// A field that the client left out reads as an empty string.
bool CHttpAuth::MatchesDigest(const SRequest& request, const std::string& credentials) const {
  auto fields = ParseFields(credentials);
  const std::string secret = Md5(m_user + ":" + kRealm + ":" + m_password);
  const std::string resource = Md5(request.method + ":" + request.target);
  return fields["username"] == m_user && fields["response"] == Md5(secret + ":" + m_nonce + ":" + fields["nc"] + ":" +
                                                                   fields["cnonce"] + ":auth:" + resource);
}

}  // namespace plenvar::camsim
