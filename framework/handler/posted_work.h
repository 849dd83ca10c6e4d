#pragma once

#include <stop_token>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "platform/handlerapi/contexts.h"

namespace plenvar::brisq_handler::inline v1_0 {

using namespace device_handler;

// The operations that a handler has handed to the host's work runner. The host may delete the handler at any time, so
// no body starts or is still running once `Stop` has returned, and every callback completes exactly once all the same.
class CPostedWork : private boost::noncopyable {
 public:
  // Does the work and completes the callback that it is given. The host hears of that only after the body has
  // returned, so the host's callback is free to delete the handler.
  using Body = boost::function<void(const CCallback&)>;

  CPostedWork();
  ~CPostedWork();  // NOLINT(bugprone-exception-escape)

  // From any thread. A body that throws completes as failed.
  void Post(IHandlerContext& context, const CCallback& callback, const Body& body);

  // Waits for the bodies that are running, then completes those that haven't started as cancelled.
  void Stop();

  // Tells a running body that `Stop` waits for it.
  std::stop_token StopToken() const { return m_stop.get_token(); }

 private:
  class CLedger;

  const boost::shared_ptr<CLedger> m_ledger;
  std::stop_source m_stop;
};

}  // namespace plenvar::brisq_handler::v1_0
