#include "platform/handlerapi/contexts.h"

#include "platform/handlerapi/printf.h"

namespace plenvar::device_handler::inline v1_0 {

void IDeviceContext::log(LogLevel level, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string line = VPrintf(format, arguments);
  va_end(arguments);
  writeLog(level, line);
}

}  // namespace plenvar::device_handler::v1_0
