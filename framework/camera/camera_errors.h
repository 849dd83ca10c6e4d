#pragma once

// The errors that several of a camera's operations give, in the base and in derived cameras.

#include "platform/handlerapi/error.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

using namespace device_handler;

inline CError UnsupportedFeatureError(ErrorOrigin origin = kFromUnspecified) {
  return {kNotSupported, origin, "Not supported feature"};
}

inline CError UnsupportedPropertyError() { return {kNotSupported, kFromHandler, "property not supported"}; }

inline CError UnsupportedOperationError() { return {kNotSupported, kFromHandler, "Unsupported operation"}; }

inline CError NoCredentialsError() { return {kBadAuthentication, kFromHandler, "Unable to get Authentication data"}; }

inline CError BadStreamIdError() { return {kBadArgument, kFromHandler, "Bad stream ID specified"}; }

inline CError UnknownStreamError() { return {kBadArgument, kFromUnspecified, "Failed to find stream id."}; }

}  // namespace plenvar::brisq_camera_base::v1_0
