#pragma once

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "platform/handlerimpl/asio_service.h"

namespace plenvar::handler_impl {

// Runs a function on a service's loop when its time comes. Use it on that loop only: then the function never runs after
// `cancel`, or after the timer has been released.
class CAsioTimer : private boost::noncopyable {
 public:
  static boost::shared_ptr<CAsioTimer> Create(const boost::shared_ptr<CAsioService>& service,
                                              const CAsioService::Job& function);
  virtual ~CAsioTimer() = default;

  // One run, in place of any that is scheduled. The time is UTC, but the wait for it is on the steady clock, so setting
  // the wall clock meanwhile changes nothing.
  virtual void schedule(const boost::posix_time::ptime& time) = 0;
  virtual void cancel() = 0;
};

}  // namespace plenvar::handler_impl
