#include <gmock/gmock.h>

#include "framework/services/text.h"
#include "tests/vendor/vendor_device.h"

namespace plenvar::test {
namespace {

using namespace talvo_camera;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Getter = CError (CTalvoCamera::*)(int, CString&, CRanged&);
using Setter = CError (CTalvoCamera::*)(int, const CString&);

// "VALUE in RANGE", or the error.
std::string Read(CTalvoCamera& camera, Getter get, int index = 0) {
  CString value;
  CRanged range;
  const CError error = (camera.*get)(index, value, range);
  return error ? ToText(error) : value.str() + " in " + ToText(range);
}

CVector<CString> Names(CTalvoCamera& camera, CError (CTalvoCamera::*get)(int, CVector<CString>&), int index = 0) {
  CVector<CString> names;
  EXPECT_EQ((camera.*get)(index, names), CError::Success());
  return names;
}

CError MissingNode(const std::string& name) { return {kNotSupported, kFromDevice, "Can not find node: //" + name}; }

struct SSetting {
  Getter get;
  Setter set;
  std::string readFrom, writeTo, element;
  std::string initial, range;
  std::string hostValue, deviceValue;
};

// Of a dome whose image channel, 9, has another id than its video input, 2.
constexpr char kLimits[] = "/Image/channels/9/capabilities";
constexpr char kColor[] = "/Image/channels/9/Color";
constexpr char kWdr[] = "/Image/channels/9/WDR";
constexpr char kInput[] = "/Video/inputs/channels/2";

const SSetting kSettings[] = {
    {&CTalvoCamera::GetVpaBrightness, &CTalvoCamera::SetVpaBrightness, kLimits, kColor, "brightnessLevel", "50",
     "0..100/1", "11", "11"},
    {&CTalvoCamera::GetVpaContrast, &CTalvoCamera::SetVpaContrast, kLimits, kColor, "contrastLevel", "45", "0..100/1",
     "12", "12"},
    {&CTalvoCamera::GetVpaHue, &CTalvoCamera::SetVpaHue, kLimits, kColor, "hueLevel", "40", "0..100/1", "13", "13"},
    {&CTalvoCamera::GetVpaSaturation, &CTalvoCamera::SetVpaSaturation, kLimits, kColor, "saturationLevel", "55",
     "0..100/1", "14", "14"},
    {&CTalvoCamera::GetVpaSharpness, &CTalvoCamera::SetVpaSharpness, kLimits, "/Image/channels/9/Sharpness",
     "SharpnessLevel", "60", "0..100/1", "15", "15"},
    {&CTalvoCamera::GetLensWdr, &CTalvoCamera::SetLensWdr, kLimits, kWdr, "WDRLevel", "50", "0,25,50,75,100", "75",
     "75"},
    {&CTalvoCamera::GetVpaVideoStandard, &CTalvoCamera::SetVpaVideoStandard, kLimits,
     "/Image/channels/9/powerLineFrequency", "powerLineFrequencyMode", "PAL", "PAL,NTSC", "NTSC", "60hz"},
    {&CTalvoCamera::GetLensDayNightMode, &CTalvoCamera::SetLensDayNightMode, kInput, kInput, "dayNightFilterType",
     "Auto", "Day,Night,Auto", "Night", "night"},
};

// The only one that is written without a read.
bool IsWrittenBlind(const SSetting& setting) { return setting.element == "powerLineFrequencyMode"; }

class ImageSettings : public testing::Test {
 protected:
  ImageSettings() {
    camsim::CDocuments& documents = device.Documents();
    documents.Replace("/Image/channels", "<id>2<", "<id>9<");
    for (const std::string part : {"/capabilities", "/Color", "/Sharpness", "/WDR", "/powerLineFrequency"}) {
      documents.Set("/Image/channels/9" + part, documents.Get("/Image/channels/2" + part).value());
      documents.Remove("/Image/channels/2" + part);
    }
    camera = device.BringUp();
  }

