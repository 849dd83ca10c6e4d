/*
 * Takes the place of syslog in the test program and collects its lines while a CSystemLog lives.
 * The function and the object share g_lines under g_mutex, and lines logged without such an object
 * are dropped.
 */
#include "tests/support/system_log.h"

#include <cstdarg>
#include <mutex>
#include <utility>

#include "platform/handlerapi/printf.h"

namespace plenvar::test {
namespace {

// Initialised at compile time, so a syslog call from another static initialiser finds it ready.
constinit std::mutex g_mutex;
std::vector<std::string>* g_lines = nullptr;  // while a CSystemLog lives

}  // namespace

CSystemLog::CSystemLog() {
  const std::lock_guard lock(g_mutex);
  g_lines = new std::vector<std::string>;
}

CSystemLog::~CSystemLog() {
  const std::lock_guard lock(g_mutex);
  delete std::exchange(g_lines, nullptr);
}

std::vector<std::string> CSystemLog::Lines() const {
  const std::lock_guard lock(g_mutex);
  // Copied under the lock, so callers can walk the lines while other threads go on logging.
  return *g_lines;
}

std::string CSystemLog::Text() const {
  std::string text;
  for (const std::string& line : Lines()) {
    text += line + '\n';
  }
  return text;
}

bool CSystemLog::Holds(const std::string& text) const { return Text().find(text) != std::string::npos; }

// The test program's definition comes before the C library's, for the plug-in too.
extern "C" [[gnu::format(printf, 2, 3)]] void syslog(int priority, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string line = device_handler::VPrintf(format, arguments);
  va_end(arguments);

  const std::lock_guard lock(g_mutex);
  // Priority 3 with the text "lost" is kept as "<3>lost".
  if (g_lines) g_lines->push_back('<' + std::to_string(priority) + '>' + line);
}

}  // namespace plenvar::test
