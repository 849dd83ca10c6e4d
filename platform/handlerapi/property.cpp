#include "platform/handlerapi/property.h"

#include <charconv>

namespace plenvar::device_handler::inline v1_0 {

std::ostream& operator<<(std::ostream& out, const CRanged& ranged) {
  if (const auto* range = std::get_if<CSteppedRange>(&ranged.getRange())) {
    out << range->minimum << ".." << range->maximum;
    if (range->step) out << '/' << *range->step;
  } else if (const auto* list = std::get_if<CVector<CString>>(&ranged.getRange())) {
    const char* separator = "";
    for (const CString& value : *list) {
      out << std::exchange(separator, ",") << value;
    }
  }
  return out;
}

template <>
int ConvertPropValue<int>(const CString& text) {
  const char* const end = text.c_str() + text.str().size();
  int value = 0;
  const auto [stop, error] = std::from_chars(text.c_str(), end, value);
  if (error != std::errc() || stop != end) throw CTypeError("an integer is expected");
  return value;
}

template <>
bool ConvertPropValue<bool>(const CString& text) {
  if (text != MakePropValue(true) && text != MakePropValue(false)) throw CTypeError("1 or 0 is expected");
  return text == MakePropValue(true);
}

const CString& GetParamByName_Raw(const CProperty& property, const char* name) {
  for (const CParameter& parameter : property.getParameters()) {
    if (parameter.name.str() == name) return parameter.value;
  }
  throw CParamIncompleteError(property.getName(), name);
}

const CString& GetValue_Raw(const CValueProperty& property) {
  if (property.getValues().empty()) throw CValueIncompleteError(property.getName());
  return property.getValues().front();
}

}  // namespace plenvar::device_handler::v1_0
