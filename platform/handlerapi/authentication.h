#pragma once

#include "platform/handlerapi/values.h"

namespace plenvar::device_handler::inline v1_0 {

// The host's credentials for a device. Each of the four texts may be unset.
class CAuthentication {
 public:
  CAuthentication() = default;
  // A null text stays unset. The security level is "1" for Basic, "2" for Digest and "3" for HTTPS.
  CAuthentication(const char* username, const char* password, const char* secure, const char* port);

  // Whether there is something to log in with: a user name, even an empty one.
  bool isSet() const { return m_username.has_value(); }

  // Null when unset.
  const char* getUsername() const;
  const char* getPassword() const;
  const char* getSecure() const;
  const char* getPort() const;

 private:
  COptional<CString> m_username;
  COptional<CString> m_password;
  COptional<CString> m_secure;
  COptional<CString> m_port;
};

}  // namespace plenvar::device_handler::v1_0
