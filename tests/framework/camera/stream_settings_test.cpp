#include <boost/lexical_cast.hpp>
#include <gmock/gmock.h>

#include "framework/services/text.h"
#include "tests/support/profiled_camera.h"

namespace plenvar::test {
namespace {

using namespace brisq_camera_base;
using Fault = host::CConfigDatabase::Fault;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

const CError kOk = CError::Success();
constexpr SVideoStreamId kStream{2, VideoCodec_H264, 1};

constexpr char kProfile[] = R"(
  <VideoCodecProperties>
    <VideoCodecCount><DefaultValue>2</DefaultValue></VideoCodecCount>
    <VideoCodecId><DefaultValue>h264</DefaultValue><DefaultValue conditions="index=1">mjpeg</DefaultValue></VideoCodecId>
    <VideoCodecMaxStreams><DefaultValue>2</DefaultValue></VideoCodecMaxStreams>
    <VideoCodecFrameRate conditions="input=2,codec=h264,stream=1">
      <ValidValues type="range">1,30</ValidValues><DefaultValue>25</DefaultValue>
    </VideoCodecFrameRate>
    <VideoCodecBitRate><DefaultValue>2048</DefaultValue></VideoCodecBitRate>
  </VideoCodecProperties>
  <VideoResourceProperties><VideoResourceCapabilities>
    <ResourceCapability conditions="camera=2,resourceId=1,profileId=1">
      <Codec id="h264"><Resolution><ValidValues>640x360</ValidValues></Resolution></Codec>
    </ResourceCapability>
  </VideoResourceCapabilities></VideoResourceProperties>
  <VideoStream><ValidValues conditions="camera=2,codec=h264,resourceId=1,profileId=3">
    <URL><Protocol>rtsp</Protocol><Port>554</Port><Base>live</Base></URL>
  </ValidValues></VideoStream>
  <AudioStream><ValidValues conditions="input=1,codec=aac">
    <URL><Protocol>http</Protocol><Base>/sound</Base></URL>
  </ValidValues></AudioStream>)";

constexpr char kFullText[] =
    "<VideoResourceStream><Codec>h264</Codec><Resolution>1280x720</Resolution><FrameRate>12</FrameRate>"
    "<Quality>60</Quality><BitRateControl>VBR</BitRateControl><BitRate>512</BitRate><Profile>Main</Profile>"
    "<KeyFrameInterval>50</KeyFrameInterval></VideoResourceStream>";

class StreamSettings : public testing::Test {
 protected:
  // What the database holds for the stream, by the end of the key.
  std::string Stored(const std::string& suffix) const {
    CString text = "(missing)";
    camera->ReadFromInputDb(InputClass_Video, kStream.input, ("h264_1_video_" + suffix).c_str(), text);
    return text.str();
  }

