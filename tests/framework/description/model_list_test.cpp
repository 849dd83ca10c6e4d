/*
 * Feeds small XML documents to the model list reader and to the map of equivalent models, and
 * checks their answers, above all where a document repeats or omits something. The fixture's Load
 * writes a document into a temporary directory, builds a fresh list on it and initializes it; the
 * tests then query that list. A list built by hand on the same directory shows failures and
 * recovery, because the file can change between two calls of initialize. The map is tested without
 * the fixture, by rewriting its file between searches.
 */
#include "framework/description/model_list.h"

#include <memory>

#include <gmock/gmock.h>

#include "framework/description/eq_model_map.h"
#include "tests/support/files.h"

namespace plenvar::brisq_utility {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Compared literally with what arrives on stderr, so the space before the line break matters.
constexpr char kUnparsable[] = "Document not parsed successfully. \n";

class ModelList : public testing::Test {
 protected:
  // Each call overwrites the file and destroys the list of the call before, so a reference from an
  // earlier Load dangles. Copy what must outlive the next call.
  const CBrisqModelList& Load(const std::string& version, const std::string& content, const std::string& prolog = "") {
    m_directory.Write("brisq_model_list.xml",
                      prolog + "<ModelList version='" + version + "'>" + content + "</ModelList>");
    m_list = std::make_unique<CBrisqModelList>(m_directory.Path());
    // An ASSERT would not compile here, because it returns without a value from a function that
    // has to return one.
    EXPECT_TRUE(m_list->initialize());
    return *m_list;
  }

  // Declared before the list, so the directory is destroyed after it.
  test::CTempDirectory m_directory;

