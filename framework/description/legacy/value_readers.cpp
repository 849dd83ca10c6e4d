#include "framework/description/legacy/value_readers.h"

#include <utility>

#include <boost/optional.hpp>

#include "framework/description/url_readers.h"
#include "framework/description/xml_readers.h"
#include "framework/services/libxml.h"
#include "framework/services/text.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using namespace brisq_camera_base;
using xml_parser::IsElement;

constexpr char kValidValues[] = "ValidValues";
constexpr char kEmptyDefault[] = "DefaultValue is empty !!";

// The keys of what holds under every condition, or for every codec.
constexpr char kUnqualified[] = "none";
constexpr int kUnconditionalAxis = -1;
constexpr int kUnconditionalUrl = 0;

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

xmlNode* FirstElement(xmlNode* first, const char* name) {
  const std::vector<xmlNode*> elements = ElementsFrom(first, name);
  return elements.empty() ? nullptr : elements.front();
}

bool IsConditional(const xmlNode* element) { return getXmlPropertyString(element, "type") == kConditional; }

std::vector<xmlNode*> ConditionsOf(const xmlNode* element) { return ElementsFrom(element->children, "Condition"); }

// Never empty: an empty text is one empty item.
std::vector<std::string> ItemsOf(const xmlNode* element) { return Split(getXmlContentString(element), ','); }

void AppendNumbers(const xmlNode* element, std::vector<int>& numbers) {
  for (const std::string& item : ItemsOf(element)) {
    numbers.push_back(LeadingInt(item));
  }
}

// A second "=" ends the value.
boost::optional<std::pair<std::string, std::string>> ToEntry(const std::string& item) {
  const std::vector<std::string> parts = Split(item, '=');
  if (parts.size() < 2) return boost::none;
  return std::pair(parts[0], parts[1]);
}

bool InsertEntries(const xmlNode* element, TextMap& entries, std::string& error) {
  const std::vector<std::string> items = ItemsOf(element);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto entry = ToEntry(items[i]);
    if (!entry) return Fail(error, "invalid ValidValues @" + std::to_string(i) + ":( " + items[i] + " )");
    entries.insert(*entry);
  }
  return true;
}

// An unknown type leaves `type` as it is.
void ReadType(const xmlNode* element, int& type) {
  const std::string name = getXmlPropertyString(element, "type");
  if (name == "list") type = ValidValuesType_List;
  if (name == "bool") type = ValidValuesType_Bool;
  if (name == "map") type = ValidValuesType_Map;
}

// The three descriptors differ only in how they take a default and their valid values.

bool ReadDefault(const std::string& text, SBrisqInteger& target, std::string& error) {
  if (text.empty()) return Fail(error, kEmptyDefault);
  target.defaultValue = LeadingInt(text);
  return true;
}

bool ReadDefault(const std::string& text, SBrisqString& target, std::string& error) {
  target.defaultValue = text;
  return !text.empty() || Fail(error, kEmptyDefault);
}

bool ReadDefault(const std::string& text, SBrisqEnumPair& target, std::string& error) {
  const auto entry = ToEntry(text);
  if (!entry) return Fail(error, "invalid DefaultValue( " + text + " )");
  target.defaultValue = *entry;
  return true;
}

bool ReadValidValues(const xmlNode* element, SBrisqInteger& target, std::string& /*error*/) {
  AppendNumbers(element, target.validValues);
  return true;
}

bool ReadValidValues(const xmlNode* element, SBrisqString& target, std::string& /*error*/) {
  ReadType(element, target.type);
  target.validValues = ItemsOf(element);
  return true;
}

bool ReadValidValues(const xmlNode* element, SBrisqEnumPair& target, std::string& error) {
  ReadType(element, target.type);
  return InsertEntries(element, target.validValues, error);
}

template <typename Descriptor>
bool ReadElement(const xmlNode* element, Descriptor& target, std::string& error) {
  if (IsElement(element, "DefaultValue")) return ReadDefault(getXmlContentString(element), target, error);
  if (!IsElement(element, kValidValues)) return true;
  return IsConditional(element) ? Fail(error, kConditional) : ReadValidValues(element, target, error);
}

template <typename Descriptor>
bool ReadPlain(xmlNode* first, Descriptor& target, std::string& error) {
  target.type = ValidValuesType_None;
  for (const xmlNode* element : ElementsFrom(first)) {
    if (!ReadElement(element, target, error)) return false;
  }
  return true;
}

enum class Conditions { Inherit, StandAlone };

