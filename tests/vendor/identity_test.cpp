#include <string>

#include <gmock/gmock.h>

#include "tests/support/system_log.h"
#include "tests/vendor/vendor_device.h"

namespace plenvar::test {
namespace {

using namespace talvo_camera;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr char kNameKey[] = "/System/deviceInfo/deviceName";

// The record's fields in order, with "-" for an unset one.
std::string Discover(CTalvoCamera& camera) {
  SDiscoveryInfo info;
  if (const CError error = camera.GetDiscoveryInfoBrief(info)) return testing::PrintToString(error);
  std::string text;
  for (const auto& field : {info.macAddress, info.oemShortName, info.model, info.firmware, info.deviceName}) {
    text += field.value_or("-").str() + '|';
  }
  return text + std::to_string(info.cameraCount.value()) + '|' + std::to_string(info.audioInputCount.value());
}

TEST(VendorIdentity, ComesFromTheCachedIdentityDocument) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  CString model, serial, mac, firmware, cameras, streams;

  for (const CError& result : {camera->GetUnitModelName(model), camera->GetUnitSerial(serial),
                               camera->GetInterfaceMac(3, mac), camera->GetUnitFirmwareVersion(firmware),
                               camera->GetCameraCount(cameras), camera->GetCameraMaxStreams(0, streams)}) {
    EXPECT_EQ(result, CError::Success());
  }

  EXPECT_EQ(model, "CBX-F210");
  EXPECT_EQ(serial, "02:cb:00:00:00:01");
  EXPECT_EQ(mac, serial);
  EXPECT_EQ(firmware, "V3.1.0 2024-01-15");
  EXPECT_EQ(cameras, "1");
  EXPECT_EQ(streams, "2");
  EXPECT_THAT(device.Requests(), IsEmpty());
}

TEST(VendorIdentity, AFailureKeepsItsCauseAndLeavesTheAnswerAlone) {
  CVendorDevice device;
  const auto camera = device.NewCamera();
  const CSystemLog log;
  CString value = "untouched";

  device.FailWith(camsim::kHttpUnauthorized);
  EXPECT_EQ(camera->GetUnitFirmwareVersion(value).getCode(), kBadAuthentication);

  device.Recover();
  device.Documents().RemoveElement(kDeviceInfoPath, "firmwareReleasedDate");
  EXPECT_EQ(camera->GetUnitFirmwareVersion(value),
            CError(kNotSupported, kFromDevice, "Can not find node: //firmwareReleasedDate"));
  EXPECT_TRUE(log.Holds("Can not find node: //firmwareReleasedDate"));

  device.Documents().Set(kDeviceInfoPath, "");
  EXPECT_EQ(device.NewCamera()->GetUnitSerial(value), CError(kFailed, kFromUnspecified, "xmlReadMemory error"));
  EXPECT_THAT(log.Text(), testing::ContainsRegex(R"(\[GetInterfaceMac, [0-9]+\] std::exception: xmlReadMemory error)"));

  EXPECT_EQ(value, "untouched");
}

TEST(VendorIdentity, TheModelListSaysWhereTheModelNameIs) {
  CVendorDevice device;
  const CTempDirectory data;
  device.dataDirectory = data.Path();
  CString model;

  data.Write("brisq_model_list.xml", "<ModelList><QueryFamily><Xpath>//deviceName</Xpath></QueryFamily></ModelList>");
  EXPECT_EQ(device.NewCamera()->GetUnitModelName(model), CError::Success());
  EXPECT_EQ(model, "Front door");

  data.Write("brisq_model_list.xml", "<ModelList/>");
  EXPECT_EQ(device.NewCamera()->GetUnitModelName(model),
            CError(kFailed, kFromUnspecified, "Can not find node: //QueryFamily/Xpath"));
  EXPECT_EQ(Discover(*device.NewCamera()), "6 3 Unknown exception");
}

TEST(VendorIdentity, AnyNameSurvivesAWriteAndARead) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  for (const std::string name : {"R&D gate", "&amp; &#65;", "<b>\"it's\"</b> ]]>", "my xmlns=\"a\" camera", "100%s %n",
                                 "Tür 北門", " padded ", "two\r\nlines", ""}) {
    CString read;
    CRanged range;
    ASSERT_EQ(camera->SetCameraName(0, name), CError::Success()) << name;
    EXPECT_EQ(device.Documents().Value(kNameKey), name);
    ASSERT_EQ(camera->GetCameraName(0, read, range), CError::Success()) << name;
    EXPECT_EQ(read, name);
    EXPECT_EQ(testing::PrintToString(range), "1..256/1");
  }
}

