#pragma once

#include <cstdarg>
#include <string>

namespace plenvar::device_handler::inline v1_0 {

// printf into a text of any length.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string VPrintf(const char* format, std::va_list arguments);

}  // namespace plenvar::device_handler::v1_0
