#pragma once

// The texts that a device sends of its own accord: status replies and alerts.

#include <string>

#include "tools/camsim/http_message.h"

namespace plenvar::camsim {

inline constexpr char kXmlType[] = "application/xml";
inline constexpr char kAlertStreamPath[] = "/Event/notification/alertStream";

// The codes of a status reply.
inline constexpr int kStatusOk = 1;
inline constexpr int kStatusBusy = 2;
inline constexpr int kStatusDeviceError = 3;
inline constexpr int kStatusNotAllowed = 4;
inline constexpr int kStatusMalformed = 5;
inline constexpr int kStatusBadContent = 6;
inline constexpr int kStatusRebootNeeded = 7;

// The outcome of a PUT or DELETE.
struct SStatus {
  int code = kStatusOk;
  std::string text = "OK";
};

// Always with HTTP status 200: the outcome is in the document.
SReply StatusReply(const SRequest& request, const SStatus& status);

// Alert documents for a dry contact and for motion. The state is "active" or "inactive".
std::string IoAlert(int portId, const std::string& state);
std::string MotionAlert(int videoInputId, const std::string& state);

// The content type of a multipart reply, and one part of it.
inline constexpr char kMultipartType[] = "multipart/x-mixed-replace; boundary=camsim-part";
std::string Part(const std::string& contentType, std::string_view content);

}  // namespace plenvar::camsim
