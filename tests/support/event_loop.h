#pragma once

#include <future>

#include <boost/make_shared.hpp>

namespace plenvar::test {

// Runs a function as a job of an event loop, after those already posted, and waits for its result.
template <typename Loop, typename Function>
auto RunOn(Loop& loop, Function function) {
  const auto task = boost::make_shared<std::packaged_task<decltype(function())()>>(function);
  auto result = task->get_future();
  loop.post([task] { (*task)(); });
  return result.get();
}

}  // namespace plenvar::test
