/*
 * Checks the small functions that turn libxml nodes into numbers, flags and URL records. The
 * fixture parses a snippet and hands out either its root element or the first node of a chain of
 * siblings, which is what the content readers walk along. Results come back through reference
 * parameters, so the tests preset these to see what is left untouched.
 */
#include "framework/description/xml_readers.h"

#include <gmock/gmock.h>

#include "framework/description/url_readers.h"
#include "framework/services/libxml.h"

namespace plenvar::brisq_utility {
namespace {

using brisq_camera_base::SBrisqCount;
using brisq_camera_base::SBrisqUrl;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::Pair;

// Owns the parsed document behind the nodes it hands out. The next call of Element or Chain frees
// it, so no node may be kept across two calls.
class XmlReaders : public testing::Test {
 protected:
  xmlNode* Element(const std::string& xml) {
    m_document = xml_parser::ParseXmlText(xml, xml_parser::Malformed::Refuse);
    return xmlDocGetRootElement(m_document.get());
  }
  // The wrapper lets a snippet have several top nodes, or none: for an empty text the chain is a
  // null pointer.
  xmlNode* Chain(const std::string& xml) { return Element("<Parent>" + xml + "</Parent>")->children; }

 private:
  xml_parser::XmlDocument m_document;
};

TEST_F(XmlReaders, AttributesReadLenientlyAndAMissingOneLeavesTheValue) {
  const xmlNode* element = Element(R"(<E digits=" 12abc" big="4294967297" off="false" other="False" empty=""/>)");

  int number = -1;
  EXPECT_FALSE(getXmlPropertyInt(element, "missing", number));
  EXPECT_EQ(number, -1);
  // Reading stops at the first character that isn't part of a number, and text without digits
  // gives 0. The value 4294967297 is 2^32 + 1, of which an int keeps 1.
  for (const auto& [attribute, expected] : {std::pair{"digits", 12}, {"big", 1}, {"off", 0}}) {
    EXPECT_TRUE(getXmlPropertyInt(element, attribute, number));
    EXPECT_EQ(number, expected) << attribute;
  }

  long wide = -1;
  // The return value has the opposite sense to that of getXmlPropertyInt: false when the attribute
  // was read, true when it is missing. The reader of flags does the same.
  EXPECT_FALSE(getXmlPropertyLong(element, "big", wide));
  EXPECT_TRUE(getXmlPropertyLong(element, "missing", wide));
  EXPECT_EQ(wide, 4294967297);

  // Only the exact spelling "false" was found to clear the flag; "False" and an empty text set it.
  for (const auto& [attribute, expected] : {std::pair{"off", false}, {"other", true}, {"empty", true}}) {
    // Starts as the opposite of what is expected, so a flag that was never written fails.
    bool flag = !expected;
    EXPECT_FALSE(getXmlPropertyTrueFalse(element, attribute, flag));
    EXPECT_TRUE(getXmlPropertyTrueFalse(element, "missing", flag));
    EXPECT_EQ(flag, expected) << attribute;
  }

  // An empty attribute matches an empty value, but a missing one doesn't. Names and values are
  // compared by case.
  EXPECT_TRUE(isFoundXmlNode(element, "E", "empty", ""));
  EXPECT_FALSE(isFoundXmlNode(element, "E", "missing", ""));
  EXPECT_FALSE(isFoundXmlNode(element, "E", "off", "False"));
  EXPECT_FALSE(isFoundXmlNode(element, "e", "off", "false"));
}

TEST_F(XmlReaders, OnlyTheFirstDefaultValueCounts) {
  struct SCase {
    const char* chain;
    int base;
    int value;
    std::string error;
  };
  // No DefaultValue at all is a success that changes nothing. A blank one reads as 0, and so does
  // a missing base. An empty first element is an error, even though the second holds a 5.
  const SCase cases[] = {
      {"", -1, -1, ""},
      {"<Other>4</Other>", -1, -1, ""},
      {"text<!-- c --><DefaultValue base='1'>3</DefaultValue><DefaultValue>5</DefaultValue>", 1, 3, ""},
      {"<DefaultValue> </DefaultValue>", 0, 0, ""},
      {"<DefaultValue/><DefaultValue>5</DefaultValue>", -1, -1, "DefaultValue is empty"},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.chain);
    int value = -1;
    SBrisqCount count{-1, -1};
    std::string error;
    // The chain is parsed anew for each reader, and both must agree on success.
    EXPECT_EQ(getXmlContentInt(Chain(test.chain), value, error), test.error.empty());
    EXPECT_EQ(getXmlContentBrisqCount(Chain(test.chain), count, error), test.error.empty());
    EXPECT_EQ(value, test.value);
    EXPECT_THAT(count, FieldsAre(test.base, test.value));
    EXPECT_EQ(error, test.error);
  }
}

TEST_F(XmlReaders, ACgiRequestKeepsItsLastPathAndAllElseInOrder) {
  const SBrisqUrl url = getXmlCgiVector(Chain(R"(
      <BaseURL>old</BaseURL> <Param name="z">1</Param> <Search>b=</Search>
      <BaseURL>/cgi</BaseURL> <Param name="a"/> <Search>a=</Search> <Base>ignored</Base>)"));
  // Parameters keep the order of the document, z before a, and one without content stays with an
  // empty value.
  EXPECT_THAT(url, FieldsAre("", "", "/cgi", ElementsAre(Pair("z", "1"), Pair("a", "")), ElementsAre("b=", "a=")));
}

TEST_F(XmlReaders, AStreamUrlAddsToItsRecordAndIsRtspUnlessItSaysOtherwise) {
  SBrisqUrl url;
  std::string error;
  EXPECT_TRUE(getXmlSimpleUrl(Chain("<Base>live</Base><Param name='a'>1</Param><Protocol port='9'/>"), url, error));
  // The Protocol element has no text, so its port 9 is passed over along with it.
  EXPECT_THAT(url, FieldsAre("rtsp", "554", "live", ElementsAre(Pair("a", "1")), IsEmpty()));

  // Given the same record again, the reader keeps the path, replaces protocol and port, and
  // appends the parameter.
  EXPECT_TRUE(getXmlSimpleUrl(Chain("<Protocol port='8000'>http</Protocol><Param name='b'>2</Param>"), url, error));
  EXPECT_THAT(url, FieldsAre("http", "8000", "live", ElementsAre(Pair("a", "1"), Pair("b", "2")), IsEmpty()));
}

}  // namespace
}  // namespace plenvar::brisq_utility
