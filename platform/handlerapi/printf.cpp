#include "platform/handlerapi/printf.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace plenvar::device_handler::inline v1_0 {

std::string Printf(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = VPrintf(format, arguments);
  va_end(arguments);
  return text;
}

std::string VPrintf(const char* format, std::va_list arguments) {
  char* characters = nullptr;
  const int length = vasprintf(&characters, format, arguments);
  if (length < 0) return {};
  const std::unique_ptr<char, decltype(&std::free)> owner(characters, std::free);
  return {characters, static_cast<std::size_t>(length)};
}

}  // namespace plenvar::device_handler::v1_0
