#pragma once

// Readers of one property of a capability profile. Each takes the first child of the property's element, which may be
// null, and adds to its target; a map keeps the first value of a key. A failure gives false with its message in
// `error`, and what was read until then stays. A success leaves `error` as it was.

#include <string>
#include <vector>

#include <libxml/tree.h>

#include "framework/description/legacy/cam_capabilities.h"

namespace plenvar::brisq_utility::inline v1_0 {

using brisq_camera_base::AxisConditionMap;
using brisq_camera_base::ConditionMap;
using brisq_camera_base::SBrisqEnumPair;
using brisq_camera_base::SBrisqInteger;
using brisq_camera_base::SBrisqString;
using brisq_camera_base::StreamUrlTable;
using brisq_camera_base::TextMap;

// The type of an element that holds "Condition" elements. It is also the whole message with which the plain readers
// fail on one, so that the caller can turn to the per-condition reader.
inline constexpr char kConditional[] = "condition";

// The plain readers.
bool getXmlContentBrisqInteger(xmlNode* first, SBrisqInteger& target, std::string& error);
bool getXmlContentBrisqString(xmlNode* first, SBrisqString& target, std::string& error);
bool getXmlContentBrisqEnumPair(xmlNode* first, SBrisqEnumPair& target, std::string& error);
bool getXmlContentBrisqPtzInt(xmlNode* first, std::vector<int>& target, const char* axis, std::string& error);

// The per-condition readers, which take a property without conditions too. In a list, a condition inherits the default
// or the values that it leaves out from the one before it; in the other two each stands alone.
bool getXmlContentMultiList(xmlNode* first, ConditionMap<SBrisqString>& target, std::string& error);
bool getXmlContentBrisqMultiEnum(xmlNode* first, ConditionMap<SBrisqEnumPair>& target, std::string& error);
bool getXmlContentMultiPtzInt(xmlNode* first, AxisConditionMap& target, const char* axis, std::string& error);

// The "key=value" items of the first "ValidValues", whatever its type.
bool getXmlContentMapString(xmlNode* first, TextMap& target, std::string& error);

// The "URL" elements of one stream. A "Condition" without a value fails without a message.
bool getXmlContentUrl(xmlNode* first, StreamUrlTable& target, int streamId, std::string& error);

}  // namespace plenvar::brisq_utility::v1_0
