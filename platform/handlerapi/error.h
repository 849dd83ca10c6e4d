#pragma once

#include <exception>
#include <iosfwd>
#include <string>

namespace plenvar::device_handler::inline v1_0 {

enum RtnCode : int {
  kSuccess = 1,
  kFailed = 2,
  kNotSupported = 3,
  kCanceled = 4,
  kNoAnswer = 5,
  kGeneralFailure = 6,
  kAccessFailure = 7,  // of the device, of its state or of the configuration database
  kBadAuthentication = 10,
  kNoAuthentication = 11,
  kBadArgument = 12,
  kTypeError = 13,
  kOutOfRange = 15,
  kInvalidRequest = 16,
  kNoFreeSlot = 17,
  kDeviceStatus = 18,  // the device reported a failing status
};

enum ErrorOrigin : int {
  kFromUnspecified = 0,
  kFromHandler = 3,
  kFromDevice = 4,
};

// The result of every operation. It can also be thrown, and then keeps its text.
class CError : public std::exception {
 public:
  CError(RtnCode code, ErrorOrigin origin, std::string details);
  static CError Success();

  RtnCode getCode() const { return m_code; }
  ErrorOrigin getOrigin() const { return m_origin; }
  const std::string& getDetails() const { return m_details; }
  const char* what() const noexcept override { return m_details.c_str(); }

  // True when it holds an error: `if (CError error = Step()) return error;`
  explicit operator bool() const { return m_code != kSuccess; }

  bool operator==(const CError& other) const;

 private:
  RtnCode m_code;
  ErrorOrigin m_origin;
  std::string m_details;
};

// Writes "CODE ORIGIN TEXT".
std::ostream& operator<<(std::ostream& out, const CError& error);

}  // namespace plenvar::device_handler::v1_0
