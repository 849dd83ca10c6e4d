// The vendor camera's video resources and audio inputs, as documents on a simulated device.

#include <climits>
#include <map>
#include <string>

#include <gmock/gmock.h>

#include "framework/description/capability/video_stream_capability.h"
#include "tests/support/system_log.h"
#include "tests/vendor/vendor_device.h"

namespace plenvar::test {
namespace {

using namespace talvo_camera;
using brisq_capability::VideoStreamCapabilities;
using streamconfig::CValueSet;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;
using testing::Not;
using xml_parser::MissingNodeError;

const std::string kChannel = "/Streaming/channels/101";
const std::string kLimits = kChannel + "/capabilities";
const std::string kVideo = kChannel + "/Video/";
const std::string kAudio = kChannel + "/Audio/";

SBrisqVideoStreamConfig Config(const std::string& resolution, int frameRate) {
  SBrisqVideoStreamConfig config;
  config.codec = VideoCodec_Mpeg4;
  config.resolution = resolution;
  config.frameRate = frameRate;
  return config;
}

// The first resource's settings as a new camera object reads them, or the error.
std::string ReadConfig(CVendorDevice& device) {
  SBrisqVideoStreamConfig config;
  const CError error = device.BringUp()->GetVideoResourceConfig(0, {0}, {0}, config);
  return error ? testing::PrintToString(error) : config.toString();
}

CValueSet WithDefault(CValueSet set, int value) {
  set.setDefault(value);
  return set;
}

TEST(VendorVideo, ResourcesAreTheFirstTwoStreamingChannelsOfTheInput) {
  CVendorDevice device("encoder");
  device.Documents().Replace("/Streaming/channels", "<id>302</id>", "<id>203</id>");
  const auto camera = device.BringUp();

  CString first, second;
  camera->GetVideoResourceCount(0, first);
  camera->GetVideoResourceCount(1, second);
  EXPECT_EQ(first, "2");
  EXPECT_EQ(second, "1");
  EXPECT_THROW(camera->GetVideoResourceCount(4, first), std::out_of_range);

  std::vector<VideoCodec> codecs;
  camera->GetVideoResourceCodecs(0, {0}, {0}, codecs);
  EXPECT_THAT(codecs, ElementsAre(VideoCodec_H264, VideoCodec_Mjpeg, VideoCodec_Mpeg4));
  CVector<CString> ids;
  camera->GetVideoCodecStreams(1, VideoCodec_H264, 7, ids);
  EXPECT_THAT(ids, ElementsAre("1/h264/0", "1/h264/1"));
}

TEST(VendorMedia, UrlsHoldEncodedCredentialsAndTheLogOnlyTheUser) {
  CVendorDevice device("encoder");
  const auto camera = device.BringUp();
  const CSystemLog log;
  std::string video, audio;
  SBrisqAudValsInDb values;

  ASSERT_EQ(camera->GetVideoStreamUrl({}, 2, VideoCodec_H264, {1}, {0}, video), CError::Success());
  ASSERT_EQ(camera->GetAudioStreamUrl(values, {3, AudioCodec_G711U}, audio), CError::Success());

  const std::string root = "rtsp://operator:a%40b%3Ac%2Fd%23e%2520@127.0.0.1/Streaming/Channels/";
  EXPECT_EQ(video, root + "502?transportmode=unicast");
  EXPECT_EQ(audio, root + "801?transportmode=unicast");
  EXPECT_THAT(log.Text(), HasSubstr("GetVideoStreamUrl, url{rtsp://operator@127.0.0.1/Streaming/Channels/502?"));
  EXPECT_THAT(log.Text(), HasSubstr("GetAudioStreamUrl, url{rtsp://operator@127.0.0.1/Streaming/Channels/801?"));
  EXPECT_THAT(log.Text(), Not(HasSubstr("a%40b")));

  EXPECT_THROW(camera->GetVideoStreamUrl({}, 0, VideoCodec_H264, {2}, {0}, video), std::out_of_range);
  EXPECT_THROW(camera->GetAudioStreamUrl(values, {4, AudioCodec_G711U}, audio), std::out_of_range);

  device.record.authentication = {};
  const CError anonymous(kBadAuthentication, kFromHandler, "Unable to get Authentication data");
  EXPECT_EQ(device.NewCamera()->GetVideoStreamUrl({}, 0, VideoCodec_H264, {0}, {0}, video), anonymous);
  EXPECT_EQ(device.NewCamera()->GetAudioStreamUrl(values, {0, AudioCodec_G711U}, audio), anonymous);
}

TEST(VendorVideo, SettingsThatTheCodecOrTheRateControlIgnoresAreNotRead) {
  CVendorDevice device;
  const auto expected = [](const std::string& codec, const std::string& rest) {
    return "codec=" + codec + ", resolution=640x360, frameRate=25, " + rest + ", keyFrameInterval=25";
  };
  device.Documents().SetValue(kVideo + "maxFrameRate", "2599");
  EXPECT_EQ(ReadConfig(device), expected("h264", "quality=60, bitRateControl=VBR, bitRate=1024"));
  device.Documents().SetValue(kVideo + "videoQualityControlType", "CBR");
  EXPECT_EQ(ReadConfig(device), expected("h264", "quality=-1, bitRateControl=CBR, bitRate=1024"));
  device.Documents().SetValue(kVideo + "videoCodecType", "MJPEG");
  EXPECT_EQ(ReadConfig(device), expected("mjpeg", "quality=60, bitRateControl=(null), bitRate=-1"));

  device.Documents().SetValue(kVideo + "maxFrameRate", "fast");
  EXPECT_THAT(ReadConfig(device), testing::StartsWith("2 0 "));
  device.Documents().RemoveElement(kChannel, "videoResolutionHeight");
  EXPECT_EQ(ReadConfig(device), "3 4 Can not find node: //videoResolutionHeight");
}

TEST(VendorVideo, AWriteChangesWhatIsSetAndIsSeenAtOnce) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  SBrisqVideoStreamConfig config = Config("1280x720", 15);
  config.bitRate = 512;
  config.keyFrameInterval = 10;