 private:
  std::unique_ptr<CBrisqModelList> m_list;
};

// The family, the OEM "z" and the model "M2" that are listed first all sort last, so document
// order and name order can be told apart. The later entries for "z" and "M2" differ in each value
// and must leave no trace.
TEST_F(ModelList, AnswersInNameOrderFromTheFirstListing) {
  const CBrisqModelList& list = Load("1.1.000", R"(
    <Family name="Zeta">
      <OEM short_name="z" full_name="Zeta Ltd"><Model name="M2" type="encoder" profile="two.xml"/></OEM>
    </Family>
    <Family name="AFamilyOfTwentyChars">
      <OEM short_name="z" full_name="Renamed"><Model name="M2" type="camera" profile="other.xml"/></OEM>
      <OEM short_name="a" full_name="Alpha"><Model name="M1" type="camera" profile="one.xml"/></OEM>
    </Family>)");

  std::vector<std::string> families;
  for (const CBrisqModelList::FamilyName& name : list.getSupportedFamilies()) {
    // A family name is a fixed block of 16 characters. Copying it by its iterators keeps the
    // padding, which a conversion from a C string would drop, and needs no terminator, which a
    // full block doesn't have.
    families.emplace_back(name.begin(), name.end());
  }
  // The 20 characters of the first name are cut to 16, and the 4 of "Zeta" are followed by 12
  // zeros.
  EXPECT_THAT(families, ElementsAre("AFamilyOfTwentyC", "Zeta" + std::string(12, '\0')));
  EXPECT_THAT(list.getSupportedOems(),
              ElementsAre(Pair("a", FieldsAre("a", "Alpha")), Pair("z", FieldsAre("z", "Zeta Ltd"))));
  EXPECT_THAT(list.getBrisqModelList(), ElementsAre(Pair("a", Pair("M1", "camera")), Pair("z", Pair("M2", "encoder"))));

  EXPECT_EQ(list.getModelProfileName("M2"), "two.xml");
  EXPECT_EQ(list.getModelDeviceType("M2"), "encoder");
  // The lookup by model gives the family name in full, unlike the list of families.
  EXPECT_EQ(list.getModelFamiyName("M1"), "AFamilyOfTwentyChars");
  EXPECT_EQ(list.getModelOemShortName("M1"), "a");
  // Model names are matched by case, and an unlisted one yields an empty text rather than an
  // error.
  EXPECT_EQ(list.getModelProfileName("m2"), "");
}

TEST_F(ModelList, TheFirstFamilyOfANameHoldsButWithinItTheLastElement) {
  const CBrisqModelList& list = Load("", R"(
    <TestAuth><BaseURL>/first</BaseURL></TestAuth> <TestAuth><BaseURL>/test</BaseURL></TestAuth>
    <Family name="Plain"><HandlerProperty IsOemHandler="Yes"/></Family>
    <Family name="F">
      <QueryFamily><BaseURL>/old</BaseURL><Param name="a">1</Param></QueryFamily>
      <QueryFamily><BaseURL>/model</BaseURL></QueryFamily>
      <QuerySerialNum><BaseURL>/serial</BaseURL></QuerySerialNum>
      <IpChange set="support"/> <IpChange get="support"/>
    </Family>
    <Family name="F"><IpChange set="support"/><HandlerProperty IsOemHandler="yes"/></Family>)");

  // Outside the families, too, the last of several elements counts.
  EXPECT_EQ(list.getTestAuthentication().base, "/test");
  // The later QueryFamily replaces the earlier one as a whole: the parameter "a" of the first
  // doesn't turn up in the URL.
  EXPECT_EQ(list.getQueryDevice("F").first.ToString("host"), "http://host/model");
  EXPECT_EQ(list.getQueryDevice("F").second.ToString("host"), "http://host/serial");
  EXPECT_EQ(list.getQueryDevice("Unlisted").first.ToString("host"), "");
  // Without a family name, one family that supports the operation is enough: F does, Plain
  // doesn't.
  EXPECT_TRUE(list.isSupportGetIp());
  EXPECT_TRUE(list.isSupportGetIp("F"));
  EXPECT_FALSE(list.isSupportGetIp("Plain"));
  EXPECT_FALSE(list.isSupportSetIp());
  // The second IpChange has no "set", and it replaces the first instead of adding to it. The
  // second listing of F, which has one, isn't looked at.
  EXPECT_FALSE(list.isSupportSetIp("F"));
  // Neither the "Yes" of Plain, which is spelled with a capital, nor the "yes" in the ignored
  // listing of F counts.
  EXPECT_FALSE(list.isOemHandler());
}

TEST_F(ModelList, TheVersionDecidesWhereTheDefaultProfileIsRead) {
  const std::string oldForm = R"(
    <DefaultAuth uid="earlier" cipher="lost"/>
    <DefaultAuth uid="old" passwd="p" secure="1" http_port="81" https_port="444" cipher="c"/>
    <CommParam auth_method="BASIC" value_delimiters=";"><UserName/><Password>inherited</Password></CommParam>)";
  const std::string newForm = R"(
    <CommParam auth_method="BASIC" value_delimiters=";">
      <UserName>new</UserName><Secure>3</Secure><HttpPort>82</HttpPort><HttpsPort>445</HttpsPort>
      <HttpAuth>DIGEST</HttpAuth><Cipher>d</Cipher><Delimiters>,</Delimiters>
    </CommParam>
    <CommParam auth_method="BASIC" value_delimiters=";"><UserName>too late</UserName></CommParam>)";
  // The method and the delimiters come from the attributes of CommParam even in the old form,
  // while the rest comes from the last DefaultAuth.
  const auto isOld = FieldsAre("old", "p", "1", "81", "444", "BASIC", "c", ";");
  // The first CommParam has an empty user name, so the search goes on to the next, but its
  // password is kept. The child elements HttpAuth and Delimiters override the attributes.
  const auto isNew = FieldsAre("new", "inherited", "3", "82", "445", "DIGEST", "d", ",");

  // The results agree with a comparison as text against "1.1.000". "1.10.0" is later because '0'
  // sorts after '.', and "1.1.00" is earlier because it is a mere beginning of the limit.
  for (const char* version : {"1.1.000", "1.2", "1.10.0", "2"}) {
    EXPECT_THAT(Load(version, oldForm + newForm).getDefaultAuthentication().defaultProfile, isNew) << version;
    // A new version without a CommParam that names a user falls back to DefaultAuth, and then the
    // password "inherited" isn't used either.
    EXPECT_THAT(Load(version, oldForm).getDefaultAuthentication().defaultProfile, isOld) << version;
  }
  for (const char* version : {"1.0.999", "1.1", "1.1.00", ""}) {
    EXPECT_THAT(Load(version, oldForm + newForm).getDefaultAuthentication().defaultProfile, isOld) << version;
  }
}

