#include <locale>
#include <sstream>

#include <gmock/gmock.h>

#include "platform/handlerapi/property.h"
#include "platform/handlerimpl/http_errors.h"
#include "platform/handlerimpl/stream_ids.h"

namespace plenvar::test {
namespace {

using namespace device_handler;
using namespace handler_impl;
using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

CProperty RequestWith(const char* value) { return CProperty("VideoCodecName", {{"other", "x"}, {"wanted", value}}); }

TEST(PropertyParameters, ConvertOnlyAsAWhole) {
  EXPECT_EQ(GetParamByName<int>(RequestWith("-12"), "wanted"), -12);
  EXPECT_EQ(GetParamByName<std::string>(RequestWith(" a b"), "wanted"), " a b");
  EXPECT_EQ(GetParamByName<VideoCodec>(RequestWith("mpeg4"), "wanted"), VideoCodec_Mpeg4);
  EXPECT_EQ(GetParamByName<AudioCodec>(RequestWith("g726"), "wanted"), AudioCodec_G726);

  for (const char* text : {"", "1x", " 1", "1.0", "2147483648"}) {
    EXPECT_THROW(GetParamByName<int>(RequestWith(text), "wanted"), CParamTypeError) << text;
  }
  for (const char* text : {"", "h264x", "h264 ", " h264", "H264", "aac"}) {
    EXPECT_THAT([&] { GetParamByName<VideoCodec>(RequestWith(text), "wanted"); },
                ThrowsMessage<CParamTypeError>(
                    AllOf(HasSubstr("VideoCodecName"), HasSubstr("wanted"), HasSubstr(typeid(VideoCodec).name()))))
        << text;
  }
}

TEST(PropertyErrors, AreCaughtByTheirKind) {
  CValueProperty property(RequestWith("x"));
  EXPECT_THROW(GetParamByName<int>(property, "absent"), IIncompleteError);
  EXPECT_THROW(GetParamByName<int>(property, "wanted"), ITypeError);
  EXPECT_THROW(GetValue<CString>(property), IIncompleteError);

  AddValue(property, "2");
  AddValue(property, "1");
  EXPECT_EQ(GetValue<int>(property), 2);
  EXPECT_THROW(GetValue<bool>(property), CValueTypeError);
}

TEST(PropertyValues, AreReadAlikeInEveryLocale) {
  struct SDecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new SDecimalComma));
  EXPECT_NO_THROW(EXPECT_EQ(ConvertPropValue<double>("12.5"), 12.5));
  std::locale::global(before);
}

TEST(PropertyRanges, HaveATextForm) {
  const std::pair<CRanged::Range, const char*> cases[] = {
      {CEmptyRange(), ""},
      {CSteppedRange{"1", "100"}, "1..100"},
      {CSteppedRange{"1", "100", CString("5")}, "1..100/5"},
      {CVector<CString>{"day", "night"}, "day,night"},
  };
  for (const auto& [range, text] : cases) {
    CRanged ranged;
    ranged.setRange(range);
    EXPECT_EQ(testing::PrintToString(ranged), text);
  }
}

TEST(StreamIds, KeepTheTextThatIsStored) {
  const std::pair<SVideoStreamId, const char*> video[] = {
      {{0, VideoCodec_Mjpeg, 0}, "0/mjpeg/0"},
      {{3, VideoCodec_Mpeg4, 2}, "3/mpeg4/2"},
      {{1000, VideoCodec_H264, 1}, "1000/h264/1"},
  };
  for (const auto& [id, text] : video) {
    EXPECT_EQ(id.toString(), text);
    EXPECT_TRUE(SVideoStreamId::FromString(text) == id) << text;
  }

  const std::pair<SAudioStreamId, const char*> audio[] = {
      {{0, AudioCodec_G711A}, "0/g711a"},
      {{1, AudioCodec_G711U}, "1/g711u"},
      {{2, AudioCodec_G726}, "2/g726"},
      {{3, AudioCodec_Aac}, "3/aac"},
  };
  for (const auto& [id, text] : audio) {
    EXPECT_EQ(id.toString(), text);
    EXPECT_TRUE(SAudioStreamId::FromString(text) == id) << text;
  }
}

TEST(StreamIds, RefuseEveryOtherText) {
  for (const char* text : {"", "0", "0/h264", "0/h264/", "0/h264/1/", "0/h264/1/2", "x/h264/1", "0/vp8/1", "0/aac/1"}) {
    EXPECT_FALSE(SVideoStreamId::FromString(text)) << text;
    EXPECT_FALSE(SAudioStreamId::FromString(text)) << text;
  }
}

TEST(Codecs, HaveNoTextOutsideTheirEnumeration) {
  for (const int value : {-1, 3}) {
    std::ostringstream out;
    EXPECT_FALSE(out << static_cast<VideoCodec>(value));
    EXPECT_STREQ(VideoCodec_GetMime(static_cast<VideoCodec>(value)), "");
  }
}

TEST(TransferErrors, BecomeTheHostsCodes) {
  const std::pair<HttpStatus, RtnCode> cases[] = {
      {200, kSuccess},           {299, kSuccess},           {0, kDeviceStatus},   {199, kDeviceStatus},
      {300, kDeviceStatus},      {500, kDeviceStatus},      {404, kNotSupported}, {501, kNotSupported},
      {401, kBadAuthentication}, {403, kBadAuthentication},
  };
  for (const auto& [status, code] : cases) {
    EXPECT_EQ(TranslateError(Http_MakeErrorCode(status)).getCode(), code) << status;
  }
  EXPECT_EQ(TranslateError(Curl_MakeErrorCode(CURLE_OK)), CError::Success());
  EXPECT_EQ(TranslateError(Curl_MakeErrorCode(CURLE_GOT_NOTHING)),
            CError(kAccessFailure, kFromDevice, curl_easy_strerror(CURLE_GOT_NOTHING)));
}

}  // namespace
}  // namespace plenvar::test