  ASSERT_EQ(camera->SetVideoResourceConfig(0, {0}, {0}, config), CError::Success());

  EXPECT_EQ(device.Documents().Value(kVideo + "maxFrameRate"), "1500");
  SBrisqVideoStreamConfig read;
  ASSERT_EQ(camera->GetVideoResourceConfig(0, {0}, {0}, read), CError::Success());
  EXPECT_EQ(read.toString(),
            "codec=mpeg4, resolution=1280x720, frameRate=15, quality=60, bitRateControl=VBR, bitRate=512, "
            "keyFrameInterval=10");
}

TEST(VendorVideo, HostValuesAreSentAsTextAndWithoutOverflow) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  SBrisqVideoStreamConfig config = Config("<a/>x&lt;", INT_MAX);
  config.bitRateControl = "C&R";

  EXPECT_EQ(camera->SetVideoResourceConfig(0, {0}, {0}, config).getCode(), kBadArgument);

  const std::string body = device.Writes().at(0).body;
  for (const char* sent : {">&lt;a/&gt;<", ">&amp;lt;<", ">214748364700<", ">C&amp;R<"}) {
    EXPECT_THAT(body, HasSubstr(sent));
  }
}

TEST(VendorVideo, ADocumentThatFailsHalfWayIsNotSent) {
  CVendorDevice device;
  device.Documents().RemoveElement(kChannel, "keyFrameInterval");
  const auto camera = device.BringUp();
  SBrisqVideoStreamConfig config = Config("640x480", 25);
  config.keyFrameInterval = 10;

  EXPECT_EQ(camera->SetVideoResourceConfig(0, {0}, {0}, config), MissingNodeError("//keyFrameInterval"));
  EXPECT_THROW(camera->SetVideoResourceConfig(0, {0}, {0}, Config("640", 25)), std::out_of_range);
  EXPECT_THAT(device.Writes(), IsEmpty());
}