TEST_F(ModelList, AFamilysOwnProfileComesFromItsLastListingThatNamesAUser) {
  const std::string families = R"(
    <DefaultAuth uid="default"/>
    <Family name="F"><CommParam><UserName>replaced</UserName></CommParam></Family>
    <Family name="F">
      <CommParam><Password>not inherited</Password></CommParam>
      <CommParam><UserName>own</UserName></CommParam>
      <CommParam><UserName>too late</UserName></CommParam>
    </Family>
    <Family name="G"><CommParam><UserName>withdrawn</UserName><UserName/></CommParam></Family>)";

  // A copy, since the next Load destroys the list it came from.
  const SBrisqAuth auth = Load("1.1.000", families).getDefaultAuthentication();
  // Within a listing the first CommParam with a user wins, as for the default profile, but here
  // the password of the element before it is not carried over.
  EXPECT_THAT(auth.ProfileOf("F"), FieldsAre("own", "", "", "", "", "", "", ""));
  // The empty second UserName overrides the first, which leaves G without a user and so with the
  // default profile.
  EXPECT_EQ(auth.ProfileOf("G").UserName, "default");
  EXPECT_THAT(Load("1.0.5", families).getDefaultAuthentication().familyProfiles, IsEmpty());
}

TEST_F(ModelList, AnUnusableFileIsReportedAndLeavesEveryAnswerEmptyUntilItIsMended) {
  const std::string family = "<Family name='F'><OEM short_name='o'><Model name='M' profile='p'/></OEM></Family>";
  // The case without a file has to come first, because the files written for the others stay in
  // the directory.
  const std::pair<std::string, std::string> cases[] = {
      {"", kUnparsable},  // no file
      {"<ModelList>" + family, kUnparsable},
      {"<Other>" + family + "</Other>", "document of the wrong type, root node != ModelList"},
  };
  // One list goes through all the failures and the recovery, so an answer left over from an
  // earlier attempt would show.
  CBrisqModelList list(m_directory.Path());
  for (const auto& [content, message] : cases) {
    SCOPED_TRACE(content);
    if (!content.empty()) m_directory.Write("brisq_model_list.xml", content);
    CaptureStderr();
    EXPECT_FALSE(list.initialize());
    // A single call of initialize reports the same problem four times.
    EXPECT_EQ(GetCapturedStderr(), message + message + message + message);
    EXPECT_THAT(list.getSupportedFamilies(), IsEmpty());
    EXPECT_THAT(list.getSupportedOems(), IsEmpty());
    EXPECT_THAT(list.getBrisqModelList(), IsEmpty());
  }

  // Load is used here for the file it writes. The list that failed before must pick that file up
  // when it is initialized again.
  Load("", family);
  EXPECT_TRUE(list.initialize());
  EXPECT_EQ(list.getModelProfileName("M"), "p");
}

TEST_F(ModelList, AnExternalEntityIsNotLoaded) {
  // Write returns the path of the file, so this holds where the text is, not the text itself.
  const std::string secret = m_directory.Write("secret.txt", "secret");
  const CBrisqModelList& list = Load("", "<TestAuth><BaseURL>/a&outside;</BaseURL></TestAuth>",
                                     "<!DOCTYPE ModelList [<!ENTITY outside SYSTEM 'file://" + secret + "'>]>");
  // The reference to the entity adds nothing, and the text before it is still read.
  EXPECT_EQ(list.getTestAuthentication().base, "/a");
}

TEST(EqModelMap, ReadsTheFileOnEverySearchAndAModelKeepsItsFirstAnswer) {
  const test::CTempDirectory directory;
  // The map is made before its file exists, which is fine because the file is read when a search
  // needs it.
  CBrisqEqModelMap map(directory.Path());

  directory.Write("eq_model_map.xml",
                  "<EQModelMap><Model actual='A' eq='B'/><Model actual='A' eq='X'/><Model actual='B' eq='C'/>"
                  "<Other actual='N' eq='X'/></EQModelMap>");
  // The first of the two entries for A wins, and the answer isn't followed further to C.
  EXPECT_EQ(map.searchEqModelMap("A"), "B");
  // Entries count only in elements named Model.
  EXPECT_EQ(map.searchEqModelMap("N"), "");

  directory.Write("eq_model_map.xml", "<EQModelMap><Model actual='A' eq='X'/><Model actual='N' eq='B'/></EQModelMap>");
  // The file now says X, but A was answered before and keeps B. N had no answer yet, so it gets
  // the new one.
  EXPECT_EQ(map.searchEqModelMap("A"), "B");
  EXPECT_EQ(map.searchEqModelMap("N"), "B");

  directory.Write("eq_model_map.xml", "<EQModelMap>");
  CaptureStderr();
  // The remembered answer for A isn't given while the file can't be parsed.
  EXPECT_EQ(map.searchEqModelMap("A"), "");
  EXPECT_EQ(GetCapturedStderr(), kUnparsable);
}

}  // namespace
}  // namespace plenvar::brisq_utility
