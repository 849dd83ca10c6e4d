#pragma once

#include <string>
#include <vector>

namespace plenvar::test {

// Records what any thread of the process writes to the system log while it lives. One at a time.
class CSystemLog {
 public:
  CSystemLog();
  ~CSystemLog();
  CSystemLog(const CSystemLog&) = delete;
  CSystemLog& operator=(const CSystemLog&) = delete;

  // Each with its priority in front, as in <7>BRISQ::"text".
  std::vector<std::string> Lines() const;
  // All lines, joined by line feeds.
  std::string Text() const;
  bool Holds(const std::string& text) const;
};

}  // namespace plenvar::test
