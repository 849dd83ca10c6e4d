#include "platform/handlerimpl/asio_service.h"

#include <exception>

#include "platform/handlerimpl/asio_loop.h"

namespace plenvar::handler_impl {
namespace {

void Run(SAsioLoop& loop, const boost::function<void(const char*)>& onFatalError) {
  while (!loop.context.stopped()) {
    try {
      loop.context.run();
    } catch (const std::exception& error) {
      onFatalError(error.what());
    } catch (...) {
      onFatalError("Unknown exception");
    }
  }
}

}  // namespace

CAsioService::CAsioService(unsigned long threads, const boost::function<void(const char*)>& onFatalError)
    : m_loop(std::make_shared<SAsioLoop>()) {
  try {
    while (m_threads.size() < threads) {
      m_threads.emplace_back([loop = m_loop, onFatalError] { Run(*loop, onFatalError); });
    }
  } catch (...) {
    stop();
    throw;
  }
}

CAsioService::~CAsioService() { stop(); }  // NOLINT(bugprone-exception-escape)

void CAsioService::post(const Job& job) { boost::asio::post(m_loop->strand, job); }

void CAsioService::stop() {
  m_loop->context.stop();
  for (boost::thread& thread : m_threads) {
    if (thread.get_id() == boost::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  m_threads.clear();
}

}  // namespace plenvar::handler_impl
