#pragma once

// What reading a request's parameters or value throws. Each error combines where the fault is (parameter or value)
// with what kind it is, and can be caught as either.

#include <exception>
#include <string>

#include "platform/handlerapi/values.h"

namespace plenvar::device_handler::inline v1_0 {

class IPropertyError : public std::exception {
 public:
  const CString& getMessage() const { return m_message; }
  const char* what() const noexcept override { return m_message.c_str(); }

 protected:
  CString m_message;
};

class IParamError : public virtual IPropertyError {};
class IPropertyValueError : public virtual IPropertyError {};

class IIncompleteError : public virtual IPropertyError {};
class ITypeError : public virtual IPropertyError {};
class IRangeError : public virtual IPropertyError {};
class IAccessError : public virtual IPropertyError {};

class CTypeError : public ITypeError {
 public:
  explicit CTypeError(const CString& message);
};

class CParamIncompleteError : public IParamError, public IIncompleteError {
 public:
  CParamIncompleteError(const CString& property, const CString& parameter);
};

class CParamTypeError : public IParamError, public ITypeError {
 public:
  CParamTypeError(const CString& property, const CString& parameter, const CString& reason);
};

class CParamRangeError : public IParamError, public IRangeError {
 public:
  CParamRangeError(const CString& property, const CString& parameter);
};

class CValueIncompleteError : public IPropertyValueError, public IIncompleteError {
 public:
  explicit CValueIncompleteError(const CString& property);
};

class CValueTypeError : public IPropertyValueError, public ITypeError {
 public:
  CValueTypeError(const CString& property, const CString& reason);
};

}  // namespace plenvar::device_handler::v1_0
