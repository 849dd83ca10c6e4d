#include "platform/handlerimpl/http_errors.h"

#include <string>

#include <boost/system/system_error.hpp>

namespace plenvar::handler_impl {
namespace {

using namespace device_handler;
using boost::system::error_code;

class CCurlCategory : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "curl"; }
  std::string message(int code) const override { return curl_easy_strerror(static_cast<CURLcode>(code)); }
};

class CHttpCategory : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "http"; }
  std::string message(int status) const override { return "HTTP status " + std::to_string(status); }
  bool failed(int status) const noexcept override { return status < 200 || status > 299; }
};

// Constant-initialised and trivially destroyed, so background threads can use them while the process exits.
constexpr CCurlCategory kCurlCategory;
constexpr CHttpCategory kHttpCategory;

RtnCode CodeOfStatus(int status) {
  switch (status) {
    case 401:  // Unauthorized
    case 403:  // Forbidden
      return kBadAuthentication;
    case 404:  // Not Found
    case 501:  // Not Implemented
      return kNotSupported;
    default:
      return kDeviceStatus;
  }
}

void ThrowOnError(const error_code& code) {
  if (IsError(code)) throw boost::system::system_error(code);
}

}  // namespace

error_code Curl_MakeErrorCode(CURLcode code) { return {code, kCurlCategory}; }

error_code Http_MakeErrorCode(HttpStatus status) { return {static_cast<int>(status), kHttpCategory}; }

bool IsError(const error_code& code) { return code.failed(); }

void Curl_ThrowOnError(CURLcode code) { ThrowOnError(Curl_MakeErrorCode(code)); }

void Http_ThrowOnError(HttpStatus status) { ThrowOnError(Http_MakeErrorCode(status)); }

CError TranslateError(const error_code& code) {
  if (!IsError(code)) return CError::Success();
  return {code.category() == kHttpCategory ? CodeOfStatus(code.value()) : kAccessFailure, kFromDevice, code.message()};
}

}  // namespace plenvar::handler_impl
