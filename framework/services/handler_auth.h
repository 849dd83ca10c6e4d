#pragma once

#include <string>

#include "framework/services/auth_profile.h"
#include "platform/handlerapi/authentication.h"

namespace plenvar::brisq_http_utility::inline v1_0 {

// libcurl's masks of authentication methods, for code that doesn't otherwise need its header.
inline constexpr long kAuthBasic = 1;
inline constexpr long kAuthDigest = 2;
inline constexpr long kAuthAny = -17;

// All that it takes to talk HTTP to one camera. A plain value.
class CHandlerAuth {
 public:
  // Low and mid are plain HTTP, high is HTTPS.
  enum SECURE_LEVEL : int { SECURE_LOW = 1, SECURE_MID = 2, SECURE_HIGH = 3 };

  static constexpr char kDefaultCipher[] = "RC4-MD5";

  CHandlerAuth() = default;
  // What the host knows of the device, with the gaps filled from its family's profile.
  CHandlerAuth(const device_handler::CAuthentication& auth, const brisq_utility::SBrisqAuthProfile& profile);

  std::string getUserName() const { return m_userName; }
  std::string getPassword() const { return m_password; }
  unsigned short getPort() const { return m_port; }
  SECURE_LEVEL getSecure() const { return m_secure; }
  long getAuthType() const { return m_authType; }
  std::string getHttpsCipher() const { return m_httpsCipher; }
  // The characters that end a value in a key=value reply.
  std::string getDelimiters() const { return m_delimiters; }

  void setUserName(const std::string& userName) { m_userName = userName; }
  void setPassword(const std::string& password) { m_password = password; }
  void setPort(unsigned short port) { m_port = port; }
  void setSecure(const SECURE_LEVEL& secure) { m_secure = secure; }
  void setAuthType(long authType) { m_authType = authType; }
  void setHttpsCipher(const std::string& cipher) { m_httpsCipher = cipher; }
  void setDelimiters(const std::string& delimiters) { m_delimiters = delimiters; }

  static long authTypeFromString(const std::string& text);
  static std::string authTypeToString(long authType);
  static SECURE_LEVEL scureFromString(const std::string& text);
  static std::string scureToString(SECURE_LEVEL secure);

  // One line for diagnostics, without the password.
  std::string toString() const;

 private:
  static constexpr unsigned short kHttpPort = 80;
  static constexpr unsigned short kHttpsPort = 443;

  std::string m_userName;
  std::string m_password;
  unsigned short m_port = kHttpPort;
  SECURE_LEVEL m_secure = SECURE_LOW;
  long m_authType = kAuthAny;
  std::string m_httpsCipher = kDefaultCipher;
  std::string m_delimiters = "&\r\n'";
};

}  // namespace plenvar::brisq_http_utility::v1_0
