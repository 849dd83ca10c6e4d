#include "framework/services/url_text.h"

#include <algorithm>

#include <boost/optional.hpp>

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::size_t kNowhere = std::string_view::npos;

// Offsets into a URL. The user information (with its "@") lies before `host`, the port (with its ":") from `port` on.
struct SAuthority {
  std::size_t begin;
  std::size_t host;
  std::size_t port;
  std::size_t end;
};

boost::optional<SAuthority> FindAuthority(std::string_view url) {
  if (!HasScheme(url)) return boost::none;

  SAuthority authority{};
  authority.begin = url.find(kSchemeEnd) + kSchemeEnd.size();
  authority.end = std::min(url.find_first_of("/?#", authority.begin), url.size());
  url = url.substr(0, authority.end);

  const std::size_t at = url.rfind('@');
  authority.host = at == kNowhere || at < authority.begin ? authority.begin : at + 1;

  // The colons of a bracketed IPv6 address don't start a port.
  const std::size_t bracket = url.find(']', authority.host);
  authority.port = std::min(url.find(':', bracket == kNowhere ? authority.host : bracket), authority.end);
  return authority;
}

bool IsUnreserved(char c) {
  constexpr std::string_view kMarks = "-._~";
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || kMarks.find(c) != kNowhere;
}

// Whether what follows the user information is a host and perhaps a port, and nothing else.
bool IsHostAndPort(std::string_view hostAndPort) {
  std::size_t portColon = 0;
  if (hostAndPort.starts_with('[')) {
    portColon = hostAndPort.find(']') + 1;
    if (portColon == 0) return false;
  } else {
    portColon = std::min(hostAndPort.find_first_of("[]:"), hostAndPort.size());
  }
  const std::string_view port = hostAndPort.substr(portColon);
  return port.empty() ||
         (port.size() > 1 && port.front() == ':' && port.find_first_not_of("0123456789", 1) == std::string_view::npos);
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(c)) {
      encoded += c;
    } else {
      encoded += {'%', kHexDigits[byte / 16], kHexDigits[byte % 16]};
    }
  }
  return encoded;
}

std::string HideCredentials(std::string url) {
  const auto authority = FindAuthority(url);
  if (!authority) return url;

  // Anything else there is the start of a password with an unencoded "/", "?" or "#", which ends further on.
  const bool cutShort = !IsHostAndPort(std::string_view(url).substr(authority->host, authority->end - authority->host));
  const std::size_t lastAt = url.rfind('@');
  const std::size_t host = cutShort && lastAt != kNowhere ? std::max(lastAt + 1, authority->host) : authority->host;
  return url.erase(authority->begin, host - authority->begin);
}

std::string ForcePort(std::string url, unsigned short port) {
  const auto authority = FindAuthority(url);
  if (authority) url.replace(authority->port, authority->end - authority->port, ':' + std::to_string(port));
  return url;
}

std::string ForceScheme(std::string url, std::string_view scheme) {
  if (HasScheme(url)) url.replace(0, url.find(kSchemeEnd), scheme);
  return url;
}

std::string HostOf(std::string_view url) {
  const auto authority = FindAuthority(url);
  return authority ? std::string(url.substr(authority->host, authority->port - authority->host)) : std::string();
}

bool HasScheme(std::string_view url) { return url.find(kSchemeEnd) != kNowhere; }

}  // namespace plenvar::brisq_utility::v1_0
