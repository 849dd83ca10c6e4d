#include <stdexcept>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/thread/thread.hpp>
#include <gmock/gmock.h>

#include "framework/description/capability/simple_capability.h"
#include "tests/support/files.h"
#include "tests/support/system_log.h"

namespace plenvar::brisq_capability {
namespace {

using namespace brisq_handler_base;
using namespace handler_impl;
using device_handler::CError;
using streamconfig::CValueSet;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::ThrowsMessage;

class Capability : public testing::Test {
 protected:
  const CSimpleCapability& Load(const std::string& content) {
    m_profile =
        CSimpleCapability::createCapabilityObj(m_directory.Write("profile.xml", "<Camera>" + content + "</Camera>"));
    return *m_profile;
  }

  CProperty Property(const std::string& children) { return Load("<P>" + children + "</P>").GetProperty("P", ""); }

  // The position of the candidate that is picked, or -1.
  int Pick(const std::vector<std::string>& conditions, const std::string& scope, MatchAlgorithm algorithm) {
    std::string candidates;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
      candidates += "<DefaultValue conditions='" + conditions[i] + "'>" + std::to_string(i) + "</DefaultValue>";
    }
    const CDefaultValue picked = Property(candidates).GetDefaultValue(scope, algorithm);
    return picked ? static_cast<int>(picked) : -1;
  }

  CValueMap ValueMap(const std::string& type, const std::string& pairs) {
    return Property("<ValueMap type='" + type + "'>" + pairs + "</ValueMap>").GetValueMap("");
  }

  CResourceCapability Resource(const std::string& codecs) {
    return Property("<ResourceCapability>" + codecs + "</ResourceCapability>").GetResourceCapability("");
  }

  CStream::CUrl Url(const std::string& parts) {
    return Load("<VideoStream><ValidValues><URL>" + parts + "</URL></ValidValues></VideoStream>")
        .GetStream(CStream::Video, "")
        .GetStreamUrl();
  }

  test::CTempDirectory m_directory;

 private:
  boost::shared_ptr<CSimpleCapability> m_profile;
};

TEST_F(Capability, AnUnreadableProfileGivesNoObject) {
  const test::CSystemLog log;
  EXPECT_FALSE(CSimpleCapability::createCapabilityObj(m_directory.Path() / "missing.xml"));
  EXPECT_TRUE(log.Holds("Failed to create CSimpleCapability object"));
}

TEST_F(Capability, EveryPropertyIsFoundInItsGroup) {
  // In the order of PropertyGroup.
  const std::string groups[] = {"UnitProperties",
                                "InterfaceProperties",
                                "CameraProperties",
                                "LensProperties",
                                "LensProperties",
                                "VpaProperties",
                                "VideoCodecProperties",
                                "VideoResourceProperties",
                                "AudioInputProperties",
                                "PtzProperties",
                                "PtzMethods",
                                "VideoEventProperties",
                                "VideoAnalyticsProperties",
                                "DryContactInputProperties",
                                "RelayOutputProperties",
                                "RelayOutputProperties",
                                "OsdProperties"};
  for (const PropertyTableEntry& entry : kPropertyTable) {
    const std::string& group = groups[static_cast<int>(entry.group)];
    const CProperty property = Load("<" + group + "><" + entry.name + "/></" + group + ">").GetProperty(entry.id, "");
    EXPECT_TRUE(property) << entry.name;
    EXPECT_EQ(property.GetPropertyName(), entry.name);
    EXPECT_EQ(CSimpleCapability::IsGroupId(entry.id), group == entry.name && entry.id != OsdProperties) << entry.name;
  }
}

TEST_F(Capability, OnlyAPropertyWithoutAFixedPlaceIsFoundElsewhere) {
  const CSimpleCapability& profile = Load(R"(
      <Elsewhere><UnitOemName/><unitoemname/><OsdTextShow/></Elsewhere>
      <PtzMethods><RelativePan/><PtzNudge><RelativeTilt/></PtzNudge></PtzMethods>)");
  EXPECT_FALSE(profile.GetProperty(UnitOemName, ""));
  EXPECT_TRUE(profile.GetProperty("unitoemname", ""));
  EXPECT_TRUE(profile.GetProperty(OsdTextShow, ""));
  EXPECT_FALSE(profile.GetProperty("RelativePan", ""));
  EXPECT_TRUE(profile.GetProperty("RelativeTilt", ""));

  EXPECT_THROW(profile.GetProperty("no[path", ""), xml_parser::application_error);
  EXPECT_THROW(profile.GetProperty(static_cast<EP_PROPERTY_ID>(150), ""), boost::bad_lexical_cast);
}

TEST_F(Capability, SeveralThreadsMayLookUpAtOnce) {
  const CSimpleCapability& profile = Load(R"(
      <LensProperties><LensWdr><DefaultValue>any</DefaultValue></LensWdr></LensProperties>
      <LensProperties><LensWdr conditions="camera=1"><DefaultValue>one</DefaultValue></LensWdr></LensProperties>)");
  boost::thread_group threads;
  for (int camera = 0; camera < 4; ++camera) {
    threads.create_thread([&profile, camera] {
      const std::string scope = "camera=" + std::to_string(camera);
      for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(profile.GetProperty(LensWdr, scope).GetDefaultValue(scope).GetValue(), camera == 1 ? "one" : "any");
      }
    });
  }
  threads.join_all();
}

