#pragma once

// The system log. No credential may reach it: pass every URL through HideCredentials.

namespace plenvar::brisq_utility::inline v1_0 {

[[gnu::format(printf, 1, 2)]] void LogDebug(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void LogError(const char* format, ...);

// Names the caller in a log line that a shared function writes for it. Take it as a last parameter `site = {}`.
// Unlike std::source_location it gives the operation's bare name.
struct SCallSite {
  SCallSite(const char* operation = __builtin_FUNCTION(), int line = __builtin_LINE())
      : operation(operation), line(line) {}

  const char* operation;
  int line;
};

// Logs the exception that is being handled, and returns its text. Only for use in a catch block.
const char* LogCaughtException(SCallSite site = {});

}  // namespace plenvar::brisq_utility::v1_0