  CVendorDevice device{"dome"};
  boost::shared_ptr<CTalvoCamera> camera;
};

TEST_F(ImageSettings, ReadingThemAllCostsOneRequestForEachDocument) {
  for (const SSetting& setting : kSettings) {
    EXPECT_EQ(Read(*camera, setting.get), setting.initial + " in " + setting.range) << setting.element;
  }
  EXPECT_THAT(device.Requests(kLimits), SizeIs(1));
  EXPECT_THAT(device.Requests(), SizeIs(2));
}

TEST_F(ImageSettings, AWriteChangesItsOwnSettingAndShowsAtOnce) {
  for (const SSetting& written : kSettings) {
    SCOPED_TRACE(written.element);
    device.Http().ClearRequests();
    ASSERT_EQ((*camera.*written.set)(0, written.hostValue), CError::Success());
    EXPECT_THAT(device.WriteLines(), ElementsAre("PUT " + written.writeTo));
    EXPECT_EQ(device.Documents().Value(written.writeTo + '/' + written.element), written.deviceValue);

    for (const SSetting& read : kSettings) {
      EXPECT_EQ(Read(*camera, read.get), (&read <= &written ? read.hostValue : read.initial) + " in " + read.range);
    }
  }
  EXPECT_THAT(device.Requests("/Image"), IsEmpty()) << "the last write was to the video input";
  EXPECT_EQ(device.Documents().Value(std::string(kWdr) + "/enabled"), "true");
}

TEST_F(ImageSettings, ARefusalReachesTheHostAndTheDeviceIsReadAgain) {
  device.RefuseWrites(camsim::kStatusBadContent, "Too bright");
  for (const SSetting& setting : kSettings) {
    SCOPED_TRACE(setting.element);
    Read(*camera, setting.get);
    EXPECT_EQ((*camera.*setting.set)(0, setting.hostValue), CError(kBadArgument, kFromHandler, "Too bright"));
    device.Http().ClearRequests();
    EXPECT_EQ(Read(*camera, setting.get), setting.initial + " in " + setting.range);
    EXPECT_THAT(device.Requests(setting.readFrom), SizeIs(1));
  }
}

TEST_F(ImageSettings, NoValueCanBlankAnElementOrAddOne) {
  for (const std::string value : {"5&6", "&amp;", "1</hueLevel><extra>2</extra><hueLevel>3", "]]>"}) {
    device.Http().ClearRequests();
    camera->SetVpaHue(0, value);
    ASSERT_THAT(device.Writes(), SizeIs(1));
    const CDeviceDocument sent(device.Writes()[0].body);
    EXPECT_EQ(sent.Optional("//hueLevel").GetContent(), value);
    EXPECT_THAT(sent.GetRootNode().Find("//*"), SizeIs(5)) << value;
  }
}

TEST_F(ImageSettings, NothingIsSentForAnUnknownCameraOrWithoutTheDocumentOrElement) {
  for (const SSetting& setting : kSettings) {
    for (const int index : {-1, 1}) {
      EXPECT_THAT(Read(*camera, setting.get, index), testing::StartsWith("2 0 ")) << setting.element;
      EXPECT_THAT(ToText((*camera.*setting.set)(index, "1")), testing::StartsWith("2 0 ")) << setting.element;
    }
  }
  EXPECT_THAT(device.Requests(), IsEmpty());

  device.FailWith(camsim::kHttpServerError);
  EXPECT_THAT(Read(*camera, &CTalvoCamera::GetVpaHue), testing::StartsWith("18 4 "));
  EXPECT_EQ(camera->SetVpaHue(0, "1").getCode(), kDeviceStatus);
  device.Recover();

  for (const SSetting& setting : kSettings) {
    device.Documents().Set(setting.readFrom, "<Empty/>");
    device.Documents().Set(setting.writeTo, "<Empty><enabled>true</enabled></Empty>");
    EXPECT_EQ(Read(*camera, setting.get), ToText(MissingNode(setting.element)));
    if (IsWrittenBlind(setting)) continue;
    EXPECT_EQ((*camera.*setting.set)(0, setting.hostValue), MissingNode(setting.element));
  }
  device.Documents().Set(kWdr, "<WDR><WDRLevel>0</WDRLevel></WDR>");
  EXPECT_THAT(device.Writes(), IsEmpty());
  EXPECT_EQ(device.BringUp()->SetLensWdr(0, "25"), MissingNode("enabled"));
  EXPECT_THAT(device.Writes(), IsEmpty());
}

TEST_F(ImageSettings, TakesOddLimitsAndUnmappedValuesAsTheyAre) {
  device.Documents().Set(kLimits, R"(<ImageChannel><hueLevel>7</hueLevel><WDRLevel opt="1,,2">1</WDRLevel>
                                     <powerLineFrequencyMode>400hz</powerLineFrequencyMode></ImageChannel>)");
  EXPECT_EQ(Read(*camera, &CTalvoCamera::GetVpaHue), "7 in ../1");
  EXPECT_EQ(Read(*camera, &CTalvoCamera::GetLensWdr), "1 in 1,,2");
  EXPECT_EQ(Read(*camera, &CTalvoCamera::GetVpaVideoStandard), " in PAL,NTSC");
}

TEST(ImageProperties, ListWhatTheDeviceHas) {
  CVendorDevice dome("dome");
  const auto camera = dome.BringUp();
  dome.AnswerGarbage();
  EXPECT_THAT(Names(*camera, &CTalvoCamera::GetVpaProperties), ElementsAre("VpaProperties"));
  dome.FailWith(camsim::kHttpServerError);
  EXPECT_THAT(Names(*camera, &CTalvoCamera::GetLensProperties), ElementsAre("LensProperties"));
  dome.Recover();
  EXPECT_THAT(Names(*camera, &CTalvoCamera::GetLensProperties),
              ElementsAre("LensProperties", "LensDayNightMode", "LensWdr"));
  EXPECT_THROW(Names(*camera, &CTalvoCamera::GetVpaProperties, 1), std::out_of_range);
  EXPECT_THROW(Names(*camera, &CTalvoCamera::GetLensProperties, 1), std::out_of_range);

  CVendorDevice encoder("encoder");
  encoder.Documents().RemoveElement("/Image/channels/5/capabilities", "contrastLevel");
  EXPECT_THAT(
      Names(*encoder.BringUp(), &CTalvoCamera::GetVpaProperties, 2),
      ElementsAre("VpaProperties", "VpaVideoStandard", "VpaBrightness", "VpaSaturation", "VpaHue", "VpaSharpness"));
  EXPECT_THAT(Names(*encoder.BringUp(), &CTalvoCamera::GetLensProperties, 2),
              ElementsAre("LensProperties", "LensDayNightMode", "LensFocus", "LensIris"));
}

const std::string kFisheyeLimits = std::string(kFisheyePath) + "/capabilities";

TEST(Fisheye, IsTheFirstCameraInOneOfThreeStreamingModes) {
  const CError unsupported(kNotSupported, kFromUnspecified, "Not supported feature");
  const struct {
    const char* mode;
    int index;
    bool isFisheye;
  } cases[] = {{"mode1", 0, true},  {"mode2", 0, true}, {"mode3", 0, true}, {"mode4", 0, false},
               {"Mode1", 0, false}, {"", 0, false},     {"mode1", 1, false}};
  CVendorDevice device("fisheye");
  for (const auto& [mode, index, isFisheye] : cases) {
    SCOPED_TRACE(testing::Message() << mode << " at " << index);
    device.Documents().SetValue(std::string(kFisheyePath) + "/streamingMode", mode);
    const auto camera = device.BringUp();
    CString dewarp;
    EXPECT_EQ(camera->GetVpaPanoramicDewarp(index, dewarp), isFisheye ? CError::Success() : unsupported);
    EXPECT_EQ(dewarp, isFisheye ? "fisheye" : "");
    EXPECT_EQ(Read(*camera, &CTalvoCamera::GetVpaPanoramicMount, index),
              isFisheye ? "Ceiling in Ceiling,Wall,Table" : ToText(unsupported));
    EXPECT_EQ(camera->SetVpaPanoramicMount(index, "Ceiling"), isFisheye ? CError::Success() : unsupported);
    EXPECT_THAT(device.Writes(), SizeIs(isFisheye ? 1 : 0));
    if (index != 0) continue;
    EXPECT_EQ(Names(*camera, &CTalvoCamera::GetVpaProperties).back(), isFisheye ? "VpaPanoramicMount" : "VpaSharpness");
  }
  EXPECT_EQ(device.NewCamera()->SetVpaPanoramicMount(0, "Wall"), unsupported) << "there is no profile yet";
}

TEST(Fisheye, OffersTheMountsThatTheProfileKnows) {
  CVendorDevice device("fisheye");
  device.Documents().Replace(kFisheyeLimits, "ceiling,wall,table", "pole,wall,,ceiling");
  EXPECT_EQ(Read(*device.BringUp(), &CTalvoCamera::GetVpaPanoramicMount), "Ceiling in Wall,Ceiling");

  for (const std::string& path : {kFisheyeLimits, std::string(kFisheyePath)}) {
    device.Documents().RemoveElement(path, "type");
    EXPECT_EQ(Read(*device.BringUp(), &CTalvoCamera::GetVpaPanoramicMount), "2 0 Can not find node: //type");
  }
  EXPECT_EQ(device.BringUp()->SetVpaPanoramicMount(0, "Wall"), MissingNode("type"));
  EXPECT_THAT(device.Writes(), IsEmpty());
}

// Has two streams set up, and notes which are invalidated.
class CStreamingCamera : public CTalvoCamera {
 public:
  using CTalvoCamera::CTalvoCamera;

