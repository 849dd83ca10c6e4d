#include "platform/handlerimpl/asio_timer.h"

#include <chrono>
#include <cstdint>
#include <utility>

#include <boost/asio/steady_timer.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>

#include "platform/handlerimpl/asio_loop.h"

namespace plenvar::handler_impl {
namespace {

class CSteadyTimer : public CAsioTimer, public boost::enable_shared_from_this<CSteadyTimer> {
 public:
  CSteadyTimer(const boost::shared_ptr<CAsioService>& service, CAsioService::Job function)
      : m_service(service), m_function(std::move(function)), m_timer(service->getLoop().context) {}

  void schedule(const boost::posix_time::ptime& time) override {
    const auto wait = time - boost::posix_time::microsec_clock::universal_time();
    m_timer.expires_after(std::chrono::microseconds(wait.total_microseconds()));
    m_timer.async_wait(m_service->getLoop().WhileAlive(weak_from_this(), [run = ++m_currentRun](CSteadyTimer& timer) {
      if (run == timer.m_currentRun) timer.m_function();
    }));
  }

  void cancel() override {
    ++m_currentRun;
    m_timer.cancel();
  }

 private:
  const boost::shared_ptr<CAsioService> m_service;
  const CAsioService::Job m_function;
  boost::asio::steady_timer m_timer;
  uint64_t m_currentRun = 0;  // Asio can't call back an expiry that is already queued
};

}  // namespace

boost::shared_ptr<CAsioTimer> CAsioTimer::Create(const boost::shared_ptr<CAsioService>& service,
                                                 const CAsioService::Job& function) {
  return boost::make_shared<CSteadyTimer>(service, function);
}

}  // namespace plenvar::handler_impl
