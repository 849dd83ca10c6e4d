#pragma once

#include <chrono>
#include <list>
#include <utility>

#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>
#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include "platform/handlerapi/async.h"

namespace plenvar::handler_impl {

// A first-in, first-out queue whose values can be cancelled one by one, from any thread.
//
// Every value leaves exactly once: the consumer takes it, or the queue hands it to `Op_NotifyCanceled` or
// `Op_Destroyed` (found by the value's type). Those run without the lock, so they may use the queue again.
template <typename T>
class CAsyncQueueBase : public boost::enable_shared_from_this<CAsyncQueueBase<T>>, private boost::noncopyable {
 public:
  struct SEntry;
  using Entries = std::list<boost::shared_ptr<SEntry>>;

  // Shared by the list and by the cancel handles.
  struct SEntry {
    // Never changes, so a canceller can read it without a lock.
    const boost::weak_ptr<CAsyncQueueBase> owner;
    // Both under the queue's mutex. An entry that has left the list has neither, so that a cancel handle which the host
    // keeps doesn't keep the value alive.
    boost::optional<typename Entries::iterator> position;
    T value;
  };

  virtual ~CAsyncQueueBase() { giveUpAll(); }  // NOLINT(bugprone-exception-escape)

  device_handler::CAsyncOp push_back(const T& value) {
    const auto entry = boost::make_shared<SEntry>(SEntry{this->shared_from_this(), boost::none, value});
    {
      boost::unique_lock lock(m_mutex);
      if (m_closed) {
        lock.unlock();
        Op_Destroyed(entry->value);
        return device_handler::CAsyncOp::Noncancelable();
      }
      entry->position = m_entries.insert(m_entries.end(), entry);
    }
    notify();
    return device_handler::CAsyncOp([entry] { Cancel(entry); });
  }

  // Safe any number of times, and after the queue is gone.
  static void Cancel(const boost::shared_ptr<SEntry>& entry) {
    if (const auto queue = entry->owner.lock()) queue->cancel(entry);
  }

  void cancel(const boost::shared_ptr<SEntry>& entry) {
    boost::unique_lock lock(m_mutex);
    const bool waiting = entry->position.has_value();
    T value = waiting ? remove(*entry) : T();
    lock.unlock();
    if (waiting) {
      Op_NotifyCanceled(value);
    } else {
      Op_Cancel(value);
    }
  }

  // Takes no more values and gives up the waiting ones, oldest first. An owner does this itself rather than leave it
  // to the destructor, which a canceller's passing reference could move to a later time and another thread.
  void giveUpAll() {
    boost::unique_lock lock(m_mutex);
    m_closed = true;
    while (!m_entries.empty()) {
      {
        T value = removeFront();
        lock.unlock();
        Op_Destroyed(value);
      }
      lock.lock();
    }
  }

 protected:
  CAsyncQueueBase() = default;

  // Called after each append, without the lock.
  virtual void notify() {}

  // The next two need the lock.
  bool empty() const { return m_entries.empty(); }
  T removeFront() { return remove(*m_entries.front()); }

  boost::mutex m_mutex;

 private:
  T remove(SEntry& entry) {
    T value = std::exchange(entry.value, T());
    m_entries.erase(*std::exchange(entry.position, boost::none));  // may be the end of `entry`
    return value;
  }

  Entries m_entries;
  bool m_closed = false;
};

// The queue with one consumer thread.
template <typename T>
class CThreadAsyncQueue : public CAsyncQueueBase<T> {
 public:
  static boost::shared_ptr<CThreadAsyncQueue> Create() {
    return boost::shared_ptr<CThreadAsyncQueue>(new CThreadAsyncQueue);
  }

  // Takes the oldest value, after waiting at most `patience` for one. It can't be cancelled any more.
  boost::optional<T> take(std::chrono::milliseconds patience) {
    boost::unique_lock lock(this->m_mutex);
    m_wakeUp.timed_wait(lock, boost::posix_time::milliseconds(patience.count()),
                        [this] { return m_dismissed || !this->empty(); });
    if (m_dismissed || this->empty()) return boost::none;
    return this->removeFront();
  }

  // Ends the consumer's wait; from now on `take` answers at once with nothing.
  void dismissConsumer() {
    const boost::lock_guard lock(this->m_mutex);
    m_dismissed = true;
    m_wakeUp.notify_one();
  }

 private:
  CThreadAsyncQueue() = default;

  void notify() override { m_wakeUp.notify_one(); }

  boost::condition_variable m_wakeUp;
  bool m_dismissed = false;
};

}  // namespace plenvar::handler_impl