TEST_F(Capability, TheMostSpecificCandidateThatFitsIsPicked) {
  struct SCase {
    std::vector<std::string> conditions;
    std::string scope;
    int byScope;
    int byWeight;
  };
  const std::string scope = "camera=1,stream=2,input=0";
  const SCase cases[] = {
      {{}, scope, -1, -1},
      {{"stream=2", "camera=1,input=0|1", "", "camera=2", "type=x", "camera=1|2,input=0"}, scope, 1, 0},
      {{"input=0,stream=2", "camera=1"}, scope, 1, 1},
      {{"input=0,camera=1", "camera=1,input=0"}, scope, 0, 0},
      {{"camera=2", "type=x", "", ""}, scope, 2, 1},
      {{"camera=2", "Camera=1"}, scope, -1, 1},
      {{"camera=0", ""}, "", 1, 0},
      {{"", "camera=1,bad,,x=1=2"}, scope, 1, 1},
      {{"a=1", "a=2"}, "a=1,a=2", 1, 1},
      {{"a=0", "a=0|", "a="}, "a=", 1, 2},
      {{"a=0|1"}, "a=0|1", -1, 0},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.conditions) + " for " + test.scope);
    EXPECT_EQ(Pick(test.conditions, test.scope, MatchAlgorithmBestScope), test.byScope);
    EXPECT_EQ(Pick(test.conditions, test.scope, MatchAlgorithmBestWeight), test.byWeight);
  }
}

TEST_F(Capability, AScopeMayHaveAnyNumberOfKeys) {
  std::string laterKeys;
  for (int key = 100; key < 200; ++key) {
    laterKeys += "k" + std::to_string(key) + "=1,";
  }
  const std::string scope = laterKeys + "a=1";
  EXPECT_EQ(Pick({laterKeys, "a=1", "k199=1"}, scope, MatchAlgorithmBestScope), 1);
  EXPECT_EQ(Pick({"a=1", "a=1,k199=1"}, scope, MatchAlgorithmBestScope), 1);
}

TEST_F(Capability, ValidValuesBecomeTheHostsRange) {
  using namespace device_handler;
  const std::pair<std::string, CRanged::Range> cases[] = {
      {"<ValidValues type='range'>1,100,5</ValidValues>", CSteppedRange{"1", "100", CString("5")}},
      {"<ValidValues type='range'>1,100</ValidValues>", CSteppedRange{"1", "100"}},
      {"<ValidValues type='range'>1,100,5,7</ValidValues>", CEmptyRange{}},
      {"<ValidValues type='list'>on, off,</ValidValues>", CVector<CString>{"on", " off", ""}},
      {"<ValidValues type='list'/>", CVector<CString>{""}},
      {"<ValidValues>1,100</ValidValues>", CEmptyRange{}},
      {"", CEmptyRange{}},
  };
  for (const auto& [element, range] : cases) {
    EXPECT_EQ(Property(element).GetValidValues("").GetRanged().getRange(), range) << element;
  }
}

TEST_F(Capability, AListMapTranslatesBothWaysAndTheFirstPairKeepsAValue) {
  const CValueMap map = ValueMap("list", "a=1,b=1,a=2,lone,c=3=4");
  for (const auto& [camera, nvr] : {std::pair{"a", "1"}, {"c", "3"}}) {
    EXPECT_EQ(map.GetNvrValue(camera), nvr);
    EXPECT_EQ(map.GetCameraValue(nvr), camera);
  }
  EXPECT_EQ(map.GetNvrValue("b"), "");
  EXPECT_EQ(map.GetNvrValue("lone"), "");
  EXPECT_EQ(map.GetCameraValue("2"), "");

  EXPECT_EQ(ValueMap("other", "a=1").GetNvrValue("a"), "");
  EXPECT_EQ(Property("").GetValueMap("").GetCameraValue("1"), "");
}

TEST_F(Capability, ARangeMapCountsWholeStepsIn32Bits) {
  const CValueMap map = ValueMap("range", "0=0,1=0,1=10");
  EXPECT_EQ(map.GetNvrValue("5"), "40");
  EXPECT_EQ(map.GetNvrValue(" 12abc"), "110");
  EXPECT_EQ(map.GetCameraValue("45"), "5");
  EXPECT_EQ(map.GetCameraValue("-15"), "0");
  EXPECT_EQ(map.GetNvrValue("2147483647"), "-20");
  EXPECT_EQ(map.GetNvrValue("-2147483648"), "-10");
}

