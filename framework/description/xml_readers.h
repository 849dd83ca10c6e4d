#pragma once

// What the readers of the data files share. These work on libxml2's own nodes and never log. Names and values are
// compared exactly, and a malformed number reads as far as its digits go.

#include <string>
#include <string_view>
#include <vector>

#include <boost/function.hpp>
#include <libxml/tree.h>

namespace plenvar::brisq_camera_base::inline v1_0 {

// How many there are of something, and the number that the device gives the first one.
struct SBrisqCount {
  int base = 0;
  int value = 0;
};

}  // namespace plenvar::brisq_camera_base::v1_0

namespace plenvar::brisq_utility::inline v1_0 {

// Parses a data file and hands its root element to `read`. A file that is unreadable, ill-formed or has another root is
// reported on standard error, and gives false.
bool ReadDataFile(const std::string& path, const char* rootName, const boost::function<void(xmlNode* root)>& read);

// The elements among `first`, which may be null, and its following siblings: those of one name, or all.
std::vector<xmlNode*> ElementsFrom(xmlNode* first, std::string_view name = {});

// The empty text when there is none, also for a null node.
std::string getXmlPropertyString(const xmlNode* element, const std::string& attribute);
std::string getXmlContentString(const xmlNode* node);

// A missing attribute leaves `value` as it is. Mind the results: the first is true when the attribute is present, the
// other two when it is missing.
bool getXmlPropertyInt(const xmlNode* element, const std::string& attribute, int& value);
bool getXmlPropertyLong(const xmlNode* element, const std::string& attribute, long& value);
// Every text but "false" is true.
bool getXmlPropertyTrueFalse(const xmlNode* element, const std::string& attribute, bool& value);

bool isFoundXmlNode(const xmlNode* element, const std::string& name, const std::string& attribute,
                    const std::string& value);

// These read the first "DefaultValue" among `first` and its following siblings. Only an empty one is a failure.
bool getXmlContentInt(xmlNode* first, int& value, std::string& error);
bool getXmlContentBrisqCount(xmlNode* first, brisq_camera_base::SBrisqCount& count, std::string& error);

}  // namespace plenvar::brisq_utility::v1_0
