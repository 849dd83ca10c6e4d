#pragma once

#include <chrono>

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

namespace plenvar::handler_impl {
class CAsioTimer;
}  // namespace plenvar::handler_impl

namespace plenvar::brisq_utility::inline v1_0 {

class CBrisqEventService;

// Runs a function on the event loop, and is used there only. The function never runs once the timer has been released,
// so it may point to the timer's sole owner.
class CBrisqEventTimer : public boost::enable_shared_from_this<CBrisqEventTimer>, private boost::noncopyable {
 public:
  static boost::shared_ptr<CBrisqEventTimer> Create(const boost::shared_ptr<CBrisqEventService>& service,
                                                    const boost::function<void()>& function);
  CBrisqEventTimer(const boost::shared_ptr<CBrisqEventService>& service, boost::function<void()> function);

  // One run, in place of any that is scheduled.
  void ScheduleIn(std::chrono::milliseconds delay);
  // A run that is already on its way to the loop still happens.
  void Cancel();

 private:
  void handleEvent();

  const boost::shared_ptr<handler_impl::CAsioTimer> m_timer;
  const boost::shared_ptr<CBrisqEventService> m_service;
  const boost::function<void()> m_function;
};

}  // namespace plenvar::brisq_utility::v1_0
