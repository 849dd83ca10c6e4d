#include "tools/dhctl/words.h"

#include <memory>

#include <glib.h>

#include "platform/handlerapi/property.h"

namespace plenvar::dhctl {

Words SplitWords(const std::string& line) {
  gchar** words = nullptr;
  GError* error = nullptr;
  int count = 0;
  if (g_shell_parse_argv(line.c_str(), &count, &words, &error)) {
    const std::unique_ptr<gchar*, decltype(&g_strfreev)> owner(words, g_strfreev);
    return {words, words + count};
  }

  const bool blank = g_error_matches(error, G_SHELL_ERROR, G_SHELL_ERROR_EMPTY_STRING);
  g_error_free(error);
  if (!blank) throw CUsageError("a quotation is not closed");
  return {};
}

int ToNumber(const std::string& word) {
  try {
    return device_handler::ConvertPropValue<int>(word);
  } catch (const device_handler::CTypeError&) {
    throw CUsageError("not a number: " + word);
  }
}

std::chrono::seconds ToDuration(const std::string& word) {
  const std::chrono::seconds duration(ToNumber(word));
  if (duration.count() < 0) throw CUsageError("not a duration: " + word);
  return duration;
}

}  // namespace plenvar::dhctl
