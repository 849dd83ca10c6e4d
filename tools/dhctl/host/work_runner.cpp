#include "tools/dhctl/host/work_runner.h"

namespace plenvar::host {

CWorkRunner::CWorkRunner() : m_thread([this] { Run(); }) {}

CWorkRunner::~CWorkRunner() {
  {
    const std::lock_guard lock(m_mutex);
    m_finishing = true;
  }
  m_changed.notify_one();
  m_thread.join();
}

void CWorkRunner::Post(const device_handler::CFunction& work) {
  const std::lock_guard lock(m_mutex);
  m_waiting.push_back(work);
  m_changed.notify_one();
}

void CWorkRunner::Run() {
  for (;;) {
    device_handler::CFunction work;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return m_finishing || !m_waiting.empty(); });
      if (m_waiting.empty()) return;
      work.swap(m_waiting.front());
      m_waiting.pop_front();
    }
    work();
  }
}

}  // namespace plenvar::host
