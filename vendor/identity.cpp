#include "framework/description/model_list.h"
#include "vendor/talvo_camera.h"

namespace plenvar::talvo_camera {
namespace {

constexpr char kDeviceNameXpath[] = "//deviceName";
constexpr char kFirmwareVersionXpath[] = "//firmwareVersion";
constexpr char kFirmwareDateXpath[] = "//firmwareReleasedDate";

std::string FirmwareText(const Node& version, const Node& date) {
  return version.GetContent() + ' ' + date.GetContent();
}

}  // namespace

CError CTalvoCamera::RebootDevice() {
  CError result = talPutResource("/System/reboot", "", /*rebootIfRequired=*/false);
  LogDebug("%s, err{%s}", __func__, result.what());
  return result;
}

CError CTalvoCamera::ResetToFactoryDefaults() {
  return Guarded([&] {
    return talPutResource("/System/factoryDefault", BuildDocument("factoryDefault", {{"mode", "basic"}}));
  });
}

CError CTalvoCamera::GetDiscoveryInfoBrief(SDiscoveryInfo& info) {
  // The host asks without waiting for bring-up, whose lists are not there yet.
  const auto count = [this](const SChannelList& list, const CChannelIds& known) {
    return IsInitialized() ? known.Count() : static_cast<int>(NodeSetGetContent(list.path, list.idXpath).size());
  };

  try {
    return WithEarlyResult([&] {
      const CDeviceDocument document = ReadCached(kDeviceInfoPath);
      if (const Node mac = document.Optional(kMacAddressXpath)) {
        std::string digits = mac.GetContent();
        std::erase(digits, ':');
        info.macAddress = digits;
      }
      if (const Node model = document.Optional(ModelNameXpath(m_modelListParser))) info.model = model.GetContent();

      const std::string oem = m_modelList->getModelOemShortName(info.model.value_or(kGenericModel).str());
      info.oemShortName = oem.empty() ? m_modelList->getModelOemShortName(kGenericModel) : oem;

      const Node version = document.Optional(kFirmwareVersionXpath);
      const Node date = document.Optional(kFirmwareDateXpath);
      if (version && date) info.firmware = FirmwareText(version, date);
      if (const Node name = document.Optional(kDeviceNameXpath)) info.deviceName = name.GetContent();

      info.cameraCount = count(kVideoInputs, m_videoInputIds);
      info.audioInputCount = count(kAudioChannels, m_audioChannelIds);
    });
  } catch (...) {
    return {kGeneralFailure, kFromHandler, "Unknown exception"};
  }
}

CError CTalvoCamera::GetUnitModelName(CString& value) {
  return Guarded([&] {
    const CDeviceDocument document = ReadCached(kDeviceInfoPath);
    value = document.Text(ModelNameXpath(m_modelListParser));
  });
}

// The MAC address serves as the serial number.
CError CTalvoCamera::GetUnitSerial(CString& value) { return GetInterfaceMac(0, value); }

CError CTalvoCamera::GetUnitFirmwareVersion(CString& value) {
  return Guarded([&, operation = __func__] {
    const CDeviceDocument document = ReadCached(kDeviceInfoPath);
    const Node version = document.Required(kFirmwareVersionXpath);
    value = FirmwareText(version, document.Required(kFirmwareDateXpath));
    LogDebug("%s, value{%s}", operation, value.c_str());
  });
}

CError CTalvoCamera::GetInterfaceMac(int /*interface*/, CString& value) {
  return Guarded([&] { value = ReadCached(kDeviceInfoPath).Text(kMacAddressXpath); });
}

CError CTalvoCamera::GetCameraCount(CString& value) {
  value = MakePropValue(m_videoInputIds.Count());
  return CError::Success();
}

// The name bypasses the cache in both directions, so a write has nothing to drop.
CError CTalvoCamera::GetCameraName(int /*camera*/, CString& value, CRanged& range) {
  return Guarded([&] {
    value = ReadUncached(kDeviceInfoPath).Text(kDeviceNameXpath);
    range.setRange(CSteppedRange{"1", "256", CString("1")});
  });
}

CError CTalvoCamera::SetCameraName(int /*camera*/, const CString& value) {
  return Guarded([&] {
    CDeviceDocument document = ReadUncached(kDeviceInfoPath);
    document.SetText(kDeviceNameXpath, value.str());
    return talPutResource(kDeviceInfoPath, document.DumpString());
  });
}

CError CTalvoCamera::GetCameraMaxStreams(int camera, CString& value) {
  LogDebug("%s, camera{%d}", __func__, camera);
  return GetVideoResourceCount(camera, value);
}

CError CTalvoCamera::PreInitGetUnitModelName(std::string& model) {
  CString value;
  CError result = GetUnitModelName(value);
  if (!result) model = value.str();
  return result;
}

CError CTalvoCamera::PreInitGetUnitSerial(std::string& serial) {
  CString value;
  CError result = GetInterfaceMac(0, value);
  if (!result) serial = value.str();
  return result;
}

CError CTalvoCamera::IsUnitFirmwareSupported(CString& value) {
  value = MakePropValue(true);
  return CError::Success();
}

CError CTalvoCamera::IsUnitModelSupported(CString& value) {
  value = MakePropValue(true);
  return CError::Success();
}

}  // namespace plenvar::talvo_camera
