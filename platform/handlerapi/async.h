#pragma once

// How an asynchronous operation completes, and how the host cancels it.

#include <utility>

#include <boost/function.hpp>

#include "platform/handlerapi/error.h"

namespace plenvar::device_handler::inline v1_0 {

using CFunction = boost::function<void()>;
using CCallback = boost::function<void(const CError&)>;

// Completes an operation. A host that isn't interested in the result passes an empty callback.
inline void Call(const CCallback& callback, const CError& result) {
  if (callback) callback(result);
}

// The cancel handle of an operation. It may outlive the operation and the object that runs it.
class CAsyncOp {
 public:
  explicit CAsyncOp(CFunction cancel) : m_cancel(std::move(cancel)) {}
  static CAsyncOp Noncancelable() { return CAsyncOp(CFunction()); }

  bool isCancelable() const { return !m_cancel.empty(); }
  void cancel() const {
    if (m_cancel) m_cancel();
  }

 private:
  CFunction m_cancel;
};

}  // namespace plenvar::device_handler::v1_0
