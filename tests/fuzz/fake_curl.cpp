/*
 * Answers libcurl transfers from memory. Setting options records only the write callback and its
 * data, and performing a transfer hands that callback the stored body in one call. This state is
 * global and not per handle, so the callback that was set last serves any handle.
 */
#include "tests/fuzz/fake_curl.h"

#include <cstdarg>
#include <utility>

#include <curl/curl.h>

namespace {

constexpr long kHttpOk = 200;

std::string g_body;
curl_write_callback g_write = nullptr;
void* g_writeData = nullptr;

}  // namespace

void plenvar::fuzz::AnswerAllWith(std::string body) { g_body = std::move(body); }

// The program's definitions win over libcurl's. These two are declared anew, since va_start can't follow an
// enumeration.
CURLcode SetOption(CURL* handle, int option, ...) asm("curl_easy_setopt");
CURLcode GetInfo(CURL* handle, int info, ...) asm("curl_easy_getinfo");

CURLcode SetOption(CURL* /*handle*/, int option, ...) {
  std::va_list value;
  va_start(value, option);
  // The argument is read only for options whose type is known, since va_arg must name the type
  // that was passed.
  if (option == CURLOPT_WRITEFUNCTION) g_write = va_arg(value, curl_write_callback);
  if (option == CURLOPT_WRITEDATA) g_writeData = va_arg(value, void*);
  va_end(value);
  return CURLE_OK;
}

CURLcode curl_easy_perform(CURL* /*handle*/) {
  // As in libcurl, a callback that takes fewer bytes than offered fails the transfer.
  return g_write(g_body.data(), 1, g_body.size(), g_writeData) == g_body.size() ? CURLE_OK : CURLE_WRITE_ERROR;
}

CURLcode GetInfo(CURL* /*handle*/, int info, ...) {
  std::va_list result;
  va_start(result, info);
  if (info == CURLINFO_RESPONSE_CODE) *va_arg(result, long*) = kHttpOk;
  va_end(result);
  return CURLE_OK;
}
