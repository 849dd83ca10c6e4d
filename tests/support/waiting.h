#pragma once

#include <chrono>
#include <thread>

namespace plenvar::test {

// How long a test waits for something that should happen. Only a failing test waits it out, so it is generous enough
// for a loaded machine under a sanitizer.
inline constexpr std::chrono::seconds kPatience{30};

// Waits for a condition that has no signal of its own. False when it didn't come true in time.
template <typename Condition>
[[nodiscard]] bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace plenvar::test
