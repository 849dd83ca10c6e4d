#pragma once

// The boundary of a vendor operation. Inside it, the helpers that read the device end the operation on a failure, so
// that its body holds only the path on which all goes well:
//
//   return Guarded([&] { value = ReadCached(kDeviceInfoPath).Text("//macAddress"); });
//
// A body returns a CError, or nothing for success.

#include <type_traits>

#include "framework/services/log.h"
#include "platform/handlerapi/error.h"

namespace plenvar::talvo_camera {

using namespace device_handler;

// A failure that becomes the operation's result as it is. Any other exception, a plain CError too, loses its code.
class CEarlyResult : public CError {
 public:
  explicit CEarlyResult(const CError& result) : CError(result) {}
};

inline void EndOnFailure(const CError& result) {
  if (result) throw CEarlyResult(result);
}

// Half a boundary, for the operations whose callers handle exceptions: all but a CEarlyResult pass through.
template <typename Body>
CError WithEarlyResult(Body body) {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      return CError::Success();
    } else {
      return body();
    }
  } catch (const CEarlyResult& result) {
    return result;
  }
}

// Nothing passes through: an exception is logged under the caller's name, and becomes a plain failure with its text.
template <typename Body>
CError Guarded(Body body, brisq_utility::SCallSite site = {}) {
  try {
    return WithEarlyResult(body);
  } catch (...) {
    return {kFailed, kFromUnspecified, brisq_utility::LogCaughtException(site)};
  }
}

}  // namespace plenvar::talvo_camera