template <typename Descriptor>
bool ReadConditions(const xmlNode* validValues, Conditions conditions, Descriptor descriptor,
                    ConditionMap<Descriptor>& target, std::string& error) {
  for (const xmlNode* condition : ConditionsOf(validValues)) {
    if (conditions == Conditions::StandAlone) descriptor = {};
    const bool read = ReadPlain(condition->children, descriptor, error);
    target.emplace(getXmlPropertyString(condition, "value"), descriptor);
    if (!read) return false;
  }
  return true;
}

template <typename Descriptor>
bool ReadPerCondition(xmlNode* first, Conditions conditions, ConditionMap<Descriptor>& target, std::string& error) {
  Descriptor descriptor;
  for (const xmlNode* element : ElementsFrom(first)) {
    if (IsElement(element, kValidValues)) {
      if (IsConditional(element)) return ReadConditions(element, conditions, descriptor, target, error);
      descriptor.type = ValidValuesType_None;
    }
    if (!ReadElement(element, descriptor, error)) return false;
  }
  target.emplace(kUnqualified, descriptor);
  return true;
}

bool ReadUrlConditions(const xmlNode* element, std::map<int, SBrisqUrl>& urls, std::string& error) {
  for (const xmlNode* condition : ConditionsOf(element)) {
    SBrisqUrl url;
    int value = 0;
    if (!getXmlSimpleUrl(condition->children, url, error) || !getXmlPropertyInt(condition, "value", value)) {
      return false;
    }
    urls.emplace(value, std::move(url));
  }
  return true;
}

}  // namespace

bool getXmlContentBrisqInteger(xmlNode* first, SBrisqInteger& target, std::string& error) {
  return ReadPlain(first, target, error);
}

bool getXmlContentBrisqString(xmlNode* first, SBrisqString& target, std::string& error) {
  return ReadPlain(first, target, error);
}

bool getXmlContentBrisqEnumPair(xmlNode* first, SBrisqEnumPair& target, std::string& error) {
  return ReadPlain(first, target, error);
}

bool getXmlContentBrisqPtzInt(xmlNode* first, std::vector<int>& target, const char* axis, std::string& error) {
  const xmlNode* element = FirstElement(first, axis);
  if (!element) return true;
  if (IsConditional(element)) return Fail(error, kConditional);
  AppendNumbers(element, target);
  return true;
}

bool getXmlContentMultiList(xmlNode* first, ConditionMap<SBrisqString>& target, std::string& error) {
  return ReadPerCondition(first, Conditions::Inherit, target, error);
}

bool getXmlContentBrisqMultiEnum(xmlNode* first, ConditionMap<SBrisqEnumPair>& target, std::string& error) {
  return ReadPerCondition(first, Conditions::StandAlone, target, error);
}

bool getXmlContentMultiPtzInt(xmlNode* first, AxisConditionMap& target, const char* axis, std::string& error) {
  const auto readUnder = [&](int key, xmlNode* from) {
    std::vector<int> values;
    const bool read = getXmlContentBrisqPtzInt(from, values, axis, error);
    target.emplace(key, std::move(values));
    return read;
  };

  const xmlNode* element = FirstElement(first, axis);
  if (!element || !IsConditional(element)) return readUnder(kUnconditionalAxis, first);
  for (const xmlNode* condition : ConditionsOf(element)) {
    if (!readUnder(LeadingInt(getXmlPropertyString(condition, "value")), condition->children)) return false;
  }
  return true;
}

bool getXmlContentMapString(xmlNode* first, TextMap& target, std::string& error) {
  const xmlNode* element = FirstElement(first, kValidValues);
  return !element || InsertEntries(element, target, error);
}

bool getXmlContentUrl(xmlNode* first, StreamUrlTable& target, int streamId, std::string& error) {
  StreamUrlTable::mapped_type byCodec;
  bool read = true;
  for (const xmlNode* element : ElementsFrom(first, "URL")) {
    std::map<int, SBrisqUrl> urls;
    if (IsConditional(element)) {
      read = read && ReadUrlConditions(element, urls, error);
    } else {
      read = getXmlSimpleUrl(element->children, urls[kUnconditionalUrl], error) && read;
    }
    const std::string codec = getXmlPropertyString(element, "codec");
    byCodec.emplace(codec.empty() ? kUnqualified : codec, std::move(urls));
  }
  target.emplace(streamId, std::move(byCodec));
  return read;
}

}  // namespace plenvar::brisq_utility::v1_0
