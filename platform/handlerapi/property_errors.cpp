#include "platform/handlerapi/property_errors.h"

namespace plenvar::device_handler::inline v1_0 {
namespace {

std::string NameParameter(const CString& property, const CString& parameter) {
  return property.str() + ": parameter \"" + parameter.str() + '"';
}

}  // namespace

CTypeError::CTypeError(const CString& message) { m_message = message; }

CParamIncompleteError::CParamIncompleteError(const CString& property, const CString& parameter) {
  m_message = NameParameter(property, parameter) + " is missing";
}

CParamTypeError::CParamTypeError(const CString& property, const CString& parameter, const CString& reason) {
  m_message = NameParameter(property, parameter) + " has the wrong type (" + reason.str() + ')';
}

CParamRangeError::CParamRangeError(const CString& property, const CString& parameter) {
  m_message = NameParameter(property, parameter) + " is out of range";
}

CValueIncompleteError::CValueIncompleteError(const CString& property) {
  m_message = property.str() + ": the value is missing";
}

CValueTypeError::CValueTypeError(const CString& property, const CString& reason) {
  m_message = property.str() + ": the value has the wrong type (" + reason.str() + ')';
}

}  // namespace plenvar::device_handler::v1_0
