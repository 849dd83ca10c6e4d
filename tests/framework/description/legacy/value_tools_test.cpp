#include "framework/description/legacy/value_tools.h"

#include <climits>
#include <stdexcept>

#include <gmock/gmock.h>

#include "framework/description/legacy/vpa_value_convertor.h"

namespace plenvar::test {
namespace {

using namespace brisq_capability;
using brisq_camera_base::BrisqCamCapabilities;
using brisq_camera_base::TextMap;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::SizeIs;
using Texts = std::vector<std::string>;

struct SScaling {
  int (*scale)(int, int, int);
  int min;
  int max;
  std::map<int, int> results;
};

void ExpectResults(const std::vector<SScaling>& cases) {
  for (const auto& [scale, min, max, results] : cases) {
    for (const auto& [input, expected] : results) {
      EXPECT_EQ(scale(input, min, max), expected) << input << " in " << min << ".." << max;
    }
  }
}

TEST(Percentages, ScaleACamerasRange) {
  ExpectResults({
      {CTools::toPercentage, 0, 255, {{0, 1}, {1, 1}, {128, 50}, {254, 99}, {255, 100}, {-10, -2}}},
      {CTools::toPercentage, 5, 5, {{0, 100}}},
      {CTools::fromPercentage, 0, 255, {{1, 0}, {50, 127}, {100, 255}}},
      {CTools::toReversePercentage, 0, 255, {{0, 100}, {128, 50}, {255, 1}}},
      {CTools::fromReversePercentage, 0, 255, {{0, 256}, {1, 253}, {50, 128}, {100, 0}}},
      {CTools::toReversePercentage, 1, 100, {{1, 100}, {37, 64}, {100, 1}}},
      {CTools::fromReversePercentage, 1, 100, {{1, 100}, {37, 64}, {100, 1}}},
  });
  EXPECT_EQ(CTools::toPercentage("200", "0", "255"), "78");
  EXPECT_EQ(CTools::fromPercentage("50", "0", "255"), "127");
  EXPECT_EQ(CTools::toReversePercentage("255", "0", "255"), "1");
  EXPECT_EQ(CTools::fromReversePercentage("0", "0", "255"), "256");
}

TEST(Percentages, NeverDivideByZeroOrOverflow) {
  ExpectResults({
      {CTools::toPercentage, INT_MIN, INT_MAX, {{INT_MIN, 1}, {0, 50}, {INT_MAX, 100}}},
      {CTools::toPercentage, 1, 0, {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}}},
      {CTools::fromPercentage, INT_MIN, INT_MAX, {{1, INT_MIN}, {100, INT_MAX}, {INT_MIN, INT_MIN}, {101, INT_MAX}}},
      {CTools::toReversePercentage, INT_MIN, INT_MAX, {{INT_MIN, 100}, {INT_MAX, 1}}},
      {CTools::toReversePercentage, 1, 0, {{0, 100}}},
      {CTools::fromReversePercentage, INT_MIN, INT_MAX, {{100, INT_MIN}, {0, INT_MAX}, {INT_MIN, INT_MAX}}},
      {CTools::fromReversePercentage, 1, 0, {{50, 1}}},
  });
}

TEST(ValueTools, NameTheStandardSizes) {
  for (const Texts& size : {Texts{"QCIF", "176x144", "176x120"},
                            {"CIF", "352x288", "352x240"},
                            {"4CIF", "704x576", "704x480"},
                            {"cif", "cif", "cif"}}) {
    EXPECT_EQ(CTools::resolutionFromStd(/*pal=*/true, size[0]), size[1]);
    EXPECT_EQ(CTools::resolutionFromStd(/*pal=*/false, size[0]), size[2]);
    EXPECT_EQ(CTools::resolutionToStd(size[1]), size[0]);
    EXPECT_EQ(CTools::resolutionToStd(size[2]), size[0]);
  }
}

TEST(ValueTools, ConvertTheNumberThatATextStartsWith) {
  EXPECT_THAT(CTools::toVectorInt({"", "x", "2147483648", "  12", "-7dB", "0x1f"}), ElementsAre(-1, -1, -1, 12, -7, 0));
  EXPECT_EQ(CTools::toFloat("2.5fps"), 2.5F);
  EXPECT_EQ(CTools::toFloat("x"), 0.0F);
  EXPECT_EQ(CTools::toString(29.97F), "29.97");
  EXPECT_EQ(CTools::toString(1234567.0F), "1.23457e+06");
}

TEST(ValueTools, ReplaceWithoutSearchingTheReplacement) {
  std::string text = "aaa";
  EXPECT_EQ(CTools::replaceString(text, "", "b"), 0);
  EXPECT_EQ(CTools::replaceString(text, "a", "aa"), 3);
  EXPECT_EQ(text, "aaaaaa");
  EXPECT_EQ(CTools::replaceString(text, "aa", ""), 3);
  EXPECT_EQ(text, "");
}

TEST(ValueTools, TakeOnlyLinesThatAreEnded) {
  Texts lines{"earlier"};
  CTools::extractLines("a\r\nb\nunended", lines);
  EXPECT_THAT(lines, ElementsAre("earlier", "a", "", "b"));

  TextMap values;
  testing::internal::CaptureStdout();
  CTools::extractLines("a=1\n=b==2=\n%s\na=3\nc=4=5\nd=6", '=', values);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nERROR LINE: %s\nERROR LINE: c=4=5");
  EXPECT_EQ(values, (TextMap{{"a", "3"}, {"b", "2"}}));
}

TEST(ValueTools, CaptureAtMostTheFramesAskedFor) {
  Texts frames;
  CTools::getStack(frames, -1);
  CTools::getStack(frames, 2);
  EXPECT_EQ(frames.size(), 2);
}

CVpaValueConvertor::VPA_VALIDVALUE TableOf(const Texts& range) {
  return CVpaValueConvertor::makeValidValuesTable({.validValues = range});
}

TEST(VpaTables, SpreadTheCamerasStepsOverTheHostsScale) {
  EXPECT_THAT(TableOf({"-10", "10", "5", "ignored"}),
              FieldsAre("1", "97", "24", TextMap{{"-10", "1"}, {"-5", "25"}, {"0", "49"}, {"5", "73"}, {"10", "97"}}));
  EXPECT_THAT(TableOf({"-2147483648", "2147483647", "2147483647"}),
              FieldsAre("1", "99", "49", TextMap{{"-2147483648", "1"}, {"-1", "50"}, {"2147483646", "99"}}));
  EXPECT_THAT(TableOf({"10", "0", "1"}), FieldsAre("1", "91", "-9", IsEmpty()));
  // More than 99 steps: the host can't tell them apart.
  EXPECT_THAT(TableOf({"0", "255", "1"}), FieldsAre("1", "1", "0", SizeIs(256)));

  for (const Texts& range : {Texts{},
                             {"5", "5", "1"},
                             {"0", "9", "0"},
                             {"0", "1000000", "1"},
                             {"0", "2147483647", "1"},
                             {"0", "-2147483648", "-1"}}) {
    EXPECT_THAT(TableOf(range), FieldsAre("", "", "", IsEmpty())) << testing::PrintToString(range);
  }
  EXPECT_THROW(TableOf({"0", "9"}), std::out_of_range);
}

TEST(VpaTables, AnswerInBothDirectionsUntilTheyAreReplaced) {
  BrisqCamCapabilities caps;
  caps.VpaBrightness.validValues = {"1", "100", "1"};
  caps.VpaContrast.validValues = {"0", "10", "1"};
  caps.VpaHue.validValues = {"0", "255", "1"};
  caps.VpaSaturation.validValues = {"0", "1", "1"};
  caps.VpaWhiteBalance.validValues = {"0", "1", "1"};
  ASSERT_TRUE(CVpaValueConvertor::init(caps));
  CVpaValueConvertor::release();

  for (const Texts& pair : {Texts{"VpaBrightness", "57", "57"},
                            {"VpaContrast", "10", "91"},
                            {"VpaHue", "0", "1"},
                            {"VpaSaturation", "1", "100"}}) {
    EXPECT_EQ(CVpaValueConvertor::toNvr(pair[0], pair[1]), pair[2]);
    EXPECT_EQ(CVpaValueConvertor::toCamera(pair[0], pair[2]), pair[1]);
  }
  EXPECT_EQ(CVpaValueConvertor::toNvr("VpaHue", "255"), "1");
  for (const char* property : {"VpaContrast", "VpaSharpness", "VpaWhiteBalance"}) {
    EXPECT_EQ(CVpaValueConvertor::toNvr(property, "01") + CVpaValueConvertor::toCamera(property, "2"), "");
  }

  Texts range(3);
  EXPECT_TRUE(CVpaValueConvertor::getValidValues("VpaContrast", range[0], range[1], range[2]));
  EXPECT_TRUE(CVpaValueConvertor::getValidValues("VpaSharpness", range[0], range[1], range[2]));
  EXPECT_FALSE(CVpaValueConvertor::getValidValues("VpaWhiteBalance", range[0], range[1], range[2]));
  EXPECT_THAT(range, ElementsAre("1", "91", "9"));

  CVpaValueConvertor::init({});
  EXPECT_EQ(CVpaValueConvertor::toNvr("VpaBrightness", "57"), "");
}

}  // namespace
}  // namespace plenvar::test
