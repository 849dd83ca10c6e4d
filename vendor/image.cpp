// Image and lens settings. Each is one element of a device document; a write sends back the whole document as cached.

#include <algorithm>
#include <string_view>

#include "framework/camera/camera_errors.h"
#include "framework/services/text.h"
#include "vendor/talvo_camera.h"

namespace plenvar::talvo_camera {

struct SImageSetting {
  enum class Owner { ImageChannel, VideoInput };
  enum class Form {
    Level,   // the device's own value, between its "min" and "max"
    Option,  // the device's own value, one of its "opt"
    Mapped,  // the profile translates the value, and gives the range
  };

  EP_PROPERTY_ID id;
  Form form;
  Owner owner;
  // Both are below the resource of the owner's channel.
  const char* readFrom;
  const char* writeTo;
  const char* xpath;
  const char* switchXpath = nullptr;  // an element that must be "true" for the setting to have an effect
};

namespace {

using enum SImageSetting::Owner;
using enum SImageSetting::Form;

// It shows all of an image channel's settings with their limits, so reading them all costs one request.
constexpr char kLimits[] = "/capabilities";

// clang-format off
constexpr SImageSetting
    kBrightness   {VpaBrightness,    Level,  ImageChannel, kLimits, "/Color",              "//brightnessLevel"},
    kContrast     {VpaContrast,      Level,  ImageChannel, kLimits, "/Color",              "//contrastLevel"},
    kHue          {VpaHue,           Level,  ImageChannel, kLimits, "/Color",              "//hueLevel"},
    kSaturation   {VpaSaturation,    Level,  ImageChannel, kLimits, "/Color",              "//saturationLevel"},
    kSharpness    {VpaSharpness,     Level,  ImageChannel, kLimits, "/Sharpness",          "//SharpnessLevel"},
    kWdr          {LensWdr,          Option, ImageChannel, kLimits, "/WDR",                "//WDRLevel", "//enabled"},
    kVideoStandard{VpaVideoStandard, Mapped, ImageChannel, kLimits, "/powerLineFrequency", "//powerLineFrequencyMode"},
    kDayNightMode {LensDayNightMode, Mapped, VideoInput,   "",      "",                    "//dayNightFilterType"};
// clang-format on

constexpr char kMountXpath[] = "//type";
constexpr std::string_view kFisheyeModes[] = {"mode1", "mode2", "mode3"};

void Trace(SCallSite site = {}) { LogDebug("%s, %d", site.operation, site.line); }

void AppendNames(CVector<CString>& names, std::initializer_list<EP_PROPERTY_ID> ids) {
  for (const EP_PROPERTY_ID id : ids) {
    names.emplace_back(kPropertyTable[id].name);
  }
}

}  // namespace

// The two patterns

std::string CTalvoCamera::OwnerPath(int camera, const SImageSetting& setting) const {
  return setting.owner == VideoInput ? kVideoInputs.Path(m_videoInputIds.At(camera))
                                     : kImageChannels.Path(m_imageChannelIds.At(camera));
}

CError CTalvoCamera::ReadSetting(const SImageSetting& setting, int camera, CString& value, CRanged& range,
                                 SCallSite site) {
  Trace(site);
  const auto read = [&] {
    const CDeviceDocument document = ReadCached(OwnerPath(camera, setting) + setting.readFrom);
    const Node element = document.Required(setting.xpath);
    if (setting.form == Mapped) {
      value = ValueMapOf(setting.id).GetNvrValue(element.GetContent());
      return CBrisqCamera::GetRangeFromCapability(setting.id, range, "");
    }
    value = element.GetContent();
    if (setting.form == Level) {
      range.setRange(CSteppedRange{element.GetProp("min"), element.GetProp("max"), CString("1")});
    } else {
      const std::vector<std::string> options = OptionsOf(element);
      range.setRange(CVector<CString>(options.begin(), options.end()));
    }
    return CError::Success();
  };
  return Guarded(read, site);
}

CError CTalvoCamera::WriteSetting(const SImageSetting& setting, int camera, const CString& value, SCallSite site) {
  Trace(site);
  const auto write = [&] {
    const std::string path = OwnerPath(camera, setting) + setting.writeTo;
    CDeviceDocument document = ReadCached(path);
    if (setting.switchXpath) document.SetText(setting.switchXpath, "true");
    document.SetText(setting.xpath,
                     setting.form == Mapped ? ValueMapOf(setting.id).GetCameraValue(value.str()) : value.str());
    return WriteAndDrop(path, document.DumpString(), setting.owner == VideoInput ? kVideoInputGroup : kImageGroup);
  };
  return Guarded(write, site);
}

// The settings

CError CTalvoCamera::ImageChannelsGetValueRange(int camera, CString& value, CRanged& range, const std::string& xpath) {
  SImageSetting level = kBrightness;  // all levels are read alike
  level.xpath = xpath.c_str();
  return ReadSetting(level, camera, value, range);
}

CError CTalvoCamera::GetVpaBrightness(int camera, CString& value, CRanged& range) {
  return ImageChannelsGetValueRange(camera, value, range, kBrightness.xpath);
}

CError CTalvoCamera::GetVpaContrast(int camera, CString& value, CRanged& range) {
  return ImageChannelsGetValueRange(camera, value, range, kContrast.xpath);
}

CError CTalvoCamera::GetVpaHue(int camera, CString& value, CRanged& range) {
  return ImageChannelsGetValueRange(camera, value, range, kHue.xpath);
}

CError CTalvoCamera::GetVpaSaturation(int camera, CString& value, CRanged& range) {
  return ImageChannelsGetValueRange(camera, value, range, kSaturation.xpath);
}

CError CTalvoCamera::GetVpaSharpness(int camera, CString& value, CRanged& range) {
  return ImageChannelsGetValueRange(camera, value, range, kSharpness.xpath);
}

CError CTalvoCamera::GetLensWdr(int camera, CString& value, CRanged& range) {
  return ReadSetting(kWdr, camera, value, range);
}

CError CTalvoCamera::GetVpaVideoStandard(int camera, CString& value, CRanged& range) {
  return ReadSetting(kVideoStandard, camera, value, range);
}

CError CTalvoCamera::GetLensDayNightMode(int camera, CString& value, CRanged& range) {
  return ReadSetting(kDayNightMode, camera, value, range);
}

CError CTalvoCamera::SetVpaBrightness(int camera, const CString& value) {
  return WriteSetting(kBrightness, camera, value);
}

CError CTalvoCamera::SetVpaContrast(int camera, const CString& value) { return WriteSetting(kContrast, camera, value); }

CError CTalvoCamera::SetVpaHue(int camera, const CString& value) { return WriteSetting(kHue, camera, value); }

CError CTalvoCamera::SetVpaSaturation(int camera, const CString& value) {
  return WriteSetting(kSaturation, camera, value);
}

CError CTalvoCamera::SetVpaSharpness(int camera, const CString& value) {
  return WriteSetting(kSharpness, camera, value);
}

CError CTalvoCamera::SetLensWdr(int camera, const CString& value) { return WriteSetting(kWdr, camera, value); }

CError CTalvoCamera::SetLensDayNightMode(int camera, const CString& value) {
  return WriteSetting(kDayNightMode, camera, value);
}

// Its document holds nothing else, so there is nothing to read first.
CError CTalvoCamera::SetVpaVideoStandard(int camera, const CString& value) {
  Trace();
  return Guarded([&] {
    const std::string mode = ValueMapOf(kVideoStandard.id).GetCameraValue(value.str());
    return WriteAndDrop(OwnerPath(camera, kVideoStandard) + kVideoStandard.writeTo,
                        BuildDocument("powerLineFrequency", {{"powerLineFrequencyMode", mode}}), kImageGroup);
  });
}

// Which of them a camera has. These lists probe the image channel by the id of the video input.

CError CTalvoCamera::GetVpaProperties(int camera, CVector<CString>& names) {
  Trace();
  AppendNames(names, {VpaProperties});
  AppendSettingsFound(kImageChannels.Path(m_videoInputIds.At(camera), kLimits),
                      {kVideoStandard, kBrightness, kContrast, kSaturation, kHue, kSharpness}, names);
  if (IsFisheyeChannel(camera)) AppendNames(names, {VpaPanoramicDewarp, VpaPanoramicMount});
  return CError::Success();
}

CError CTalvoCamera::GetLensProperties(int camera, CVector<CString>& names) {
  Trace();
  const int input = m_videoInputIds.At(camera);
  AppendNames(names, {LensProperties});
  AppendSettingsFound(kVideoInputs.Path(input), {kDayNightMode}, names);
  AppendSettingsFound(kImageChannels.Path(input, kWdr.writeTo), {kWdr}, names);
  if (talIsEncoder()) AppendNames(names, {LensFocus, LensIris});
  return CError::Success();
}

void CTalvoCamera::AppendSettingsFound(const std::string& path, std::initializer_list<SImageSetting> settings,
                                       CVector<CString>& names) {
  try {
    const CDeviceDocument document = ReadCached(path);
    for (const SImageSetting& setting : settings) {
      if (document.Optional(setting.xpath)) AppendNames(names, {setting.id});
    }
  } catch (const std::exception&) {
    // A device without these settings has no such document.
  }
}

// The fisheye

bool CTalvoCamera::IsFisheyeChannel(int camera) {
  if (camera != 0) return false;
  try {
    const std::string mode = ReadCached(kFisheyePath).xpathGetContent("//streamingMode");
    return std::find(std::begin(kFisheyeModes), std::end(kFisheyeModes), mode) != std::end(kFisheyeModes);
  } catch (const std::exception&) {
    return false;
  }
}

// Before bring-up there is no profile to translate a mount with, and a write would blank it.
void CTalvoCamera::RequireFisheye(int camera) {
  if (!IsInitialized() || !IsFisheyeChannel(camera)) throw CEarlyResult(UnsupportedFeatureError());
}

CError CTalvoCamera::GetVpaPanoramicDewarp(int camera, CString& value) {
  Trace();
  return Guarded([&] {
    RequireFisheye(camera);
    return CBrisqCamera::GetVpaPanoramicDewarp(camera, value);
  });
}

CError CTalvoCamera::GetVpaPanoramicMount(int camera, CString& value, CRanged& range) {
  Trace();
  return Guarded([&] {
    RequireFisheye(camera);
    const brisq_capability::CValueMap map = ValueMapOf(VpaPanoramicMount);
    value = map.GetNvrValue(ReadCached(kFisheyePath).xpathGetContent(kMountXpath));

    const CDeviceDocument limits = ReadCached(std::string(kFisheyePath) + kLimits);
    const Node element = limits.Optional(kMountXpath);
    if (!element) throw xml_parser::MissingNodeError(kMountXpath);
    CVector<CString> mounts;
    for (const std::string& option : OptionsOf(element)) {
      if (const std::string mount = map.GetNvrValue(option); !mount.empty()) mounts.emplace_back(mount);
    }
    range.setRange(mounts);
  });
}

// The mount decides which streams the device offers and what they show. Nothing that we knew holds after a write, even
// one that seems to have failed.
CError CTalvoCamera::SetVpaPanoramicMount(int camera, const CString& value) {
  Trace();
  return Guarded([&] {
    RequireFisheye(camera);
    CDeviceDocument document = ReadCached(kFisheyePath);
    document.SetText(kMountXpath, ValueMapOf(VpaPanoramicMount).GetCameraValue(value.str()));
    CError result = talPutResource(kFisheyePath, document.DumpString());
    m_resourceCache.EraseAll();
    if (const auto streams = m_resourceCodecs.find(camera); streams != m_resourceCodecs.end()) {
      for (const auto& [stream, codec] : streams->second) {
        InvalidateVideoStream({camera, codec, stream});
      }
    }
    return result;
  });
}

}  // namespace plenvar::talvo_camera
