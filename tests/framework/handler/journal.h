#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/services/text.h"
#include "platform/handlerapi/async.h"
#include "tests/support/waiting.h"

namespace plenvar::test {

// Lines that any thread may add, such as the completions of operations in the order in which they came.
class CJournal {
 public:
  void Add(const std::string& line) {
    const std::lock_guard lock(m_mutex);
    m_lines.push_back(line);
  }

  // Adds "NAME: CODE ORIGIN TEXT", or "NAME: ok".
  device_handler::CCallback Callback(const std::string& name) {
    return [this, name](const auto& result) { Add(name + ": " + (result ? brisq_utility::ToText(result) : "ok")); };
  }

  // Once there are at least that many.
  std::vector<std::string> Lines(std::size_t atLeast = 0) const {
    std::vector<std::string> lines;
    EXPECT_TRUE(Eventually([&] {
      const std::lock_guard lock(m_mutex);
      lines = m_lines;
      return lines.size() >= atLeast;
    }));
    return lines;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

}  // namespace plenvar::test
