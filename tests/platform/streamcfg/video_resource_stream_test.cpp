#include "platform/streamcfg/video_resource_stream.h"

#include <gtest/gtest.h>

namespace plenvar::streamconfig {
namespace {

constexpr char kRequired[] = "<Codec>h264</Codec><Resolution>1280x720</Resolution><FrameRate>25</FrameRate>";

std::string Document(const std::string& settings) {
  return "<VideoResourceStream>" + settings + "</VideoResourceStream>";
}

TEST(VideoResourceStream, WritesTheSettingsThatAreSetInTheirOrder) {
  EXPECT_EQ(CVideoResourceStream("h264", "1280x720", 25, {}, {}, {}, {}, {}, {}).getXmlDump(), Document(kRequired));
  EXPECT_EQ(
      CVideoResourceStream("h264", "1280x720", 25, 0, std::string("VBR"), 2, 3, std::string("Main"), -4).getXmlDump(),
      Document(kRequired + std::string("<Quality>0</Quality><BitRateControl>VBR</BitRateControl>"
                                       "<BitRate>2</BitRate><MaxBitRate>3</MaxBitRate><Profile>Main</Profile>"
                                       "<KeyFrameInterval>-4</KeyFrameInterval>")));
}

TEST(VideoResourceStream, ReadsTheSettingsInAnyOrder) {
  const auto stream = CVideoResourceStream::getVideoResourceStream(
      Document("<MaxBitRate>3</MaxBitRate><BitRateControl></BitRateControl>" + std::string(kRequired)));
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->getCodec(), "h264");
  EXPECT_EQ(stream->getResolution(), "1280x720");
  EXPECT_EQ(stream->getFrameRate(), 25);
  EXPECT_EQ(stream->getMaxBitRate(), 3);
  EXPECT_EQ(stream->getBitRateControl(), "");
  EXPECT_FALSE(stream->isBitRateSet());
  EXPECT_FALSE(stream->isQualitySet());
}

TEST(VideoResourceStream, AnyTextSurvivesAsOneWord) {
  const std::string profile = "a b\t\n\v\f\r</Profile>&amp;\"'";
  const std::string text = CVideoResourceStream("h264", "", 1, {}, {}, {}, {}, profile, {}).getXmlDump();
  EXPECT_EQ(text.find_first_of(" \t\n\v\f\r"), std::string::npos);

  const auto stream = CVideoResourceStream::getVideoResourceStream(text);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->getProfile(), profile);
}

TEST(VideoResourceStream, RefusesWhatIsNoConfiguration) {
  const std::string required = kRequired;
  const std::string texts[] = {
      "",
      required,
      Document(required) + "x",
      Document("<Codec>h264</Codec><FrameRate>25</FrameRate>"),
      Document(required + "<Codec>mjpeg</Codec>"),
      Document(required + "<Bitrate>1</Bitrate>"),
      Document(required + "<Quality>1x</Quality>"),
      Document(required + "<Quality></Quality>"),
      Document(required + "<Quality>2147483648</Quality>"),
      Document(required + "<Quality>1"),
      Document(required + "<Profile>a&b</Profile>"),
      Document(required + "<Profile><a/></Profile>"),
  };
  for (const std::string& text : texts) {
    EXPECT_FALSE(CVideoResourceStream::getVideoResourceStream(text)) << text;
  }
}

}  // namespace
}  // namespace plenvar::streamconfig
