/*
 * Looks up parts of a request and builds the kinds of reply that a handler can return, each of
 * which sets only the fields that differ from SReply's defaults.
 */
#include "tools/camsim/http_message.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/make_shared.hpp>

namespace plenvar::camsim {

// Without a question mark, find returns npos and the whole target is kept.
std::string SRequest::Path() const { return target.substr(0, target.find('?')); }

std::string SRequest::Header(const std::string& name) const {
  const auto header = headers.find(boost::to_lower_copy(name));
  return header == headers.end() ? "" : header->second;
}

SReply SReply::Ok(std::string body, std::string contentType) {
  return {.contentType = std::move(contentType), .body = std::move(body)};
}

SReply SReply::Status(int status, std::string body) { return {.status = status, .body = std::move(body)}; }

SReply SReply::Stream(std::string contentType) {
  // Copies of the reply share this stream, so it can be fed after the handler has returned.
  return {.contentType = std::move(contentType), .stream = boost::make_shared<CReplyStream>()};
}

SReply SReply::Stall() { return {.action = Action::Stall}; }

SReply SReply::HangUp() { return {.action = Action::HangUp}; }

}  // namespace plenvar::camsim
