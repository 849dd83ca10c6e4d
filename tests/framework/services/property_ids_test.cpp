#include "framework/services/property_ids.h"

#include <sstream>

#include <gmock/gmock.h>

#include "framework/services/property_values.h"

namespace plenvar::test {
namespace {

using namespace brisq_handler_base;

TEST(PropertyIds, KeepTheNumbersThatCallersRelyOn) {
  const struct {
    const char* name;
    int id;
    int group;
  } cases[] = {
      {"UnitOemName", 1, 0}, {"LensRefocus", 25, 4},        {"VideoCodecBitRate", 49, 6}, {"PtzMethods", 72, 10},
      {"PtzEnabled", 73, 9}, {"RelayOutputPulse", 106, 15}, {"OsdTextColour", 115, 16},   {"PtzSpeedIris", 149, 10},
  };
  for (const auto& [name, id, group] : cases) {
    const PropertyTableEntry* entry = lookUpPropertyId(name);
    ASSERT_TRUE(entry) << name;
    EXPECT_EQ(static_cast<int>(entry->id), id);
    EXPECT_EQ(static_cast<int>(entry->group), group);
  }
}

TEST(PropertyIds, AreFoundByTheirExactNameOnly) {
  for (const PropertyTableEntry& entry : kPropertyTable) {
    std::stringstream text;
    EP_PROPERTY_ID read{};
    EXPECT_TRUE(text << entry.id && text >> read);
    EXPECT_EQ(read, entry.id);
    EXPECT_FALSE(lookUpPropertyId(text.str() + ' ') || lookUpPropertyId(text.str() + '\0')) << entry.name;
  }
  for (const char* name : {"", "Unit", "unitoemname", "\xff\xff\xff\xff\xff\xff"}) {
    EXPECT_FALSE(lookUpPropertyId(name)) << name;
  }
}

TEST(PropertyIds, FailTheStreamForWhatIsNoProperty) {
  for (const int id : {-1, 150}) {
    std::ostringstream out;
    EXPECT_FALSE(out << static_cast<EP_PROPERTY_ID>(id));
    EXPECT_EQ(out.str(), "");
  }
  std::istringstream in("VpaHues");
  EP_PROPERTY_ID id = LensWdr;
  EXPECT_FALSE(in >> id);
  EXPECT_EQ(id, LensWdr);
}

TEST(PropertyValues, SetValueLeavesExactlyOne) {
  using namespace brisq_camera_base;
  CValueProperty property(CProperty("VpaHue"), {"1", "2", "3"});
  SetValue(property, std::string("4"));
  EXPECT_THAT(property.getValues(), testing::ElementsAre("4"));
}

}  // namespace
}  // namespace plenvar::test
