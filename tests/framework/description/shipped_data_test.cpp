// The files in data/ hold what the vendor camera looks up in them.

#include <filesystem>

#include <gmock/gmock.h>

#include "framework/description/capability/simple_capability.h"
#include "framework/description/eq_model_map.h"
#include "framework/description/model_list.h"
#include "framework/services/text.h"
#include "tests/support/files.h"

namespace plenvar::brisq_capability {
namespace {

using namespace brisq_handler_base;
using namespace brisq_utility;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;
using xml_parser::CXMLParser;

// The scope is needed twice: to find the property and to choose among its defaults.
std::string DefaultOf(const CSimpleCapability& profile, EP_PROPERTY_ID id, const std::string& scope = "") {
  return profile.GetProperty(id, scope).GetDefaultValue(scope);
}

// Each of the camera's values has a translation that leads back to it. Where the recorder is given a choice, it is
// between exactly these translations.
void ExpectMapped(const CSimpleCapability& profile, EP_PROPERTY_ID id, const std::vector<std::string>& cameraValues) {
  const CProperty property = profile.GetProperty(id, "");
  SCOPED_TRACE(property.GetPropertyName());
  const CValueMap map = property.GetValueMap("");
  std::vector<std::string> translations;
  // Two camera values that share a translation fail here, since that translation can lead back to
  // one of them at most.
  for (const std::string& value : cameraValues) {
    translations.push_back(map.GetNvrValue(value));
    EXPECT_EQ(map.GetCameraValue(translations.back()), value);
  }
  // A property without a list of valid values skips this check. Where there is one, a missing
  // choice fails as much as a surplus one, and the order is free.
  if (const CValidValues choice = property.GetValidValues("")) {
    EXPECT_THAT(choice.GetValue<std::vector<std::string>>(), UnorderedElementsAreArray(translations));
  }
}

// Opens the real data directory, so that a change to a shipped file is tested as it will be read.
// The tests take the models either from the list itself or by name, where only some of them have a
// feature.
class ShippedData : public testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so no test reports errors that
  // merely follow from an unread list.
  void SetUp() override { ASSERT_TRUE(m_list.initialize()); }

  // An unlisted model has an empty profile name, which leaves the path of the directory and no
  // file.
  std::string ProfilePath(const std::string& model) const { return m_directory / m_list.getModelProfileName(model); }

  std::vector<std::string> Models() const {
    std::vector<std::string> models;
    // Each entry maps the short name of an OEM to a pair of model name and device type.
    for (const auto& [oem, model] : m_list.getBrisqModelList()) {
      models.push_back(model.first);
    }
    return models;
  }

  // Loads the profiles one by one and hands each to the check. The trace adds the model's name to
  // a failure inside the check, which itself doesn't know the model.
  template <typename Check>
  void ForEachProfile(const std::vector<std::string>& models, Check check) const {
    for (const std::string& model : models) {
      SCOPED_TRACE(model);
      const auto profile = CSimpleCapability::createCapabilityObj(ProfilePath(model));
      // Leaves the whole function, so the models after an unreadable profile aren't checked. An
      // EXPECT that fails inside the check lets the loop go on.
      ASSERT_TRUE(profile);
      check(*profile);
    }
  }