TEST(VendorIdentity, ANameThatXmlCannotCarryFailsAndKeepsTheOldOne) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  for (const char* name : {"bell\a", "Latin-1 \xFC"}) {
    EXPECT_NE(camera->SetCameraName(0, name), CError::Success()) << name;
    EXPECT_EQ(device.Documents().Value(kNameKey), "Front door");
  }
}

TEST(VendorIdentity, RenamingWritesTheRestOfTheDocumentBackAsTheDeviceHasItNow) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  device.Documents().SetValue("/System/deviceInfo/deviceDescription", "xmlns IPCamera");

  ASSERT_EQ(camera->SetCameraName(0, "Yard"), CError::Success());
  EXPECT_THAT(device.Writes().at(0).body, HasSubstr("<DeviceInfo lns="));
  EXPECT_THAT(device.Writes().at(0).body, HasSubstr(">xmlns IPCamera<"));

  device.Documents().RemoveElement(kDeviceInfoPath, "deviceName");
  EXPECT_EQ(camera->SetCameraName(0, "Lost"), CError(kNotSupported, kFromDevice, "Can not find node: //deviceName"));
  EXPECT_EQ(device.Writes().size(), 1U);
}

TEST(VendorIdentity, DiscoveryWorksBeforeAndAfterBringUp) {
  CVendorDevice device;
  const std::string expected = "02cb00000001|Corvel|CBX-F210|V3.1.0 2024-01-15|Front door|1|1";
  const auto fresh = device.NewCamera();
  EXPECT_EQ(Discover(*fresh), expected);
  CString cameras;
  fresh->GetCameraCount(cameras);
  EXPECT_EQ(cameras, "0") << "the lists belong to bring-up";

  EXPECT_EQ(Discover(*device.BringUp()), expected);
  EXPECT_THAT(device.Requests(), IsEmpty());
}

TEST(VendorIdentity, DiscoveryLeavesOutWhatTheDeviceDoesNotSay) {
  CVendorDevice device("fisheye");
  device.Documents().Set(kDeviceInfoPath, "<Info><model>New</model><firmwareVersion>V1</firmwareVersion></Info>");
  EXPECT_EQ(Discover(*device.NewCamera()), "-|Corvel|New|-|-|1|0");

  device.Documents().Set(kDeviceInfoPath, "<Info/>");
  EXPECT_EQ(Discover(*device.NewCamera()), "-|Corvel|-|-|-|1|0");

  device.Documents().Remove(kDeviceInfoPath);
  EXPECT_EQ(Discover(*device.NewCamera()), "3 4 HTTP status 404");
}

TEST(VendorMaintenance, AFactoryResetIsBasicAndRebootsWhenTheDeviceAsks) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  device.RefuseWrites(camsim::kStatusRebootNeeded, "", "/System/factoryDefault");

  EXPECT_EQ(camera->ResetToFactoryDefaults(), CError::Success());

  ASSERT_THAT(device.WriteLines(), ElementsAre("PUT /System/factoryDefault", "PUT /System/reboot"));
  EXPECT_THAT(device.Writes()[0].body, HasSubstr("<factoryDefault><mode>basic</mode></factoryDefault>"));
  EXPECT_EQ(device.Writes()[1].body, "");
}

}  // namespace
}  // namespace plenvar::test
