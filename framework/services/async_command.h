#pragma once

#include <boost/shared_ptr.hpp>

#include "platform/handlerapi/async.h"

namespace plenvar::brisq_utility::inline v1_0 {

using namespace device_handler;

// How an operation completes when it throws, and when its owner goes before it is done.
CError OperationProblemError();
CError OwnerDestroyedError();

// One queued host operation. Its function completes the callback itself; the callback is kept here for the cases in
// which the function never runs, or throws.
class CAsyncCmdDetails {
 public:
  CAsyncCmdDetails(const CFunction& function, const CCallback& callback) : function(function), callback(callback) {}

  // Completes the command as failed. Never throws.
  void callErrOperation() const;

  const CFunction function;
  const CCallback callback;
};

// What the queue does with a command that it gives up: one that has left it already, one that the host cancels while
// it waits, and one that still waits when the queue goes.
void Op_Cancel(boost::shared_ptr<CAsyncCmdDetails>& command);
void Op_NotifyCanceled(boost::shared_ptr<CAsyncCmdDetails>& command);
void Op_Destroyed(boost::shared_ptr<CAsyncCmdDetails>& command);

// A callback that passes on the first completion of any of its copies, and no other. With it, a host callback that
// throws isn't completed a second time for that very exception.
CCallback CompleteOnce(const CCallback& callback);

// Ends an operation that is answered on the calling thread.
inline CAsyncOp CompleteAtOnce(const CCallback& callback, const CError& result) {
  Call(callback, result);
  return CAsyncOp::Noncancelable();
}

}  // namespace plenvar::brisq_utility::v1_0
