#pragma once

// libcurl results and HTTP statuses as error codes, and as the records that the host understands.

#include <boost/system/error_code.hpp>
#include <curl/curl.h>

#include "platform/handlerapi/error.h"

namespace plenvar::handler_impl {

using HttpStatus = long;

boost::system::error_code Curl_MakeErrorCode(CURLcode code);
boost::system::error_code Http_MakeErrorCode(HttpStatus status);

// False for CURLE_OK and for the 2xx statuses.
bool IsError(const boost::system::error_code& code);

// Throw boost::system::system_error when the code is an error.
void Curl_ThrowOnError(CURLcode code);
void Http_ThrowOnError(HttpStatus status);

device_handler::CError TranslateError(const boost::system::error_code& code);

}  // namespace plenvar::handler_impl
