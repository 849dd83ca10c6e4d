#include "framework/services/async_command.h"

#include <atomic>
#include <cstdio>

#include <boost/make_shared.hpp>

#include "framework/services/log.h"

namespace plenvar::brisq_utility::inline v1_0 {

CError OperationProblemError() { return {kFailed, kFromUnspecified, "Operation resulted in a problem"}; }

CError OwnerDestroyedError() { return {kCanceled, kFromHandler, "Operation Canceled due to object destroy"}; }

void CAsyncCmdDetails::callErrOperation() const {
  try {
    Call(callback, OperationProblemError());
  } catch (...) {
    std::fputs("callErrOperation: unknown exception\n", stderr);
  }
}

void Op_Cancel(boost::shared_ptr<CAsyncCmdDetails>& /*command*/) {}

void Op_NotifyCanceled(boost::shared_ptr<CAsyncCmdDetails>& command) {
  Call(command->callback, CError(kCanceled, kFromHandler, "Operation Canceled from application"));
}

void Op_Destroyed(boost::shared_ptr<CAsyncCmdDetails>& command) {
  try {
    Call(command->callback, OwnerDestroyedError());
  } catch (...) {
    LogCaughtException();  // we are inside a destructor, and the other commands still have to complete
  }
}

CCallback CompleteOnce(const CCallback& callback) {
  return [callback, completed = boost::make_shared<std::atomic<bool>>(false)](const CError& result) {
    if (!completed->exchange(true)) Call(callback, result);
  };
}

}  // namespace plenvar::brisq_utility::v1_0
