#pragma once

#include <string>

#include "platform/handlerapi/async.h"
#include "platform/handlerapi/authentication.h"

namespace plenvar::handler_impl {

using namespace device_handler;

// A snapshot request on its way to the work runner.
struct CSnapshotImage {
  std::string address;
  std::string family;
  int input;
  COptional<CString> resolution;
  CAuthentication authentication;
  CCallback callback;
  CString& image;  // the host's own variable
};

}  // namespace plenvar::handler_impl
