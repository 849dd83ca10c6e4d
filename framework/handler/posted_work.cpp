#include "framework/handler/posted_work.h"

#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include "framework/services/async_command.h"
#include "framework/services/log.h"

namespace plenvar::brisq_handler::inline v1_0 {
namespace {

using namespace brisq_utility;

// One operation's way to the host's callback. It keeps the first result, and holds it back until `Release`.
class CCompletion {
 public:
  explicit CCompletion(const CCallback& callback) : m_callback(callback) {}

  void Complete(const CError& result) {
    boost::unique_lock lock(m_mutex);
    if (!m_result) m_result = result;
    DeliverWhenDue(lock);
  }

  void Release() {
    boost::unique_lock lock(m_mutex);
    m_released = true;
    DeliverWhenDue(lock);
  }

 private:
  void DeliverWhenDue(boost::unique_lock<boost::mutex>& lock) {
    if (!m_released || !m_result) return;
    const CCallback callback = std::exchange(m_callback, CCallback());
    lock.unlock();
    try {
      Call(callback, *m_result);
    } catch (...) {
      LogCaughtException();  // we may be inside a destructor, with other operations still to complete
    }
  }

  boost::mutex m_mutex;
  CCallback m_callback;
  boost::optional<CError> m_result;
  bool m_released = false;
};

using Completion = boost::shared_ptr<CCompletion>;

void GiveUp(const Completion& completion) {
  completion->Complete(OwnerDestroyedError());
  completion->Release();
}

}  // namespace

// Which operations wait and how many run. The work items share it, since they can outlive the handler.
class CPostedWork::CLedger {
 public:
  // False once it is closed.
  bool Add(const Completion& operation) {
    const boost::lock_guard lock(m_mutex);
    if (!m_closed) m_waiting.push_back(operation);
    return !m_closed;
  }

  // False when the operation has been given up.
  bool Begin(const Completion& operation) {
    const boost::lock_guard lock(m_mutex);
    if (m_closed) return false;
    std::erase(m_waiting, operation);
    ++m_running;
    return true;
  }

  void End() {
    const boost::lock_guard lock(m_mutex);
    if (--m_running == 0) m_idle.notify_all();
  }

  void Close() {
    const boost::lock_guard lock(m_mutex);
    m_closed = true;
  }

  // Waits until nothing runs, and returns the operations that never began.
  std::vector<Completion> Drain() {
    boost::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_running == 0; });
    return std::exchange(m_waiting, {});
  }

 private:
  boost::mutex m_mutex;
  boost::condition_variable m_idle;
  std::vector<Completion> m_waiting;
  int m_running = 0;
  bool m_closed = false;
};

CPostedWork::CPostedWork() : m_ledger(boost::make_shared<CLedger>()) {}

CPostedWork::~CPostedWork() { Stop(); }  // NOLINT(bugprone-exception-escape)

void CPostedWork::Post(IHandlerContext& context, const CCallback& callback, const Body& body) {
  const auto completion = boost::make_shared<CCompletion>(callback);
  if (!m_ledger->Add(completion)) return GiveUp(completion);

  context.scheduleWork([ledger = m_ledger, completion, body] {
    if (!ledger->Begin(completion)) return;
    try {
      body([completion](const CError& result) { completion->Complete(result); });
    } catch (...) {
      LogCaughtException();
      completion->Complete(OperationProblemError());
    }
    ledger->End();
    completion->Release();
  });
}

void CPostedWork::Stop() {
  m_ledger->Close();
  m_stop.request_stop();
  for (const Completion& completion : m_ledger->Drain()) {
    GiveUp(completion);
  }
}

}  // namespace plenvar::brisq_handler::v1_0
