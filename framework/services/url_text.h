#pragma once

// Edits of a URL's authority, the "user:password@host:port" part. An at-sign in a path or a query is not part of it.

#include <string>
#include <string_view>

namespace plenvar::brisq_utility::inline v1_0 {

// Makes a user name or a password safe to stand in a URL.
std::string PercentEncode(std::string_view text);

// The URL for a log line: without user name and password.
std::string HideCredentials(std::string url);

// These three leave a text without "://" as it is, or answer with an empty one.
std::string ForcePort(std::string url, unsigned short port);
std::string ForceScheme(std::string url, std::string_view scheme);
std::string HostOf(std::string_view url);

bool HasScheme(std::string_view url);

}  // namespace plenvar::brisq_utility::v1_0
