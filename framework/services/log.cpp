#include "framework/services/log.h"

#include <cstdarg>
#include <exception>

#include <syslog.h>

#include "platform/handlerapi/printf.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

[[gnu::format(printf, 2, 0)]] void Log(int priority, const char* format, std::va_list arguments) {
  syslog(priority, "BRISQ::\"%s\"", device_handler::VPrintf(format, arguments).c_str());
}

}  // namespace

void LogDebug(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Log(LOG_DEBUG, format, arguments);
  va_end(arguments);
}

void LogError(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Log(LOG_ERR, format, arguments);
  va_end(arguments);
}

const char* LogCaughtException(SCallSite site) {
  try {
    throw;
  } catch (const std::exception& error) {
    LogDebug("[%s, %d] std::exception: %s", site.operation, site.line, error.what());
    return error.what();  // lives until the caller's catch block ends
  } catch (...) {
    LogDebug("[%s, %d] Unknown exception", site.operation, site.line);
    return "Unknown exception";
  }
}

}  // namespace plenvar::brisq_utility::v1_0
