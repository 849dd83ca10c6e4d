/*
 * Keeps the four login texts as optionals, so that a text that was never given stays distinct from
 * an empty one.
 */
#include "platform/handlerapi/authentication.h"

namespace plenvar::device_handler::inline v1_0 {
namespace {

// The flag decides: null gives an unset value, "" a set but empty one.
COptional<CString> FromText(const char* text) { return {text != nullptr, text}; }

// The pointer is borrowed from the stored text, so it mustn't outlive the CAuthentication.
const char* ToText(const COptional<CString>& value) { return value ? value->c_str() : nullptr; }

}  // namespace

CAuthentication::CAuthentication(const char* username, const char* password, const char* secure, const char* port)
    : m_username(FromText(username)),
      m_password(FromText(password)),
      m_secure(FromText(secure)),
      m_port(FromText(port)) {}

const char* CAuthentication::getUsername() const { return ToText(m_username); }
const char* CAuthentication::getPassword() const { return ToText(m_password); }
const char* CAuthentication::getSecure() const { return ToText(m_secure); }
const char* CAuthentication::getPort() const { return ToText(m_port); }

}  // namespace plenvar::device_handler::v1_0
