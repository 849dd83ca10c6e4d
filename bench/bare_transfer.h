#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "bench/rig.h"

namespace plenvar::bench {

// A request on a new libcurl handle, with no more options than it needs: a GET, or a PUT when there is a document.
// `receive` is given the reply as it comes. True when that was complete, and its status good. For any thread.
inline bool Transfer(const std::string& url, Login login, const std::string& document,
                     std::function<void(std::string_view)> receive) {
  const curl_write_callback write = [](char* data, std::size_t size, std::size_t count, void* receiver) {
    (*static_cast<decltype(receive)*>(receiver))({data, size * count});
    return size * count;
  };
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle.get(), CURLOPT_HTTPAUTH, login == Login::Basic ? CURLAUTH_BASIC : CURLAUTH_DIGEST);
  curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &receive);
  if (!document.empty()) {
    // libcurl's quickest way: the document leaves in one piece with the headers.
    curl_easy_setopt(handle.get(), CURLOPT_CUSTOMREQUEST, "PUT");
    curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDS, document.c_str());
  }
  return curl_easy_perform(handle.get()) == CURLE_OK;
}

}  // namespace plenvar::bench