TEST_F(Capability, ARangeMapThatCannotBeComputedThrows) {
  const auto failsWith = [](const char* text) {
    return testing::Throws<CError>(CError(device_handler::kFailed, device_handler::kFromHandler, text));
  };
  for (const char* pairs : {"0=0,1=0,0=0", "0=0,0=0,-1=-1", "0=0,1=0,1", "x=0,1=0,1=10", ""}) {
    SCOPED_TRACE(pairs);
    const CValueMap map = ValueMap("range", pairs);
    EXPECT_THAT([&] { map.GetNvrValue("-2147483648"); }, failsWith("The NVR value conversion is fail."));
    EXPECT_THAT([&] { map.GetCameraValue("-2147483648"); }, failsWith("The Camera value conversion is fail."));
  }
}

TEST_F(Capability, SetDefaultValueStoresPlainTextUnderItsConditions) {
  CProperty property = Property("<DefaultValue>first</DefaultValue><DefaultValue base='1'>last</DefaultValue>");
  const std::string text = "a&b <c/> &amp; \"d\"";

  const CDefaultValue changed = property.SetDefaultValue(text, "");
  EXPECT_EQ(changed.GetValue(), text);
  EXPECT_EQ(changed.GetBase(), "1");
  EXPECT_EQ(property.GetDefaultValue("").GetValue(), "first");

  property.SetDefaultValue("added", "camera=1");
  property.SetDefaultValue(text, "camera=1");
  EXPECT_EQ(property.GetDefaultValue("camera=1").GetValue(), text);
  EXPECT_EQ(property.GetSupportedProperties().size(), 3u);
}

TEST_F(Capability, RemovedPropertiesAreNoLongerFound) {
  const CSimpleCapability& profile = Load("<PtzProperties><PtzPanPos/> <PtzEnabled/> <PtzPanPos/></PtzProperties>");
  CProperty group = profile.GetProperty(PtzProperties, "");
  EXPECT_THAT(group.GetSupportedProperties(), ElementsAre("PtzPanPos", "PtzEnabled", "PtzPanPos"));

  group.RemoveSupportedProperty("PtzPanPos");
  EXPECT_THAT(group.GetSupportedProperties(), ElementsAre("PtzEnabled"));
  group.RemoveSupportedProperty("");
  EXPECT_FALSE(profile.GetProperty(PtzEnabled, ""));
}

TEST_F(Capability, AViewOnNothingReadsAsEmptyAndIgnoresChanges) {
  CProperty missing = Load("").GetProperty(LensWdr, "");
  missing.RemoveSupportedProperty("");
  EXPECT_FALSE(missing.SetDefaultValue("1", "camera=0"));
  EXPECT_THAT(missing.GetSupportedProperties(), IsEmpty());
  EXPECT_THAT(missing.GetResourceCapability("").GetCaps(), IsEmpty());
  EXPECT_THROW(missing.GetDefaultValue("").GetValue<int>(), boost::bad_lexical_cast);
  EXPECT_THAT([&] { missing.ThrowOnEmptyNode(missing.GetValueMap(""), "ValueMap", "camera=0"); },
              ThrowsMessage<std::runtime_error>(
                  "propertyName{LensWdr}, xpath{ValueMap}, conditions{camera=0}, does not have a valid node"));
}

TEST_F(Capability, ACodecsNumbersBecomeValueSets) {
  const auto withDefault = [](CValueSet set, int value) {
    set.setDefault(value);
    return set;
  };
  const std::pair<std::string, CValueSet> cases[] = {
      {"<ValidValues type='list'>30,50</ValidValues><ValidValues type='list'>1</ValidValues>",
       CValueSet("Qualities", {30, 50})},
      {"<ValidValues type='range'>1,30,2,9</ValidValues><DefaultValue>15</DefaultValue>",
       withDefault(CValueSet("Qualities", 1, 30, 2), 15)},
      {"<ValidValues type='range'>1,30</ValidValues><DefaultValue>15</DefaultValue>", withDefault({}, 15)},
      {"<ValidValues type='bool'>1</ValidValues>", {}},
  };
  const test::CSystemLog log;
  for (const auto& [children, set] : cases) {
    const VideoStreamCapabilities caps = Resource("<Codec id='h264'><Quality>" + children + "</Quality></Codec>");
    EXPECT_EQ(caps.at(VideoCodec_H264).qualities, set) << children;
  }
  EXPECT_TRUE(log.Holds("nodeName{Quality}, The value not supported at this moment."));

  for (const char* codec :
       {"<Codec id='h265'/>",
        "<Codec id='h264'><BitRate><ValidValues type='list'>1,,2</ValidValues></BitRate></Codec>"}) {
    EXPECT_THROW(Resource(codec).GetCaps(), boost::bad_lexical_cast) << codec;
  }
}

