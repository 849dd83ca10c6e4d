#include "framework/description/capability/casts.h"

#include <string_view>

#include <boost/lexical_cast.hpp>

#include "framework/services/log.h"
#include "framework/services/text.h"

namespace plenvar::brisq_capability {
namespace {

using namespace device_handler;
using brisq_utility::Split;
using streamconfig::CValueSet;
using xml_parser::Node;

// Null for an element that holds no value set.
const char* ValueSetName(std::string_view element) {
  constexpr std::pair<std::string_view, const char*> kNames[] = {
      {"FrameRate", "FrameRates"},
      {"Quality", "Qualities"},
      {"BitRate", "BitRates"},
      {"KeyFrameInterval", "KeyFrameIntervals"},
  };
  for (const auto& [elementName, setName] : kNames) {
    if (elementName == element) return setName;
  }
  return nullptr;
}

CValueSet ReadValidValues(const Node& setting, const char* setName) {
  const Node validValues = setting.GetFirstChild("ValidValues");
  if (!validValues) return {};

  const std::string type = validValues.GetProp("type");
  if (type == "list") return {setName, CastFromNode<std::vector<int>>(validValues)};
  if (type == "range") {
    const auto numbers = CastFromNode<std::vector<int>>(validValues);
    return numbers.size() >= 3 ? CValueSet(setName, numbers[0], numbers[1], numbers[2]) : CValueSet();
  }
  brisq_utility::LogDebug("nodeName{%s}, The value not supported at this moment.", setting.NodeName().c_str());
  return {};
}

void ReadChoices(const Node& setting, std::vector<std::string>& choices, std::string& defaultChoice) {
  if (const Node validValues = setting.GetFirstChild("ValidValues")) {
    choices = CastFromNode<std::vector<std::string>>(validValues);
  }
  defaultChoice = setting.GetFirstChild("DefaultValue").GetContent();
}

SBrisqVideoStreamCapability ReadCodec(const Node& codec) {
  SBrisqVideoStreamCapability caps;
  ReadChoices(codec.GetFirstChild("Resolution"), caps.resolutions, caps.resolutionDefault);
  caps.frameRates = CastFromNode<CValueSet>(codec.GetFirstChild("FrameRate"));
  caps.qualities = CastFromNode<CValueSet>(codec.GetFirstChild("Quality"));
  ReadChoices(codec.GetFirstChild("BitRateControl"), caps.bitRateControls, caps.bitRateControlDefault);
  caps.bitRates = CastFromNode<CValueSet>(codec.GetFirstChild("BitRate"));
  ReadChoices(codec.GetFirstChild("Profile"), caps.profiles, caps.profileDefault);
  caps.keyFrameIntervals = CastFromNode<CValueSet>(codec.GetFirstChild("KeyFrameInterval"));
  return caps;
}

}  // namespace

template <>
std::vector<std::string> CastFromString(const std::string& text) {
  return Split(text, ',');
}

template <>
std::vector<int> CastFromString(const std::string& text) {
  std::vector<int> numbers;
  for (const std::string& item : Split(text, ',')) {
    numbers.push_back(boost::lexical_cast<int>(item));
  }
  return numbers;
}

template <>
std::map<std::string, std::string> CastFromString(const std::string& text) {
  std::map<std::string, std::string> pairs;
  for (const std::string& item : Split(text, ',')) {
    const std::vector<std::string> parts = Split(item, '=');
    if (parts.size() == 2) pairs[parts[0]] = parts[1];
  }
  return pairs;
}

template <>
std::string CastFromNode(const Node& node) {
  return node.GetContent();
}

template <>
int CastFromNode(const Node& node) {
  return boost::lexical_cast<int>(node.GetContent());
}

template <>
std::vector<std::string> CastFromNode(const Node& node) {
  return CastFromString<std::vector<std::string>>(node.GetContent());
}

template <>
std::vector<int> CastFromNode(const Node& node) {
  return CastFromString<std::vector<int>>(node.GetContent());
}

template <>
CRanged CastFromNode(const Node& node) {
  const std::string type = node.GetProp("type");
  const auto items = CastFromNode<std::vector<std::string>>(node);

  CRanged ranged;
  if (type == "list") {
    ranged.setRange(CVector<CString>(items.begin(), items.end()));
  } else if (type == "range" && items.size() == 2) {
    ranged.setRange(CSteppedRange{items[0], items[1]});
  } else if (type == "range" && items.size() == 3) {
    ranged.setRange(CSteppedRange{items[0], items[1], CString(items[2])});
  }
  return ranged;
}

template <>
CValueSet CastFromNode(const Node& node) {
  const char* setName = ValueSetName(node.NodeName());
  if (!setName) return {};

  CValueSet set = ReadValidValues(node, setName);
  if (const Node defaultValue = node.GetFirstChild("DefaultValue")) set.setDefault(CastFromNode<int>(defaultValue));
  return set;
}

template <>
VideoStreamCapabilities CastFromNode(const Node& node) {
  VideoStreamCapabilities caps;
  for (const Node& codec : node.GetChildren("Codec")) {
    caps[boost::lexical_cast<handler_impl::VideoCodec>(codec.GetProp("id"))] = ReadCodec(codec);
  }
  return caps;
}

}  // namespace plenvar::brisq_capability
