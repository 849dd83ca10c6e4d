#pragma once

// How a profile's texts and elements read as typed values. Only the specialisations exist. Lists are split at every ","
// and nothing is trimmed; an integer that is not wholly one throws boost::bad_lexical_cast.

#include <map>
#include <string>
#include <vector>

#include "framework/description/capability/video_stream_capability.h"
#include "framework/services/xml_parser.h"
#include "platform/handlerapi/property.h"
#include "platform/streamcfg/value_set.h"

namespace plenvar::brisq_capability {

template <typename T>
T CastFromString(const std::string& text) = delete;

template <>
std::vector<std::string> CastFromString(const std::string& text);
template <>
std::vector<int> CastFromString(const std::string& text);
// A scope or conditions: "key=value" items. Any other item is ignored, and the last value of a key holds.
template <>
std::map<std::string, std::string> CastFromString(const std::string& text);

// An empty node reads as the empty text.
template <typename T>
T CastFromNode(const xml_parser::Node& node) = delete;

template <>
std::string CastFromNode(const xml_parser::Node& node);
template <>
int CastFromNode(const xml_parser::Node& node);
template <>
std::vector<std::string> CastFromNode(const xml_parser::Node& node);
template <>
std::vector<int> CastFromNode(const xml_parser::Node& node);
// Of a "ValidValues".
template <>
device_handler::CRanged CastFromNode(const xml_parser::Node& node);
// Of a codec's "FrameRate", "Quality", "BitRate" or "KeyFrameInterval".
template <>
streamconfig::CValueSet CastFromNode(const xml_parser::Node& node);
// Of a "ResourceCapability". A codec id that is none throws boost::bad_lexical_cast.
template <>
VideoStreamCapabilities CastFromNode(const xml_parser::Node& node);

}  // namespace plenvar::brisq_capability
