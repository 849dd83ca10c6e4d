#pragma once

// The host's property model: requests, values, ranges and answers. Everything travels as text.

#include <locale>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>

#include "platform/handlerapi/error.h"
#include "platform/handlerapi/property_errors.h"
#include "platform/handlerapi/values.h"

namespace plenvar::device_handler::inline v1_0 {

struct CParameter {
  CString name;
  CString value;

  friend auto operator<=>(const CParameter&, const CParameter&) = default;  // NOLINT(modernize-use-nullptr)
};

// A request: a property's name, and the parameters that say which input or stream is meant.
class CProperty {
 public:
  explicit CProperty(CString name, CVector<CParameter> parameters = {})
      : m_name(std::move(name)), m_parameters(std::move(parameters)) {}

  const CString& getName() const { return m_name; }
  const CVector<CParameter>& getParameters() const { return m_parameters; }

  friend auto operator<=>(const CProperty&, const CProperty&) = default;  // NOLINT(modernize-use-nullptr)

 private:
  CString m_name;
  CVector<CParameter> m_parameters;
};

class CValueProperty : public CProperty {
 public:
  explicit CValueProperty(CProperty property, CVector<CString> values = {})
      : CProperty(std::move(property)), m_values(std::move(values)) {}

  const CVector<CString>& getValues() const { return m_values; }
  void setValues(CVector<CString> values) { m_values = std::move(values); }
  void addValue(CString value) { m_values.push_back(std::move(value)); }

 private:
  CVector<CString> m_values;
};

struct CEmptyRange {
  friend bool operator==(const CEmptyRange&, const CEmptyRange&) = default;
};

struct CSteppedRange {
  CString minimum;
  CString maximum;
  COptional<CString> step = boost::none;

  friend bool operator==(const CSteppedRange&, const CSteppedRange&) = default;
};

// The values that a property can take: unstated, a numeric range, or a list.
class CRanged {
 public:
  using Range = std::variant<CEmptyRange, CSteppedRange, CVector<CString>>;

  const Range& getRange() const { return m_range; }
  void setRange(Range range) { m_range = std::move(range); }

 private:
  Range m_range;
};

// Writes "MIN..MAX/STEP", "A,B,C", or nothing.
std::ostream& operator<<(std::ostream& out, const CRanged& ranged);

// The answer for one property.
class CPropertyResponse : public CValueProperty, public CRanged {
 public:
  CPropertyResponse(CValueProperty value, CRanged range)
      : CValueProperty(std::move(value)), CRanged(std::move(range)), m_error(CError::Success()) {}
  CPropertyResponse(CValueProperty value, CError error) : CValueProperty(std::move(value)), m_error(std::move(error)) {}

  const CError& getError() const { return m_error; }
  void setError(CError error) { m_error = std::move(error); }

 private:
  CError m_error;
};

inline CString MakePropValue(const CString& value) { return value; }
inline CString MakePropValue(const char* value) { return value; }
inline CString MakePropValue(int value) { return std::to_string(value); }
inline CString MakePropValue(bool value) { return value ? "1" : "0"; }

// Reads a whole text as a T, or throws CTypeError.
template <typename T>
T ConvertPropValue(const CString& text) {
  std::istringstream in(text.str());
  in.imbue(std::locale::classic());  // "12.5" is a number whatever the host's locale is
  T value{};
  if (!(in >> std::noskipws >> value) || in.peek() != std::istringstream::traits_type::eof()) {
    throw CTypeError(typeid(T).name());
  }
  return value;
}

template <>
int ConvertPropValue<int>(const CString& text);

// "1" and "0".
template <>
bool ConvertPropValue<bool>(const CString& text);

template <>
inline CString ConvertPropValue<CString>(const CString& text) {
  return text;
}

template <>
inline std::string ConvertPropValue<std::string>(const CString& text) {
  return text.str();
}

// Throws CParamIncompleteError when the request lacks the parameter.
const CString& GetParamByName_Raw(const CProperty& property, const char* name);

// The first value. Throws CValueIncompleteError when there is none.
const CString& GetValue_Raw(const CValueProperty& property);

template <typename T>
T GetParamByName(const CProperty& property, const char* name) {
  try {
    return ConvertPropValue<T>(GetParamByName_Raw(property, name));
  } catch (const CTypeError& error) {
    throw CParamTypeError(property.getName(), name, error.getMessage());
  }
}

template <typename T>
T GetValue(const CValueProperty& property) {
  try {
    return ConvertPropValue<T>(GetValue_Raw(property));
  } catch (const CTypeError& error) {
    throw CValueTypeError(property.getName(), error.getMessage());
  }
}

template <typename T>
void AddValue(CValueProperty& property, const T& value) {
  property.addValue(MakePropValue(value));
}

}  // namespace plenvar::device_handler::v1_0
