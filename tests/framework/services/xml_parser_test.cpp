/*
 * Exercises the libxml2 wrapper through queries, edits and copies, empty handles, error texts and
 * document type declarations. Parse turns a string into a document, and Contents flattens a node
 * list to its texts, so that one matcher checks both which nodes came back and in what order. The
 * last fixture changes libxml2's process-wide defaults and its entity loader, and its destructor
 * puts them back, since the other tests here run in the same process.
 */
#include "framework/services/xml_parser.h"

#include <gmock/gmock.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "tests/support/files.h"

namespace plenvar::test {
namespace {

using namespace xml_parser;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StrEq;
using testing::ThrowsMessage;

// Callers pass temporary strings and go on using the result, so a document must not refer to the
// text it was read from.
CXMLParser Parse(const std::string& text) { return {text.data(), static_cast<int>(text.size())}; }

std::vector<std::string> Contents(const std::vector<Node>& nodes) {
  std::vector<std::string> contents;
  for (const Node& node : nodes) {
    contents.push_back(node.GetContent());
  }
  return contents;
}

TEST(XmlParser, FindsChildrenAndXPathMatches) {
  const CXMLParser document = Parse("<r xmlns:d='" + std::string(kDeviceNamespace) +
                                    "'>text<a id='x'>1</a><!--note--><b><a>2</a></b><a>3</a><d:c>4</d:c></r>");
  const Node root = document.GetRootNode();
  // An empty name selects every child element. The loose text and the comment are skipped, and "2"
  // is the content of b, which comes from the a inside it.
  EXPECT_THAT(Contents(root.GetChildren("")), ElementsAre("1", "2", "3", "4"));
  EXPECT_THAT(Contents(root.GetChildren("a")), ElementsAre("1", "3"));
  EXPECT_EQ(root.GetFirstChild("a").GetProp("id"), "x");
  EXPECT_EQ(root.GetProp("id"), "");

  // A path that starts with // searches the whole document, so it also finds the a inside b. A
  // relative path starts at the node it is called on.
  EXPECT_THAT(Contents(root.Find("//a")), ElementsAre("1", "2", "3"));
  EXPECT_THAT(Contents(root.GetFirstChild("b").Find("a")), ElementsAre("2"));
  // The document binds the device namespace to d, yet h finds the element: the prefix h belongs to
  // the wrapper, and only the namespace behind it has to agree.
  EXPECT_THAT(Contents(root.Find("h:c")), ElementsAre("4"));
  // None of these selects an element: a bare c means one without a namespace, count(a) gives a
  // number, and namespace::* gives namespace nodes, which libxml2 represents by a different struct
  // than elements.
  for (const char* xpath : {"c", "count(a)", "namespace::*"}) {
    EXPECT_THAT(root.Find(xpath), IsEmpty()) << xpath;
  }

  // The index counts matches from 0, so 2 picks the third a, whose text converts to 3.
  EXPECT_EQ(document.xpathGetContent<int>("//a", 2), 3);
  EXPECT_THAT([&] { document.xpathGetContent("//z"); },
              ThrowsMessage<device_handler::CError>(StrEq("Can not find node: //z")));
}

TEST(XmlParser, BuildsAndEditsACopyWithoutTouchingItsSource) {
  CXMLParser source;
  Node root = source.NewRootNode("r");
  // Text and attribute values go in raw here and are escaped on the way, as the dump below shows.
  root.NewTextChild("a", "<1&2>").SetProp("id", "\"&");
  root.NewChild("b").NewChild("c");
  EXPECT_THAT([&] { source.NewRootNode("s"); },
              ThrowsMessage<application_error>(StrEq("trying to create a new root node on a exist ones")));

  CXMLParser copy;
  // Assigned in a separate statement, so that this runs the assignment operator and not the copy
  // constructor.
  copy = source;
  Node removed = copy.GetRootNode().GetFirstChild("a");
  copy.GetRootNode().RemoveChild(removed);
  // Removing a node also empties the caller's handle, which would otherwise still point at a node
  // that has left the tree.
  EXPECT_FALSE(removed);
  // Unlike NewTextChild, SetContent is given text that is already escaped. It also replaces the
  // child c, so after the removal of a this text is all that the root contains.
  copy.GetRootNode().GetFirstChild("b").SetContent(EscapeText("R&D <%s> \xc3\xa9"));

  EXPECT_EQ(source.DumpString(),
            "<?xml version=\"1.0\"?>\n<r><a id=\"&quot;&amp;\">&lt;1&amp;2&gt;</a><b><c/></b></r>\n");
  EXPECT_EQ(Parse(copy.DumpString()).GetRootNode().GetContent(), "R&D <%s> \xc3\xa9");
}

TEST(XmlParser, HasEmptyHandlesThatReadAsEmptyAndIgnoreChanges) {
  Node none;
  none.SetContent("x");
  none.SetProp("a", "x");
  none.RemoveChild(none);
  // Each operand must be false for the next to be evaluated, so a pass means that all three calls
  // ran.
  EXPECT_FALSE(none.NewChild("a") || none.NewTextChild("a", "x") || none.GetFirstChild(""));
  EXPECT_EQ(none.NodeName() + none.GetContent() + none.GetProp("a"), "");
  EXPECT_THAT(none.Find("//a"), IsEmpty());
}

TEST(XmlParser, SaysWhatFailedInItsExceptionAndPrintsNothing) {
  const CTempDirectory directory;
  const std::string missing = directory.Path() / "missing.xml";
  testing::internal::CaptureStderr();

  // The file ends inside b with a byte that is not valid UTF-8. Reading recovers what came before
  // it, so a can still be found.
  CXMLParser document(directory.Write("cut short.xml", "<r><a>1</a><b>\xff").c_str());
  EXPECT_EQ(document.xpathGetContent("a"), "1");
  EXPECT_THAT([&] { document.GetRootNode().Find("a["); }, ThrowsMessage<application_error>(StrEq("Invalid XPath: a[")));

  // The order matters: the failed reset in the fifth case leaves the document without a root,
  // which the sixth case relies on.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { CXMLParser{missing.c_str()}; }, "xmlReadFile error"},
      {[&] { CXMLParser{directory.Path().c_str()}; }, "xmlReadFile error"},
      {[] { CXMLParser("<r/>", -1); }, "xmlReadMemory error"},
      {[] { Parse("no markup").GetRootNode(); }, "m_doc does not has root node"},
      {[&] { document.reset(missing.c_str()); }, "xml parse file error: "},
      {[&] { document.GetRootNode(); }, "m_doc does not has root node"},
      {[&] { document.reset("", 0); }, "xml parse memory error"},
  };
  for (const auto& [attempt, message] : cases) {
    EXPECT_THAT(attempt, ThrowsMessage<xmlfmt_error>(StrEq(message)));
  }
  EXPECT_EQ(document.DumpString(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(XmlDocumentType, CannotBlowADocumentUp) {
  const auto document = [](const std::string& declarations) { return "<!DOCTYPE r [" + declarations + "]><r>&e;</r>"; };
  // A plain entity and an ordinary attribute declaration pass, so the refusals below are due to
  // what is declared and not to the mere presence of a DOCTYPE.
  EXPECT_EQ(Parse(document("<!ENTITY e 'plain'><!ATTLIST r a CDATA #IMPLIED>")).GetRootNode().GetContent(), "plain");

  // In turn: an entity that refers to another twice, which multiplies the text at each level; a
  // parameter entity that spells out a reference to another, as &#37; stands for the percent sign;
  // one very long value; and a default for xmlns.
  for (const std::string& declarations : std::vector<std::string>{
           "<!ENTITY d 'x'><!ENTITY e '&d;&d;'>",
           "<!ENTITY e 'x'><!ENTITY % p '<!---->'><!ENTITY % q '&#37;p;'>%q;",
           "<!ENTITY e '" + std::string(4000, 'x') + "'>",
           "<!ENTITY e 'x'><!ATTLIST r xmlns (a|b) 'a'>",
       }) {
    SCOPED_TRACE(declarations.substr(0, 80));
    // Recovery must not soften the refusal, so neither mode may return a document.
    EXPECT_FALSE(ParseXmlText(document(declarations), Malformed::Recover));
    EXPECT_FALSE(ParseXmlText(document(declarations), Malformed::Refuse));
  }
}

// Makes libxml2 as eager to load things as a host could, and counts what it then asks for.
class XmlInAnEagerHost : public testing::Test {
 protected:
  XmlInAnEagerHost() {
    xmlSubstituteEntitiesDefault(1);
    xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
    xmlDoValidityCheckingDefaultValue = 1;
    xmlSetExternalEntityLoader([](const char* /*url*/, const char* /*id*/, xmlParserCtxt* context) {
      ++s_loads;
      return xmlNewStringInputStream(context, XmlText("<!--secret-->"));
    });
  }

  ~XmlInAnEagerHost() override {
    xmlSubstituteEntitiesDefault(0);
    xmlLoadExtDtdDefaultValue = 0;
    xmlDoValidityCheckingDefaultValue = 0;
    xmlSetExternalEntityLoader(m_loader);
  }

  // Static because the loader is a plain C function pointer: its lambda can't capture the fixture.
  static inline int s_loads = 0;
  // Member initializers run before the constructor's body, so this saves the loader that was there
  // before the replacement.
  const xmlExternalEntityLoader m_loader = xmlGetExternalEntityLoader();
};

TEST_F(XmlInAnEagerHost, StillLoadsNothingExternal) {
  const CTempDirectory directory;
  for (const std::string text : {
           "<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY e SYSTEM 'secret.txt'>]><r>&e;</r>",
           "<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY % p SYSTEM 'secret.dtd'>%p;]><r/>",
           "<!DOCTYPE r SYSTEM 'http://127.0.0.1/secret.dtd' [<!ELEMENT r ANY>]><r/>",
       }) {
    SCOPED_TRACE(text);
    // The unguarded parse at the end of each round raises the count, so every round starts again
    // from 0.
    s_loads = 0;
    EXPECT_THAT(Parse(text).DumpString(), Not(HasSubstr("<!--secret-->")));
    EXPECT_EQ(CXMLParser(directory.Write("file.xml", text).c_str()).GetRootNode().GetContent(), "");
    EXPECT_TRUE(ParseXmlText(text, Malformed::Refuse));
    EXPECT_EQ(s_loads, 0);

    // A direct libxml2 call follows the eager defaults and does load something. Without this
    // check, a count of 0 above could just mean that the text never asked for anything.
    const XmlDocument unguarded(xmlParseMemory(text.data(), static_cast<int>(text.size())));
    EXPECT_GT(s_loads, 0) << "the document is no bait";
  }
}

}  // namespace
}  // namespace plenvar::test
