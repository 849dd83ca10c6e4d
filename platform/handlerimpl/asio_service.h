#pragma once

#include <memory>
#include <vector>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/thread/thread_only.hpp>

namespace plenvar::handler_impl {

struct SAsioLoop;

// An event loop on threads of its own. Everything on it (jobs, timers, transfers) runs one at a time, so what is
// touched only from the loop needs no lock. It may be released on any thread, its own included.
class CAsioService : private boost::noncopyable {
 public:
  using Job = boost::function<void()>;

  // `onFatalError` is given the text of what a job throws. The loop goes on with the next job.
  CAsioService(unsigned long threads, const boost::function<void(const char*)>& onFatalError);
  ~CAsioService();  // NOLINT(bugprone-exception-escape)

  // From any thread. Jobs run in the order in which they were posted.
  void post(const Job& job);

  // Waits for the job that is running, unless that is the caller. No other runs afterwards.
  void stop();

  SAsioLoop& getLoop() const { return *m_loop; }

 private:
  const std::shared_ptr<SAsioLoop> m_loop;  // shared with the threads, since one of them may outlive this object
  std::vector<boost::thread> m_threads;
};

}  // namespace plenvar::handler_impl
