#include "platform/handlerapi/error.h"

#include <ostream>
#include <utility>

namespace plenvar::device_handler::inline v1_0 {

CError::CError(RtnCode code, ErrorOrigin origin, std::string details)
    : m_code(code), m_origin(origin), m_details(std::move(details)) {}

CError CError::Success() { return {kSuccess, kFromUnspecified, {}}; }

bool CError::operator==(const CError& other) const {
  return m_code == other.m_code && m_origin == other.m_origin && m_details == other.m_details;
}

std::ostream& operator<<(std::ostream& out, const CError& error) {
  return out << error.getCode() << ' ' << error.getOrigin() << ' ' << error.getDetails();
}

}  // namespace plenvar::device_handler::v1_0
