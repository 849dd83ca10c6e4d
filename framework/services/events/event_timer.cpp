#include "framework/services/events/event_timer.h"

#include <utility>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/make_shared.hpp>

#include "framework/services/events/event_service.h"
#include "platform/handlerimpl/asio_curl.h"
#include "platform/handlerimpl/asio_timer.h"

namespace plenvar::brisq_utility::inline v1_0 {

boost::shared_ptr<CBrisqEventTimer> CBrisqEventTimer::Create(const boost::shared_ptr<CBrisqEventService>& service,
                                                             const boost::function<void()>& function) {
  return boost::make_shared<CBrisqEventTimer>(service, function);
}

CBrisqEventTimer::CBrisqEventTimer(const boost::shared_ptr<CBrisqEventService>& service,
                                   boost::function<void()> function)
    : m_timer(handler_impl::CAsioTimer::Create(service->GetAsioService(), [this] { handleEvent(); })),
      m_service(service),
      m_function(std::move(function)) {}

void CBrisqEventTimer::ScheduleIn(std::chrono::milliseconds delay) {
  using namespace boost::posix_time;
  m_timer->schedule(microsec_clock::universal_time() + milliseconds(delay.count()));
}

void CBrisqEventTimer::Cancel() { m_timer->cancel(); }

void CBrisqEventTimer::handleEvent() {
  m_service->GetCurlLoop().post([weakSelf = weak_from_this()] {
    if (const auto self = weakSelf.lock()) self->m_function();
  });
}

}  // namespace plenvar::brisq_utility::v1_0
