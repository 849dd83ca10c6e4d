/*
 * Builds the XML of status replies and alerts, and frames content as parts of a multipart reply.
 */
#include "tools/camsim/protocol.h"

#include "tools/camsim/element.h"

namespace plenvar::camsim {
namespace {

std::string Alert(const std::string& type, const std::string& idName, int id, const std::string& state) {
  return ToXml({.name = "EventNotificationAlert",
                .children = {{idName, std::to_string(id)}, {"eventType", type}, {"eventState", state}}});
}

}  // namespace

SReply StatusReply(const SRequest& request, const SStatus& status) {
  const SElement reply{
      .name = "StatusReply",
      .children = {
          {"requestURL", request.Path()}, {"statusCode", std::to_string(status.code)}, {"statusString", status.text}}};
  return SReply::Ok(ToXml(reply), kXmlType);
}

std::string IoAlert(int portId, const std::string& state) { return Alert("IO", "inputIOPortID", portId, state); }

std::string MotionAlert(int videoInputId, const std::string& state) {
  return Alert("VMD", "channelID", videoInputId, state);
}

// The first line must stay "--" plus the boundary in kMultipartType, or clients can't find the
// parts. Content-Length counts the content alone: "abc" gives 3, and the line break after it is
// not included. Content may hold null bytes, since it is appended by length.
std::string Part(const std::string& contentType, std::string_view content) {
  std::string part = "--camsim-part\r\nContent-Type: " + contentType +
                     "\r\nContent-Length: " + std::to_string(content.size()) + "\r\n\r\n";
  part.append(content).append("\r\n");
  return part;
}

}  // namespace plenvar::camsim