  // Must stay above the list, which is constructed from it: members are initialized in the order
  // of their declaration.
  const std::filesystem::path m_directory = test::SourcePath("data");
  CBrisqModelList m_list{m_directory};
};

TEST_F(ShippedData, TheModelListHasOneFamilyAndNoPassword) {
  const CXMLParser document(getBrisqModelListFileName(m_directory).c_str());
  EXPECT_EQ(document.xpathGetContent("//QueryFamily/Xpath"), "//model");
  // Covers both places a default password is read from, the element of the new form and the
  // attribute of the old one. Even an empty one would be found.
  EXPECT_THAT(document.GetRootNode().Find("//Password | //@passwd"), IsEmpty());
  EXPECT_EQ(m_list.getSupportedFamilies().size(), 1u);
  EXPECT_EQ(m_list.getModelFamiyName("--Generic"), "CorvelBasicX");
  EXPECT_EQ(m_list.getModelDeviceType("CBX-E004"), "encoder");
}

TEST_F(ShippedData, EveryEquivalentModelLeadsFromAnUnlistedModelToAListedOne) {
  // The entries are read straight from the file, because a search answers for a given model but
  // doesn't tell which models there are.
  const CXMLParser document((m_directory / "eq_model_map.xml").c_str());
  CBrisqEqModelMap map(m_directory);
  for (const xml_parser::Node& entry : document.GetRootNode().GetChildren("Model")) {
    const std::string model = entry.GetProp("actual");
    // The model must be absent from the list itself, and its equivalent present. One step has to
    // be enough, as the map doesn't follow its own answers.
    EXPECT_EQ(m_list.getModelProfileName(model), "") << model;
    EXPECT_NE(m_list.getModelProfileName(map.searchEqModelMap(model)), "") << model;
  }
}

// A profile is loaded leniently, so a slip of the pen would otherwise go unnoticed.
TEST_F(ShippedData, EveryProfileIsWellFormedAndListsOnlyKnownProperties) {
  for (const std::string& model : Models()) {
    SCOPED_TRACE(model);
    // Refuse makes the parser reject what a lenient load would let through. The ASSERT ends the
    // test at the first such file.
    ASSERT_TRUE(xml_parser::ParseXmlFile(ProfilePath(model), xml_parser::Malformed::Refuse));
    const CXMLParser document(ProfilePath(model).c_str());
    EXPECT_THAT(document.xpathGetContent("/Camera/@version"), HasSubstr("2.0"));
    // Selects the grandchildren of the root, whatever their section is called. Those under
    // EventStream are left out, so their names need not be property names.
    for (const xml_parser::Node& property : document.GetRootNode().Find("*[not(self::EventStream)]/*")) {
      EXPECT_TRUE(lookUpPropertyId(property.NodeName())) << property.NodeName();
    }
  }
}

TEST_F(ShippedData, EveryProfileServesVideoImageSettingsAndMotion) {
  ForEachProfile(Models(), [](const CSimpleCapability& profile) {
    EXPECT_EQ(DefaultOf(profile, UnitOemName), "Corvel");
    EXPECT_EQ(DefaultOf(profile, InterfaceCount), "1");

    std::vector<std::string> codecs;
    // Walks the codecs as a reader of the profile has to: the count first, then an id for each
    // index, then the limits under that id. With index 0 giving "h264", the next scope is
    // "camera=0,codec=h264". A wrong count shows in the comparison after the loop.
    for (int i = 0; i < LeadingInt(DefaultOf(profile, VideoCodecCount, "camera=0")); ++i) {
      codecs.push_back(DefaultOf(profile, VideoCodecId, "camera=0,index=" + std::to_string(i)));
      EXPECT_EQ(DefaultOf(profile, VideoCodecMaxStreams, "camera=0,codec=" + codecs.back()), "2");
    }
    EXPECT_THAT(codecs, ElementsAre("h264", "mjpeg", "mpeg4"));

    ExpectMapped(profile, LensDayNightMode, {"day", "night", "auto"});
    ExpectMapped(profile, VpaVideoStandard, {"50hz", "60hz"});

    EXPECT_EQ(DefaultOf(profile, VideoEventTypes, "camera=0"), "Motion_Event");
    // Asks for another camera than the line before, so the count must not be tied to camera 0.
    EXPECT_EQ(DefaultOf(profile, VideoEventCount, "camera=3,type=Motion_Event"), "1");
    EXPECT_EQ(profile.GetStream(CStream::Event, "").GetStreamUrl().ToString("cam", "", ""),
              "http://cam/Event/notification/alertStream");
  });
}

TEST_F(ShippedData, NoProfileOffersWhatWouldNeverReachTheDevice) {
  ForEachProfile(Models(), [](const CSimpleCapability& profile) {
    // Looked up by name, and a property that the profile lacks tests false.
    for (const char* name : {"PtzPosition", "PtzPanPos", "PtzTiltPos", "PtzZoomPos", "PtzNudge", "PtzFlip",
                             "PtzCancelPatternRecord", "VideoCodecResolution", "VideoCodecFrameRate"}) {
      EXPECT_FALSE(profile.GetProperty(name, "")) << name;
    }
  });
}

TEST_F(ShippedData, ModelsWithAudioAndDryContactsCanTranslateThem) {
  ForEachProfile({"--Generic", "CBX-F210", "CBX-D420", "CBX-E004"}, [](const CSimpleCapability& profile) {
    // The expected texts come from the handler's enumeration, so a change of its values has to be
    // repeated in the profiles. Only the way from the camera to the recorder is checked for these
    // codecs.
    const CValueMap codecs = profile.GetProperty(AudioInputCodecId, "").GetValueMap("");
    EXPECT_EQ(codecs.GetNvrValue("G.711ulaw"), ToText(handler_impl::AudioCodec_G711U));
    EXPECT_EQ(codecs.GetNvrValue("G.711alaw"), ToText(handler_impl::AudioCodec_G711A));
    EXPECT_EQ(codecs.GetNvrValue("G.726"), ToText(handler_impl::AudioCodec_G726));
    EXPECT_EQ(codecs.GetNvrValue("AAC"), ToText(handler_impl::AudioCodec_Aac));
    ExpectMapped(profile, DryContactInputActiveState, {"high", "low"});
  });
}

TEST_F(ShippedData, FisheyesHaveADewarpAndTheirMounts) {
  ForEachProfile({"--Generic", "CBX-P360"}, [](const CSimpleCapability& profile) {
    EXPECT_NE(DefaultOf(profile, VpaPanoramicDewarp, "camera=0"), "");
    ExpectMapped(profile, VpaPanoramicMount, {"ceiling", "wall", "table"});
  });
}

TEST_F(ShippedData, PtzModelsHaveContinuousMovesPresetsAndPatternsUnderEveryScope) {
  // Not constant, because the encoder is added further down.
  std::vector<std::string> models = {"--Generic", "CBX-D420", "PQM4120-K307", "TRV08H2KXLAS"};
  ForEachProfile(models,
                 [](const CSimpleCapability& profile) { EXPECT_EQ(DefaultOf(profile, PtzEnabled, "camera=0"), "1"); });

  // The encoder joins after the check of PtzEnabled, so that value isn't demanded of it. The
  // controller, for its part, looks for an encoder's PTZ switch in the settings of the input.
  models.emplace_back("CBX-E004");
  ForEachProfile(models, [](const CSimpleCapability& profile) {
    for (const char* name : {"ContinuousPan", "ContinuousTilt", "ContinuousZoom"}) {
      EXPECT_TRUE(profile.GetProperty(name, "")) << name;
    }
    // The same counts must be found without a scope, for a camera and for a family, and be above
    // zero in each case.
    for (const char* scope : {"", "camera=0", "familyId=CorvelBasicX"}) {
      EXPECT_GT(LeadingInt(DefaultOf(profile, PtzPresetCount, scope)), 0) << scope;
      EXPECT_GT(LeadingInt(DefaultOf(profile, PtzPatternCount, scope)), 0) << scope;
    }
  });
}

}  // namespace
}  // namespace plenvar::brisq_capability