std::string Limits(const std::string& codecs, const std::string& frameRates, const std::string& more = "") {
  return "<StreamingChannel><Video><videoCodecType opt='" + codecs + "'/><maxFrameRate opt='" + frameRates + "'/>" +
         "<videoResolutionWidth opt='1280*720,2147483647*9,640*480'/><videoQualityControlType opt='VBR,CBR'/>" + more +
         "</Video></StreamingChannel>";
}

TEST(VendorVideo, CapabilitiesAreSortedFilteredAndAddedForKnownCodecs) {
  CVendorDevice device;
  device.Documents().Set(kLimits, Limits("H.264,MJPEG,H.265", "2500,1250,0,3000,-100,100",
                                         "<fixedQuality opt='90,30,60'/><keyFrameInterval min='1' max='400'/>"));
  VideoStreamCapabilities all{{VideoCodec_H264, {}}};

  ASSERT_EQ(device.BringUp()->GetVideoResourceCapabilities(0, {0}, {0}, all), CError::Success());

  ASSERT_THAT(all, ElementsAre(Key(VideoCodec_Mjpeg), Key(VideoCodec_H264)));
  EXPECT_THAT(all[VideoCodec_H264].resolutions, IsEmpty());
  const SBrisqVideoStreamCapability& found = all[VideoCodec_Mjpeg];
  EXPECT_THAT(found.resolutions, ElementsAre("640x480", "1280x720", "2147483647x9"));
  EXPECT_EQ(found.resolutionDefault, "2147483647x9");
  EXPECT_EQ(found.frameRates, WithDefault({"FrameRates", {1, 25, 30}}, 30));
  EXPECT_EQ(found.qualities, WithDefault({"Qualities", {90, 30, 60}}, 60));
  EXPECT_THAT(found.bitRateControls, ElementsAre("VBR", "CBR"));
  EXPECT_EQ(found.bitRateControlDefault, "CBR");
  EXPECT_EQ(found.bitRates, CValueSet());
  EXPECT_EQ(found.keyFrameIntervals, WithDefault({"KeyFrameIntervals", 1, 400}, 400));
}

TEST(VendorVideo, UnreadableCapabilitiesAddNothing) {
  CVendorDevice device;
  VideoStreamCapabilities all;
  const auto read = [&](int resource) {
    return device.BringUp()->GetVideoResourceCapabilities(0, {resource}, {0}, all);
  };

  EXPECT_EQ(read(2).getCode(), kFailed);
  device.Documents().Set(kLimits, Limits("H.264", "2500,"));
  EXPECT_EQ(read(0).getCode(), kFailed);
  device.Documents().RemoveElement(kLimits, "maxFrameRate");
  EXPECT_EQ(read(0), MissingNodeError("//Video/maxFrameRate"));
  EXPECT_THAT(all, IsEmpty());
}

TEST(VendorVideo, InitialisingAnInputChoosesTheBestCodecOnOffer) {
  const struct {
    const char* offered;
    const char* before;
    const char* after;
    size_t writes;
    RtnCode code = kSuccess;
  } cases[] = {
      {"MJPEG,H.264,MPEG4", "H.264", "H.264", 0},     {"MJPEG,H.264,MPEG4", "MPEG4", "H.264", 1},
      {"MJPEG,MPEG4", "MJPEG", "MPEG4", 1},           {"MJPEG,H.265", "H.265", "MJPEG", 1},
      {"H.265", "H.265", "H.265", 0, kAccessFailure},
  };
  CVendorDevice device;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " of " + c.offered);
    device.Documents().RestoreDefaults();
    device.Documents().Replace(kLimits, "H.264,MPEG4,MJPEG", c.offered);
    device.Documents().SetValue(kVideo + "videoCodecType", c.before);

    EXPECT_EQ(device.BringUp()->InitializeVideoInput(0).getCode(), c.code);
    EXPECT_EQ(device.Documents().Value(kVideo + "videoCodecType"), c.after);
    EXPECT_EQ(device.Writes().size(), c.writes);
  }
}

