#include "framework/services/command_worker.h"

#include <atomic>
#include <chrono>

#include <boost/make_shared.hpp>
#include <boost/thread/thread_only.hpp>

#include "framework/services/async_command.h"
#include "framework/services/async_queue.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using CommandQueue = handler_impl::CThreadAsyncQueue<boost::shared_ptr<CAsyncCmdDetails>>;

constexpr std::chrono::milliseconds kLongestIdleWait{200};

}  // namespace

// What the loop still needs when a callback has deleted the owner, and this object with it.
struct CCommandWorker::SShared {
  const boost::shared_ptr<CommandQueue> queue = CommandQueue::Create();
  std::atomic<bool> running = true;
  std::atomic<bool> abandoned = false;
};

CCommandWorker::CCommandWorker() : m_shared(boost::make_shared<SShared>()) {}

CCommandWorker::~CCommandWorker() { Stop(); }  // NOLINT(bugprone-exception-escape)

void CCommandWorker::Start(const CFunction& threadBody) { m_thread = std::make_unique<boost::thread>(threadBody); }

void CCommandWorker::Run(const CFunction& reportException) {
  const boost::shared_ptr<SShared> shared = m_shared;
  while (shared->running) {
    const auto command = shared->queue->take(kLongestIdleWait);
    if (!command) continue;
    try {
      (*command)->function();
    } catch (...) {
      if (reportException && !shared->abandoned) reportException();
      (*command)->callErrOperation();
    }
  }
}

CAsyncOp CCommandWorker::Append(const CCallback& callback, const boost::function<void(const CCallback&)>& body) {
  const CCallback once = CompleteOnce(callback);
  // A copy, because the command's callback may delete this object before push_back has returned.
  const boost::shared_ptr<CommandQueue> queue = m_shared->queue;
  return queue->push_back(boost::make_shared<CAsyncCmdDetails>([body, once] { body(once); }, once));
}

void CCommandWorker::Stop() {
  m_shared->running = false;
  m_shared->queue->dismissConsumer();
  if (const auto thread = std::move(m_thread)) {
    m_shared->abandoned = thread->get_id() == boost::this_thread::get_id();
    if (m_shared->abandoned) {
      thread->detach();
    } else {
      thread->join();
    }
  }
  m_shared->queue->giveUpAll();
}

}  // namespace plenvar::brisq_utility::v1_0