TEST_F(Capability, AResourceCapabilityBecomesTheHostsDocument) {
  const std::string settings = R"(
      <Resolution><ValidValues>2x1,4x2</ValidValues><DefaultValue>4x2</DefaultValue></Resolution>
      <FrameRate><ValidValues type="list">5</ValidValues></FrameRate>
      <Quality><ValidValues type="list">60</ValidValues></Quality>
      <BitRateControl><ValidValues>CBR</ValidValues><DefaultValue>CBR</DefaultValue></BitRateControl>
      <BitRate><ValidValues type="range">32,64,8</ValidValues></BitRate>
      <Profile><ValidValues>Main &amp; High</ValidValues><DefaultValue>Main</DefaultValue></Profile>
      <KeyFrameInterval><ValidValues type="list">25</ValidValues></KeyFrameInterval></Codec>)";
  const std::string common =
      "<Resolutions><Value>2x1</Value><Value>4x2</Value><Default>4x2</Default></Resolutions>"
      "<FrameRates><Value>5</Value><Default>5</Default></FrameRates>"
      "<Qualities><Value>60</Value><Default>60</Default></Qualities>";
  const std::string interFrame =
      "<BitRateControls><Value>CBR</Value><Default>CBR</Default></BitRateControls>"
      "<BitRates><Min>32</Min><Max>64</Max><Step>8</Step><Default>32</Default></BitRates>"
      "<Profiles><Value>Main&#32;&amp;&#32;High</Value><Default>Main</Default></Profiles>"
      "<KeyFrameIntervals><Value>25</Value><Default>25</Default></KeyFrameIntervals>";

  EXPECT_EQ(std::string(Resource("<Codec id='h264'>" + settings + "<Codec id='mjpeg'>" + settings)),
            "<VideoResourceCapabilities><Mjpeg>" + common + "</Mjpeg><H264>" + common + interFrame +
                "</H264></VideoResourceCapabilities>");
  // A later element of the same codec replaces the earlier one whole.
  EXPECT_EQ(std::string(Resource("<Codec id='mpeg4'>" + settings + "<Codec id='mpeg4'/>")),
            "<VideoResourceCapabilities><Mpeg4></Mpeg4></VideoResourceCapabilities>");
}

TEST_F(Capability, AStreamIsPickedByItsKindAndScope) {
  const CSimpleCapability& profile = Load(R"(
      <AudioStream>
        <ValidValues conditions="codec=aac"><URL><Protocol>rtsp</Protocol><Base>aac</Base></URL></ValidValues>
      </AudioStream>
      <Anywhere><EventStream><ValidValues>
        <URL><Protocol/><Base>events</Base></URL>
        <ExtParams><Param name="a">1</Param><Param>unnamed</Param></ExtParams>
        <ExtParams><Param name="a">2</Param></ExtParams>
      </ValidValues></EventStream></Anywhere>)");

  EXPECT_EQ(profile.GetStream(CStream::Audio, "codec=aac").GetStreamUrl().ToString("cam", "", ""), "rtsp://cam/aac");
  EXPECT_FALSE(profile.GetStream(CStream::Audio, "codec=g726"));
  EXPECT_FALSE(profile.GetStream(CStream::Video, "codec=aac"));
  EXPECT_FALSE(profile.GetStream(static_cast<CStream::StreamType>(4), ""));

  const CStream events = profile.GetStream(CStream::Event, "");
  EXPECT_THAT(events.GetExtParams(), ElementsAre(Pair("", "unnamed"), Pair("a", "2")));
  EXPECT_FALSE(events.GetStreamUrl());
}

TEST_F(Capability, AUrlIsWrittenAsItStandsButCredentialsCannotChangeIt) {
  const CStream::CUrl url = Url(R"(<Protocol>http</Protocol><Port>81</Port><Base>/a b@c</Base>
      <Params><Param name="a">%2</Param><Param name="B"/></Params>)");
  EXPECT_EQ(url.ToString("cam", "", "unused"), "http://cam:81/a b@c?B=&a=%2");
  EXPECT_EQ(url.ToString("cam", "user", ""), "http://user@cam:81/a b@c?B=&a=%2");
  EXPECT_EQ(url.ToString("cam", "u:s@r", "a@b:c/d#e%20"),
            "http://u%3As%40r:a%40b%3Ac%2Fd%23e%2520@cam:81/a b@c?B=&a=%2");

  EXPECT_THROW(Url("<Protocol>http</Protocol><Base/>").ToString("cam", "", ""), std::out_of_range);
}

}  // namespace
}  // namespace plenvar::brisq_capability