TEST(VendorAudio, InputsOfferMuLawOnlyAndTheirVolumeIsReadAfresh) {
  EXPECT_FALSE(CVendorDevice("fisheye").BringUp()->IsAudioSupported());

  CVendorDevice device("encoder");
  const auto camera = device.BringUp();
  CString inputs, codecs, codec, volume;
  CRanged range;
  EXPECT_TRUE(camera->IsAudioSupported());
  camera->GetAudioInputCount(inputs);
  camera->GetAudioInputCodecCount(1, codecs);
  camera->GetAudioInputCodecId(1, 0, codec);
  EXPECT_THAT((std::vector{inputs, codecs, codec}), ElementsAre("4", "1", "g711u"));

  for (const char* level : {"10", "90"}) {
    device.Documents().SetValue("/Audio/channels/13/microphoneVolume", level);
    camera->GetAudioInputVolume(1, volume, range);
    EXPECT_EQ(volume, level);
  }

  EXPECT_EQ(camera->GetAudioInputCodecId(1, 1, codec).getCode(), kFailed);
  EXPECT_EQ(camera->GetAudioInputCodecCount(4, codecs).getCode(), kFailed);
  EXPECT_EQ(camera->GetAudioInputVolume(4, volume, range).getCode(), kFailed);
  device.Documents().RemoveElement("/Streaming/channels/201/capabilities", "audioCompressionType");
  EXPECT_EQ(camera->GetAudioInputCodecCount(0, codecs), MissingNodeError("//Audio/audioCompressionType"));
}

TEST(VendorAudio, TheChannelIsWrittenOnlyWhenItMustChange) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  SBrisqAudValsInDb values;
  std::string url;
  const auto ask = [&](AudioCodec codec) { return camera->GetAudioStreamUrl(values, {0, codec}, url).getCode(); };

  device.RefuseWrites(2, "Device Busy");
  EXPECT_EQ(ask(AudioCodec_G711U), kDeviceStatus);
  EXPECT_EQ(url, "");
  device.Recover();
  device.Http().ClearRequests();

  for (const AudioCodec codec : {AudioCodec_G711U, AudioCodec_G711U, AudioCodec_G726, AudioCodec_G726}) {
    EXPECT_EQ(ask(codec), kSuccess);
  }
  EXPECT_EQ(device.Writes().size(), 2U);
  EXPECT_EQ(device.Documents().Value(kAudio + "enabled"), "true");
  EXPECT_EQ(device.Documents().Value(kAudio + "audioCompressionType"), "G.726");
}

TEST(VendorAudio, ACodecThatTheProfileCannotNameIsNeverSent) {
  CVendorDevice device;
  const CTempDirectory data;
  data.Write("brisq_model_list.xml", ReadFile(SourcePath("data/brisq_model_list.xml")));
  data.Write("profile_fixed.xml", R"(<Camera version="2.0"><AudioInputProperties><AudioInputCodecId>
      <ValueMap type="list">AAC=aac</ValueMap></AudioInputCodecId></AudioInputProperties></Camera>)");
  device.dataDirectory = data.Path();
  const auto camera = device.BringUp();
  SBrisqAudValsInDb values;
  std::string url;
  CString codec;

  EXPECT_THROW(camera->GetAudioStreamUrl(values, {0, AudioCodec_G711U}, url), std::runtime_error);
  EXPECT_EQ(camera->GetAudioInputCodecId(0, 0, codec).getCode(), kFailed);
  EXPECT_THAT(device.Writes(), IsEmpty());
}

}  // namespace
}  // namespace plenvar::test