  CCameraRig rig{kProfile};
  const boost::shared_ptr<CProfiledCamera> camera = rig.BringUp();
  const SBrisqVideoStreamConfig full = boost::lexical_cast<SBrisqVideoStreamConfig>(kFullText);
};

TEST_F(StreamSettings, AFirstReadStoresTheDefaultsOfTheSelectedFields) {
  SBrisqVideoStreamConfig config;
  config.mask = SBrisqVideoStreamConfig::kFrameRate;
  EXPECT_EQ(camera->GetVideoStreamDBValues(kStream, config), kOk);
  EXPECT_EQ(Stored("fps"), "25");
  EXPECT_EQ(Stored("res"), "(missing)");

  config = {};
  EXPECT_EQ(camera->GetVideoStreamDBValues(kStream, config), kOk);
  EXPECT_EQ(config.toString(),
            "codec=h264, resolution=320x240, frameRate=25, quality=-1, bitRateControl=(null), bitRate=2048, "
            "keyFrameInterval=-1");
  EXPECT_EQ(Stored("res"), "320x240");
  EXPECT_EQ(Stored("qual"), "");

  // Without a place to store them, the defaults still serve.
  rig.device.database->SetFault(Fault::NoProxy);
  EXPECT_EQ(camera->GetVideoStreamDBValues({0, VideoCodec_Mjpeg, 0}, config), kOk);
  EXPECT_EQ(config.frameRate, 5);
}

TEST_F(StreamSettings, AStoredTextTakesTheDefaultsPlace) {
  CString value;
  CRanged range;
  ASSERT_EQ(camera->SetVideoCodecFrameRate(kStream, "fast"), kOk);
  EXPECT_EQ(camera->GetVideoCodecFrameRate(kStream, value, range), kOk);
  EXPECT_EQ(value.str() + ' ' + ToText(range), "fast 1..30");
  SBrisqVideoStreamConfig config;
  EXPECT_EQ(camera->GetVideoStreamDBValues(kStream, config),
            CError(kFailed, kFromHandler, "Failed to get from db, unknown error found"));

  // An empty text is no value, also while other fields are getting their defaults.
  ASSERT_EQ(camera->SetVideoCodecFrameRate(kStream, "10"), kOk);
  ASSERT_EQ(camera->SetVideoCodecBitRate(kStream, ""), kOk);
  EXPECT_EQ(camera->GetVideoStreamDBValues(kStream, config), kOk);
  EXPECT_FALSE(config.bitRate);

  // Only the profile can say that there is such a setting.
  ASSERT_EQ(camera->SetVideoCodecMaxBitRate(kStream, "9"), kOk);
  EXPECT_EQ(Stored("maxbrate"), "9");
  EXPECT_EQ(camera->GetVideoCodecMaxBitRate(kStream, value, range).getCode(), kNotSupported);
}

TEST_F(StreamSettings, AResourceReadsAsMjpegUntilItIsConfigured) {
  CString text;
  EXPECT_EQ(camera->GetVideoResourceConfig(2, 1, text), kOk);
  EXPECT_THAT(text.str(), HasSubstr("<Codec>mjpeg</Codec>"));

  ASSERT_EQ(camera->SetVideoResourceConfig(2, {1}, {1}, full), kOk);
  EXPECT_EQ(camera->GetVideoResourceConfig(2, 1, text), kOk);
  EXPECT_EQ(text, kFullText);
  const std::string stored[] = {Stored("fps"),        Stored("res"),         Stored("qual"),   Stored("brate"),
                                Stored("kfInterval"), Stored("bitratectrl"), Stored("profile")};
  EXPECT_THAT(stored, ElementsAre("12", "1280x720", "60", "512", "50", "VBR", "Main"));

  EXPECT_EQ(camera->SetVideoResourceConfig(2, {-1}, {0}, full),
            CError(kOutOfRange, kFromHandler, "invalid resource range"));
  EXPECT_EQ(camera->GetVideoResourceConfig(2, -1, text),
            CError(kBadArgument, kFromUnspecified, "Failed to find stream id."));
}

TEST_F(StreamSettings, EveryWriteIsTriedAndTheFirstFailureIsTheResult) {
  struct CFullDisk : CProfiledCamera {
    using CProfiledCamera::CProfiledCamera;
    CError WriteToInputDb(InputClass inputClass, int input, const char* key, const CString& value) override {
      if (value == "1280x720" || value == "512") return {kAccessFailure, kFromUnspecified, key};
      return CProfiledCamera::WriteToInputDb(inputClass, input, key, value);
    }
  };
  EXPECT_EQ(rig.BringUp<CFullDisk>()->SetVideoResourceConfig(2, {1}, {1}, full).getDetails(), "h264_1_video_res");
  EXPECT_EQ(Stored("profile"), "Main");
}

TEST_F(StreamSettings, WhatTheCameraAdjustsIsStoredAndWhatItRefusesIsReported) {
  struct CPicky : CProfiledCamera {
    using CProfiledCamera::CProfiledCamera;
    using CProfiledCamera::SetVideoConfigToCamera;
    CError SetVideoConfigToCamera(BrisqVideoCfgInDb& config, const SVideoStreamId& /*id*/, int profile) override {
      config.settings.frameRate = 10;
      config.storeBack = true;
      return profile == 1 ? CError::Success() : CError(kDeviceStatus, kFromDevice, "no");
    }
  };
  const auto picky = rig.BringUp<CPicky>();
  EXPECT_EQ(picky->SetVideoResourceConfig(2, {1}, {7}, full).getCode(), kDeviceStatus);
  EXPECT_EQ(Stored("fps"), "12");
  EXPECT_EQ(picky->SetVideoResourceConfig(2, {1}, {1}, full), kOk);
  EXPECT_EQ(Stored("fps"), "10");
}

TEST_F(StreamSettings, CodecsAndCapabilitiesComeFromTheProfile) {
  std::vector<VideoCodec> codecs;
  EXPECT_EQ(camera->GetVideoResourceCodecs(2, {0}, {0}, codecs), kOk);
  EXPECT_THAT(codecs, ElementsAre(VideoCodec_H264, VideoCodec_Mjpeg));
  CVector<CString> streams;
  EXPECT_EQ(camera->GetVideoCodecStreams(2, VideoCodec_Mpeg4, streams), kOk);
  EXPECT_THAT(streams, ElementsAre("2/mpeg4/0", "2/mpeg4/1"));

  CString text;
  EXPECT_EQ(camera->GetVideoResourceCapabilities(2, 1, text), kOk);
  EXPECT_THAT(text.str(), HasSubstr("640x360"));
  EXPECT_EQ(camera->GetVideoResourceCapabilities(2, 0, text),
            CError(kGeneralFailure, kFromHandler,
                   "conditions{camera=2,resourceId=0,profileId=0}, cannot find any ResourceCapability"));
}

TEST_F(StreamSettings, UrlsCarryTheCredentialsAndNeedADescription) {
  rig.device.authentication = {"operator", "p@ss/", nullptr, nullptr};
  std::string url;
  SBrisqAudValsInDb audio;
  EXPECT_EQ(rig.BringUp()->GetVideoStreamUrl({}, 2, VideoCodec_H264, {1}, {3}, url), kOk);
  EXPECT_EQ(url, "rtsp://operator:p%40ss%2F@127.0.0.1:554/live");
  EXPECT_EQ(camera->GetAudioStreamUrl(audio, {1, AudioCodec_Aac}, url), kOk);
  EXPECT_EQ(url, "http://operator:secret@127.0.0.1/sound");
  EXPECT_EQ(camera->GetAudioStreamUrl(audio, {0, AudioCodec_Aac}, url),
            CError(kBadAuthentication, kFromHandler, "Unable to get stream URL"));

  rig.device.authentication = {};
  EXPECT_EQ(rig.BringUp()->GetAudioStreamUrl(audio, {1, AudioCodec_Aac}, url),
            CError(kBadAuthentication, kFromHandler, "Unable to get Authentication data"));
}

TEST_F(StreamSettings, ReadingTheTextFormKeepsWhatItLeavesOut) {
  SBrisqVideoStreamConfig config = full;
  config.mask = 0;
  EXPECT_TRUE(config.isEqual(full));
  std::istringstream(
      "<VideoResourceStream><Codec>mjpeg</Codec><Resolution>1x1</Resolution><FrameRate>3</FrameRate>"
      "<MaxBitRate>9</MaxBitRate></VideoResourceStream>") >>
      config;
  EXPECT_FALSE(config.isEqual(full));
  EXPECT_THAT(ToText(config), AllOf(HasSubstr("mjpeg"), HasSubstr("<Quality>60<"), HasSubstr("<MaxBitRate>9<")));

  for (const std::string& text : {std::string("nonsense"), kFullText + std::string(" more")}) {
    EXPECT_THROW(boost::lexical_cast<SBrisqVideoStreamConfig>(text), boost::bad_lexical_cast);
  }
}

TEST(DefaultResolution, IsTheLargestThatFitsWhenTheCurrentOneDoesNot) {
  const std::vector<std::string> offered = {"640x480", "1920x1200", "1920x1080", "2040x100", "1999x", "wide"};
  EXPECT_EQ(pickDefaultResolution("2039x2039", offered), "2039x2039");
  EXPECT_EQ(pickDefaultResolution("2048x1536", offered), "1920x1200");
  EXPECT_EQ(pickDefaultResolution("100x2040", {"2592x1944"}), "100x2040");
  EXPECT_EQ(pickDefaultResolution("4096", offered), "4096");
}

}  // namespace
}  // namespace plenvar::test
