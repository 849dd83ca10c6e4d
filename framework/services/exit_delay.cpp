#include "framework/services/exit_delay.h"

#include <cstdlib>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include "platform/handlerimpl/asio_curl.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

// A little more than a read from a stalled camera takes. There is a limit because the thread may be waiting for a lock
// of the host's, which the exiting thread holds.
constexpr int kLongestDelaySeconds = 6;

struct SWorkInProgress {
  boost::mutex mutex;
  boost::condition_variable ended;
  int count = 0;
  bool exiting = false;
};

void AwaitWork();

// Never destroyed, since the threads outlive static objects.
SWorkInProgress& WorkInProgress() {
  static SWorkInProgress* const work = [] {
    handler_impl::GetCurlGlobals();  // first, so that the TLS library's exit handler runs after ours
    std::atexit(AwaitWork);
    return new SWorkInProgress;
  }();
  return *work;
}

void AwaitWork() {
  SWorkInProgress& work = WorkInProgress();
  boost::unique_lock lock(work.mutex);
  work.exiting = true;
  work.ended.timed_wait(lock, boost::posix_time::seconds(kLongestDelaySeconds), [&] { return work.count == 0; });
}

void EndWork(SWorkInProgress* work) {
  const boost::lock_guard lock(work->mutex);
  --work->count;
  work->ended.notify_one();
}

}  // namespace

ExitDelay DelayExit() {
  SWorkInProgress& work = WorkInProgress();
  {
    const boost::lock_guard lock(work.mutex);
    if (work.exiting) return {};
    ++work.count;
  }
  return {&work, EndWork};
}

}  // namespace plenvar::brisq_utility::v1_0