  void SetUpStreams() {
    m_resourceCodecs = {{0, {{1, VideoCodec_Mjpeg}, {0, VideoCodec_H264}}}, {1, {{0, VideoCodec_H264}}}};
  }
  void InvalidateVideoStream(SVideoStreamId id) override { invalidated.push_back(id.toString()); }

  std::vector<std::string> invalidated;
};

TEST(Fisheye, WritingTheMountEndsTheCamerasStreamsAndEmptiesTheCacheEvenWhenRefused) {
  CVendorDevice device("fisheye");
  const auto camera = device.BringUp<CStreamingCamera>();
  camera->SetUpStreams();
  for (const bool refused : {false, true}) {
    if (refused) device.RefuseWrites(camsim::kStatusBusy, "Busy");
    Read(*camera, &CTalvoCamera::GetVpaHue);
    EXPECT_EQ(camera->SetVpaPanoramicMount(0, refused ? "Table" : "Wall"),
              refused ? CError(kDeviceStatus, kFromDevice, "Busy") : CError::Success());
    EXPECT_THAT(std::exchange(camera->invalidated, {}), ElementsAre("0/h264/0", "0/mjpeg/1"));

    device.Http().ClearRequests();
    EXPECT_EQ(Read(*camera, &CTalvoCamera::GetVpaPanoramicMount), "Wall in Ceiling,Wall,Table");
    Read(*camera, &CTalvoCamera::GetVpaHue);
    EXPECT_THAT(device.Requests(), SizeIs(3));
  }
}

}  // namespace
}  // namespace plenvar::test
