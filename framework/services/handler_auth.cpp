#include "framework/services/handler_auth.h"

#include <curl/curl.h>
#include <strings.h>

#include "framework/services/text.h"

namespace plenvar::brisq_http_utility::inline v1_0 {

using brisq_utility::LeadingLong;
using brisq_utility::OrEmpty;

static_assert(kAuthBasic == CURLAUTH_BASIC && kAuthDigest == CURLAUTH_DIGEST &&
              kAuthAny == static_cast<long>(CURLAUTH_ANY));

CHandlerAuth::CHandlerAuth(const device_handler::CAuthentication& auth, const brisq_utility::SBrisqAuthProfile& profile)
    : m_userName(auth.getUsername() ? auth.getUsername() : profile.UserName),
      m_password(auth.getPassword() ? auth.getPassword() : profile.Password) {
  const std::string secure = auth.getSecure() ? auth.getSecure() : profile.Secure;
  m_secure = scureFromString(secure);

  const bool https = LeadingLong(secure) == SECURE_HIGH;
  long port = LeadingLong(OrEmpty(auth.getPort()));
  if (port == 0) port = LeadingLong(https ? profile.HttpsPort : profile.HttpPort);
  if (port == 0) port = https ? kHttpsPort : kHttpPort;
  m_port = static_cast<unsigned short>(port);

  // Only the host's own level names a method; the profile's level doesn't.
  switch (LeadingLong(OrEmpty(auth.getSecure()))) {
    case SECURE_LOW:
      m_authType = kAuthBasic;
      break;
    case SECURE_MID:
      m_authType = kAuthDigest;
      break;
    default:
      m_authType = authTypeFromString(profile.HttpAuth);
  }

  if (!profile.Cipher.empty()) m_httpsCipher = profile.Cipher;
  if (!profile.Delimiters.empty()) m_delimiters = profile.Delimiters;
}

long CHandlerAuth::authTypeFromString(const std::string& text) {
  if (strcasecmp(text.c_str(), "BASIC") == 0) return kAuthBasic;
  if (strcasecmp(text.c_str(), "DIGEST") == 0) return kAuthDigest;
  return kAuthAny;
}

std::string CHandlerAuth::authTypeToString(long authType) {
  constexpr std::pair<unsigned long, const char*> kNames[] = {
      {CURLAUTH_NONE, "CURLAUTH_NONE"},     {CURLAUTH_BASIC, "CURLAUTH_BASIC"},
      {CURLAUTH_DIGEST, "CURLAUTH_DIGEST"}, {CURLAUTH_GSSNEGOTIATE, "CURLAUTH_GSSNEGOTIATE"},
      {CURLAUTH_NTLM, "CURLAUTH_NTLM"},     {CURLAUTH_ANYSAFE, "CURLAUTH_ANYSAFE"},
      {CURLAUTH_ANY, "CURLAUTH_ANY"},
  };
  for (const auto& [mask, name] : kNames) {
    if (static_cast<long>(mask) == authType) return name;
  }
  return "NA";
}

CHandlerAuth::SECURE_LEVEL CHandlerAuth::scureFromString(const std::string& text) {
  if (text == "2") return SECURE_MID;
  if (text == "3") return SECURE_HIGH;
  return SECURE_LOW;
}

std::string CHandlerAuth::scureToString(SECURE_LEVEL secure) {
  switch (secure) {
    case SECURE_LOW:
      return "LOW";
    case SECURE_MID:
      return "MID";
    case SECURE_HIGH:
      return "HIGH";
  }
  return "NA";
}

std::string CHandlerAuth::toString() const {
  return "[user]" + m_userName + "[port]" + std::to_string(m_port) + "[secu]" + scureToString(m_secure) +
         "[http-auth]" + authTypeToString(m_authType) + "[ciph]" + m_httpsCipher;
}

}  // namespace plenvar::brisq_http_utility::v1_0
