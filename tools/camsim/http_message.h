#pragma once

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "tools/camsim/reply_stream.h"

namespace plenvar::camsim {

enum class Auth { None, Basic, Digest, BasicOrDigest };

inline constexpr int kHttpOk = 200;
inline constexpr int kHttpUnauthorized = 401;
inline constexpr int kHttpNotFound = 404;
inline constexpr int kHttpMethodNotAllowed = 405;
inline constexpr int kHttpServerError = 500;

struct SRequest {
  std::string method;
  std::string target;                          // path and query, exactly as they were sent
  std::map<std::string, std::string> headers;  // by lower-case name
  std::string body;
  Auth auth = Auth::None;  // the scheme that the client used

  // The target without its query.
  std::string Path() const;
  // Empty when the header wasn't sent. The name is in any letter case.
  std::string Header(const std::string& name) const;
};

struct SReply {
  enum class Action { Answer, Stall, HangUp };

  int status = kHttpOk;
  std::string contentType{};  // empty sends none
  std::string body{};
  boost::shared_ptr<CReplyStream> stream{};  // takes the place of the body
  boost::shared_ptr<void> feeder{};          // whatever feeds the stream: kept for as long as the reply runs
  Action action = Action::Answer;

  static SReply Ok(std::string body, std::string contentType = "text/plain");
  static SReply Status(int status, std::string body = "");
  // A reply without an end, fed through its `stream` or through CHttpServer::Send.
  static SReply Stream(std::string contentType = "text/plain");
  // No answer until the client gives up, the server stops or CHttpServer::ResumeStalled is called.
  static SReply Stall();
  // Closes the connection without an answer.
  static SReply HangUp();
};

}  // namespace plenvar::camsim
