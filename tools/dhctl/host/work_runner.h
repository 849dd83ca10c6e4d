#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/handlerapi/async.h"

namespace plenvar::host {

// The host's thread for a handler's posted work, which it runs in order. It must outlive the handlers that use it.
class CWorkRunner {
 public:
  CWorkRunner();
  // Runs what is still waiting.
  ~CWorkRunner();

  void Post(const device_handler::CFunction& work);

 private:
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<device_handler::CFunction> m_waiting;
  bool m_finishing = false;
  std::thread m_thread;
};

}  // namespace plenvar::host
