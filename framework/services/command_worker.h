#pragma once

#include <memory>
#include <utility>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "platform/handlerapi/async.h"

namespace boost {
class thread;
}

namespace plenvar::brisq_utility::inline v1_0 {

using namespace device_handler;

// A controller's command queue with the thread that runs the commands, one at a time and in order.
// Every callback that is handed to it completes exactly once.
class CCommandWorker : private boost::noncopyable {
 public:
  CCommandWorker();
  ~CCommandWorker();  // NOLINT(bugprone-exception-escape)

  // Starts the thread on the owner's function, which calls `Run`.
  void Start(const CFunction& threadBody);

  // The loop: runs commands until `Stop`. When one throws, `reportException` is called from inside the catch block,
  // and the command completes as failed.
  void Run(const CFunction& reportException = {});

  // From any thread. The body does the work, and ends by completing the callback that it is given.
  template <typename Body>
  CAsyncOp Queue(const CCallback& callback, Body body) {
    // Shared, because boost::function copies what it holds at every step, and that can be a whole batch of properties.
    return Append(callback, [shared = boost::make_shared<Body>(std::move(body))](auto& done) { (*shared)(done); });
  }

  // Waits for the running command, then completes the waiting ones as cancelled. The owner calls it first thing in its
  // destructor, while all that the commands use is still there. A host callback may delete the owner: then the running
  // command is the caller itself, and the thread ends once it returns.
  void Stop();

 private:
  struct SShared;

  CAsyncOp Append(const CCallback& callback, const boost::function<void(const CCallback&)>& body);

  const boost::shared_ptr<SShared> m_shared;
  std::unique_ptr<boost::thread> m_thread;
};

}  // namespace plenvar::brisq_utility::v1_0
