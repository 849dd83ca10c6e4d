#include "framework/description/legacy/xml_profile.h"

#include <gmock/gmock.h>

#include "framework/description/legacy/value_readers.h"
#include "tests/support/files.h"

namespace plenvar::test {
namespace {

using namespace brisq_camera_base;
using namespace brisq_utility;
using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::Pair;

std::string FixturePath() { return SourcePath("tests/framework/description/legacy/every_group.xml"); }

BrisqCamCapabilities ReadFixture() {
  CBrisqXmlProfile profile(FixturePath());
  EXPECT_TRUE(profile.initXmlProfile()) << profile.getErrMsg();
  return profile.getCamCaps();
}

std::string Element(const std::string& name, const std::string& content) {
  return '<' + name + '>' + content + "</" + name + '>';
}

auto IsUrl(const char* protocol, const char* port, const char* base) { return FieldsAre(protocol, port, base, _, _); }

TEST(LegacyProfile, ListsOnlyWhatEachGroupKnows) {
  const BrisqCamCapabilities caps = ReadFixture();
  const std::pair<NamesList, NamesList> cases[] = {
      {caps.UnitProperties, {"UnitProperties", "UnitOemName", "UnitSerial"}},
      {caps.InterfaceProperties, {"InterfaceProperties", "InterfaceCount", "InterfaceBandwidthCap", "InterfaceMac"}},
      {caps.CameraProperties, {"CameraProperties", "CameraMaxStreams"}},
      {caps.LensProperties,
       {"LensProperties", "LensIris", "LensDayNightMode", "LensFocusMethods", "LensFocus", "LensWdr"}},
      {caps.LensFocusMethods, {"LensFocusMethods", "LensRefocus"}},
      {caps.VpaProperties, {"VpaProperties", "VpaVideoStandard"}},
      {caps.VideoCodecProperties, {"VideoCodecProperties", "VideoCodecId", "VideoCodecFrameRate", "VideoCodecProfile"}},
      {caps.VideoResourceProperties, {"VideoResourceProperties", "VideoResourceConfig"}},
      {caps.AudioInputProperties, {"AudioInputProperties", "AudioInputVolume"}},
      {caps.PtzProperties, {"PtzProperties", "PtzPanPos", "PtzZoomPos", "PtzMethods"}},
      {caps.PtzMethods, {"PtzMethods", "PtzNudge", "PtzSpeed", "PtzSpeedFocus", "PtzSpeedIris", "PtzFlip"}},
      {caps.VideoEventProperties, {"VideoEventProperties", "VideoEventName"}},
      {caps.VideoAnalyticsProperties, {"VideoAnalyticsProperties", "VideoAnalyticsStreams"}},
      {caps.DryContactInputProperties, {"DryContactInputProperties", "DryContactInputState"}},
      {caps.RelayOutputProperties, {"RelayOutputProperties", "RelayOutputMethods"}},
      {caps.RelayOutputMethods, {"RelayOutputMethods", "RelayOutputPulse"}},
      {caps.OsdProperties, {"OsdProperties", "OsdGraphicBlink"}},
  };
  for (const auto& [names, expected] : cases) {
    EXPECT_EQ(names, expected);
  }
}

TEST(LegacyProfile, ReadsPlainValues) {
  const BrisqCamCapabilities caps = ReadFixture();
  EXPECT_EQ(caps.UnitOemName, "Maker");
  EXPECT_THAT(caps.InterfaceCount, FieldsAre(1, 2));
  EXPECT_THAT(caps.CameraMaxStreams, FieldsAre(0, 3));
  EXPECT_THAT(caps.InterfaceBandwidthCap, FieldsAre(2, "", ElementsAre("1", "", "3")));
  EXPECT_EQ(caps.LensWdr.defaultValue, "7");
  EXPECT_THAT(caps.VpaVideoStandard, FieldsAre(3, Pair("PAL", "50"), TextMap{{"NTSC", "60"}, {"PAL", "50"}}));
  EXPECT_EQ(caps.VideoCodecId, (TextMap{{"0", "h264"}}));
  EXPECT_THAT(caps.PtzPanPos, FieldsAre(0, -4, ElementsAre(1, 0, 3)));
  EXPECT_THAT(caps.PtzPanPosByCondition, IsEmpty());

  EXPECT_THAT(caps.PtzNudge.Pan, ElementsAre(1, 2));
  EXPECT_THAT(caps.PtzSpeed.Zoom, ElementsAre(6));
  EXPECT_THAT(caps.PtzSpeed.Focus, ElementsAre(7, 8));
  EXPECT_THAT(caps.PtzSpeed.Iris, ElementsAre(9));
}

TEST(LegacyProfile, ReadsValuesByCondition) {
  const BrisqCamCapabilities caps = ReadFixture();
  EXPECT_EQ(caps.LensIris.defaultValue, "5");
  EXPECT_THAT(caps.LensIrisByCondition, ElementsAre(Pair("a", FieldsAre(1, "5", ElementsAre("1", "2"))),
                                                    Pair("b", FieldsAre(0, "2", ElementsAre("1", "2")))));
  EXPECT_THAT(caps.LensDayNightModeByCondition,
              ElementsAre(Pair("a", FieldsAre(3, Pair("day", "1"), TextMap{{"day", "1"}})),
                          Pair("b", FieldsAre(0, Pair("", ""), TextMap{{"night", "2"}}))));
  EXPECT_THAT(caps.PtzZoomPosByCondition.at("a").validValues, ElementsAre("1", "20"));
  EXPECT_EQ(caps.PtzNudge.TiltByCondition, (AxisConditionMap{{1, {3, 4}}, {2, {5}}}));

  EXPECT_THAT(caps.VideoCodecFrameRate, ElementsAre(Pair("none", FieldsAre(1, "25", ElementsAre("5", "25")))));
  EXPECT_THAT(caps.VideoCodecProfile,
              ElementsAre(Pair("none", FieldsAre(0, _, TextMap{{"high", "H"}, {"main", "M"}}))));
  EXPECT_THAT(caps.AudioInputVolume, ElementsAre(Pair("none", FieldsAre(0, "", IsEmpty()))));

  AxisConditionMap absentAxis;
  std::string error;
  EXPECT_TRUE(getXmlContentMultiPtzInt(nullptr, absentAxis, "RelativePan", error));
  EXPECT_THAT(absentAxis, ElementsAre(Pair(-1, IsEmpty())));
}

TEST(LegacyProfile, KeepsTheFirstUrlsOfEachStreamAndCodec) {
  const BrisqCamCapabilities caps = ReadFixture();
  const auto h264 = ElementsAre(Pair(2, IsUrl("rtsp", "554", "/second")), Pair(3, IsUrl("http", "81", "/third")));
  EXPECT_THAT(caps.VideoStream, ElementsAre(Pair(1, ElementsAre(Pair("h264", h264)))));
  EXPECT_EQ(caps.AudioStream.at(0).at("none").at(0).ToString("cam"), "http://cam:554/audio?a=b");
  EXPECT_THAT(caps.EventStream, ElementsAre(Pair(4, IsEmpty())));
}

TEST(LegacyProfile, FailsOrOnlyStopsTheGroupAtABadValue) {
  const std::string empty = "<DefaultValue/>";
  const std::string noPair = "<DefaultValue>%1%</DefaultValue>";
  const std::string badItem = "<ValidValues>a=1,b</ValidValues>";
  const auto conditional = [](const std::string& name, const std::string& content) {
    return '<' + name + " type='condition'><Condition value='1'>" + content + "</Condition></" + name + '>';
  };
  const struct {
    const char* group;
    std::string property;
    std::string content;
    std::string message;
    bool succeeds;
  } cases[] = {
      {"InterfaceProperties", "InterfaceCount", empty, "DefaultValue is empty", false},
      {"CameraProperties", "CameraCount", empty, "DefaultValue is empty", false},
      {"LensProperties", "LensFocus", empty, "DefaultValue is empty !!", false},
      {"LensProperties", "LensWdr", conditional("ValidValues", empty), "DefaultValue is empty !!", false},
      {"LensProperties", "LensAutoIris", conditional("ValidValues", badItem), "invalid ValidValues @1:( b )", false},
      {"VpaProperties", "VpaBrightness", conditional("ValidValues", ""), "condition", false},
      {"VideoCodecProperties", "VideoCodecMaxStreams", "<ValidValues/>", "invalid ValidValues @0:(  )", false},
      {"VideoResourceProperties", "VideoResourceCount", empty, "DefaultValue is empty", false},
      {"Streams", "VideoStream", "", "", false},
      {"AudioInputProperties", "AudioInputCodecBitRate", noPair, "invalid DefaultValue( %1% )", true},
      {"PtzProperties", "PtzTiltPos", empty, "DefaultValue is empty !!", true},
      {"PtzMethods", "PtzNudge", conditional("RelativeIris", conditional("RelativeIris", "")), "condition", true},
      {"VideoEventProperties", "VideoEventTypes", badItem, "invalid ValidValues @1:( b )", true},
      {"VideoAnalyticsProperties", "VideoAnalyticsStreamCount", empty, "DefaultValue is empty", true},
      {"DryContactInputProperties", "DryContactInputState", noPair, "invalid DefaultValue( %1% )", true},
      {"RelayOutputProperties", "RelayOutputState", badItem, "invalid ValidValues @1:( b )", true},
  };
  const CTempDirectory directory;
  for (const auto& [group, property, content, message, succeeds] : cases) {
    SCOPED_TRACE(property);
    const std::string text = Element("Camera", Element(group, Element(property, content)) + "<OsdProperties/>");
    CBrisqXmlProfile profile(directory.Write("profile.xml", text));
    EXPECT_EQ(profile.initXmlProfile(), succeeds);
    EXPECT_EQ(profile.getErrMsg(), "error processing " + property + "::" + message);
    EXPECT_EQ(profile.getCamCaps().OsdProperties.size(), succeeds ? 1 : 0);
  }
}

TEST(LegacyProfile, KeepsWhatItReadBeforeABadValueAndNothingOfItsGroupAfterIt) {
  const CTempDirectory directory;
  CBrisqXmlProfile profile(directory.Write("profile.xml", R"(<Camera>
      <DryContactInputProperties>
        <DryContactInputState><ValidValues>a=1,b,c=3</ValidValues></DryContactInputState>
        <DryContactInputActiveState/>
      </DryContactInputProperties>
      <Streams><AudioStream id="0">
        <URL codec="a" type="condition"><Condition value="1"/><Condition/><Condition value="3"/></URL>
        <URL codec="b" type="condition"><Condition value="1"/></URL>
        <URL codec="c"/>
      </AudioStream></Streams></Camera>)"));
  EXPECT_FALSE(profile.initXmlProfile());
  EXPECT_EQ(profile.getErrMsg(),
            "error processing AudioStream::error processing DryContactInputState::invalid ValidValues @1:( b )");

  const BrisqCamCapabilities caps = profile.getCamCaps();
  EXPECT_THAT(caps.DryContactInputProperties, ElementsAre("DryContactInputProperties", "DryContactInputState"));
  EXPECT_EQ(caps.DryContactInputState.validValues, (TextMap{{"a", "1"}}));
  EXPECT_THAT(caps.AudioStream.at(0), ElementsAre(Pair("a", ElementsAre(Pair(1, _))), Pair("b", IsEmpty()),
                                                  Pair("c", ElementsAre(Pair(0, _)))));
}

TEST(LegacyProfile, ReportsAFileThatIsNoProfileOnStandardError) {
  const CTempDirectory directory;
  const std::string whole = ReadFile(FixturePath());
  const char* const unparsable = "Document not parsed successfully. \n";
  const std::pair<std::string, const char*> cases[] = {
      {directory.Path() / "missing.xml", unparsable},
      {directory.Write("truncated.xml", whole.substr(0, whole.size() / 2)), unparsable},
      {directory.Write("other.xml", "<camera/>"), "document of the wrong type, root node != Camera"},
  };
  for (const auto& [path, message] : cases) {
    CBrisqXmlProfile profile(path);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(profile.initXmlProfile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
    EXPECT_EQ(profile.getErrMsg(), "");
    EXPECT_THAT(profile.getCamCaps().UnitProperties, IsEmpty());
  }
}

TEST(LegacyProfile, ReadsAgainOnlyAfterAFailure) {
  const CTempDirectory directory;
  const std::string bad = "<Camera><UnitProperties/><Streams><VideoStream/></Streams></Camera>";
  CBrisqXmlProfile profile(directory.Write("profile.xml", bad));
  EXPECT_FALSE(profile.initXmlProfile());

  directory.Write("profile.xml", "<Camera><UnitSerial/></Camera>");
  EXPECT_TRUE(profile.initXmlProfile());
  directory.Write("profile.xml", bad);
  EXPECT_TRUE(profile.initXmlProfile());
  EXPECT_EQ(profile.getErrMsg(), "");
  EXPECT_THAT(profile.getCamCaps().UnitProperties, ElementsAre("UnitProperties", "UnitSerial"));
}

}  // namespace
}  // namespace plenvar::test
