// The settings of each video stream, kept in its input's configuration database. What isn't stored yet comes from the
// capability profile.

#include "framework/camera/brisq_camera.h"
#include "framework/camera/conditions_maker.h"
#include "framework/services/log.h"
#include "framework/services/text.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using Config = SBrisqVideoStreamConfig;

// How each setting's key ends.
constexpr char kResolutionKey[] = "res";
constexpr char kFrameRateKey[] = "fps";
constexpr char kQualityKey[] = "qual";
constexpr char kBitRateKey[] = "brate";
constexpr char kMaxBitRateKey[] = "maxbrate";
constexpr char kBitRateControlKey[] = "bitratectrl";
constexpr char kProfileKey[] = "profile";
constexpr char kKeyFrameIntervalKey[] = "kfInterval";

// For a profile that names none.
constexpr char kFallbackResolution[] = "320x240";
constexpr int kFallbackFrameRate = 5;

std::string KeyOf(const SVideoStreamId& id, const char* suffix) {
  return ToText(id.codec) + '_' + std::to_string(id.stream) + "_video_" + suffix;
}

template <typename T>
boost::optional<CString> TextOf(const T& value) {
  return MakePropValue(value);
}

template <typename T>
boost::optional<CString> TextOf(const boost::optional<T>& value) {
  return value ? TextOf(*value) : boost::none;
}

template <typename T>
void Assign(T& value, const CString& text) {
  value = ConvertPropValue<T>(text);
}

template <typename T>
void Assign(boost::optional<T>& value, const CString& text) {
  value = ConvertPropValue<T>(text);
}

// One field of the record, as the database holds it.
struct SStoredField {
  using Getter = CError (CBrisqCamera::*)(const SVideoStreamId&, CString&, CRanged&);

  Config::Field bit;
  const char* suffix;
  Getter getter;
  // Nothing for an optional field that is unset.
  boost::optional<CString> (*toText)(const Config&);
  // The empty text stands for no value, and changes nothing. Throws for a number that is none.
  void (*fromText)(Config&, const CString&);
};

template <auto Member>
constexpr SStoredField Stored(Config::Field bit, const char* suffix, SStoredField::Getter getter) {
  return {bit, suffix, getter, [](const Config& config) { return TextOf(config.*Member); },
          [](Config& config, const CString& text) {
            if (!text.empty()) Assign(config.*Member, text);
          }};
}

// The maximum bit rate is no part of the stored record: only its own getter and setter use its key.
constexpr SStoredField kStoredFields[] = {
    Stored<&Config::frameRate>(Config::kFrameRate, kFrameRateKey, &CBrisqCamera::GetVideoCodecFrameRate),
    Stored<&Config::resolution>(Config::kResolution, kResolutionKey, &CBrisqCamera::GetVideoCodecResolution),
    Stored<&Config::quality>(Config::kQuality, kQualityKey, &CBrisqCamera::GetVideoCodecQuality),
    Stored<&Config::bitRate>(Config::kBitRate, kBitRateKey, &CBrisqCamera::GetVideoCodecBitRate),
    Stored<&Config::keyFrameInterval>(Config::kKeyFrameInterval, kKeyFrameIntervalKey,
                                      &CBrisqCamera::GetVideoCodecKeyFrameInterval),
    Stored<&Config::bitRateControl>(Config::kBitRateControl, kBitRateControlKey,
                                    &CBrisqCamera::GetVideoCodecBitRateControl),
    Stored<&Config::profile>(Config::kProfile, kProfileKey, &CBrisqCamera::GetVideoCodecProfile),
};

// Reads the selected fields, and returns the mask of those that aren't stored.
std::uint64_t ReadStored(CBrisqCamera& camera, const SVideoStreamId& id, Config& config) {
  std::uint64_t missing = 0;
  for (const SStoredField& field : kStoredFields) {
    if (!(config.mask & field.bit)) continue;
    CString text;
    if (camera.ReadFromInputDb(InputClass_Video, id.input, KeyOf(id, field.suffix).c_str(), text)) {
      missing |= field.bit;
    } else {
      field.fromText(config, text);
    }
  }
  return missing;
}

// Gives the missing fields their defaults and stores those, a field without one as the empty text. A write that fails
// only means that the default is looked up again next time.
CError FillWithDefaults(CBrisqCamera& camera, const SVideoStreamId& id, std::uint64_t missing, Config& config) {
  Config defaults;
  defaults.mask = missing;
  if (CError error = camera.GetVideoStreamDefaults(id, defaults)) return error;

  for (const SStoredField& field : kStoredFields) {
    if (!(missing & field.bit)) continue;
    if (field.bit == Config::kResolution) {
      LogDebug("action=apply, dbValues.resolution=%s, struDefaultValues.resolution=%s", config.resolution.c_str(),
               defaults.resolution.c_str());
    }
    const CString text = field.toText(defaults).value_or("");
    field.fromText(config, text);
    camera.WriteToInputDb(InputClass_Video, id.input, KeyOf(id, field.suffix).c_str(), text);
  }
  return CError::Success();
}

}  // namespace

CError CBrisqCamera::GetVideoStreamDefaults(SVideoStreamId id, SBrisqVideoStreamConfig& config) {
  config.resolution = kFallbackResolution;
  config.frameRate = kFallbackFrameRate;
  for (const SStoredField& field : kStoredFields) {
    CString text;
    CRanged range;
    if (!(this->*field.getter)(id, text, range)) field.fromText(config, text);
  }
  return CError::Success();
}

CError CBrisqCamera::GetVideoStreamDBValues(SVideoStreamId id, SBrisqVideoStreamConfig& config) {
  config.codec = id.codec;
  CError result = CError::Success();
  try {
    if (const std::uint64_t missing = ReadStored(*this, id, config)) {
      result = FillWithDefaults(*this, id, missing, config);
    }
  } catch (...) {
    result = CError(kFailed, kFromHandler, "Failed to get from db, unknown error found");
  }
  LogDebug("action=apply, end calling %s. %s", __func__, config.toString().c_str());
  return result;
}

CError CBrisqCamera::SetVideoStreamDBValues(const SVideoStreamId& id, const SBrisqVideoStreamConfig& config) {
  CError firstFailure = CError::Success();
  for (const SStoredField& field : kStoredFields) {
    const boost::optional<CString> text = field.toText(config);
    if (!text) continue;
    const CError result = SetStreamSetting(field.suffix, id, *text);
    if (result && !firstFailure) firstFailure = result;
  }
  return firstFailure;
}

// The profile says whether there is such a setting, and gives its range. A stored value takes its default's place.
CError CBrisqCamera::GetStreamSetting(EP_PROPERTY_ID property, const char* suffix, const SVideoStreamId& id,
                                      CString& value, CRanged& range) {
  const std::string scope = SConditionsMaker::Make("input", id.input)("codec", ToText(id.codec))("stream", id.stream);
  if (CError error = GetValueRangeFromCapability(property, value, range, scope)) return error;
  if (CString stored; !ReadFromInputDb(InputClass_Video, id.input, KeyOf(id, suffix).c_str(), stored)) value = stored;
  return CError::Success();
}

CError CBrisqCamera::SetStreamSetting(const char* suffix, const SVideoStreamId& id, const CString& value) {
  return WriteToInputDb(InputClass_Video, id.input, KeyOf(id, suffix).c_str(), value);
}

CError CBrisqCamera::GetVideoCodecResolution(const SVideoStreamId& id, CString& value, CRanged& range) {
  return GetStreamSetting(VideoCodecResolution, kResolutionKey, id, value, range);
}

CError CBrisqCamera::SetVideoCodecResolution(const SVideoStreamId& id, const CString& value) {
  return SetStreamSetting(kResolutionKey, id, value);
}

CError CBrisqCamera::GetVideoCodecBitRate(const SVideoStreamId& id, CString& value, CRanged& range) {
  return GetStreamSetting(VideoCodecBitRate, kBitRateKey, id, value, range);
}

CError CBrisqCamera::SetVideoCodecBitRate(const SVideoStreamId& id, const CString& value) {
  return SetStreamSetting(kBitRateKey, id, value);
}

CError CBrisqCamera::GetVideoCodecQuality(const SVideoStreamId& id, CString& value, CRanged& range) {
  return GetStreamSetting(VideoCodecQuality, kQualityKey, id, value, range);
}

CError CBrisqCamera::SetVideoCodecQuality(const SVideoStreamId& id, const CString& value) {
  return SetStreamSetting(kQualityKey, id, value);
}

CError CBrisqCamera::GetVideoCodecFrameRate(const SVideoStreamId& id, CString& value, CRanged& range) {
  return GetStreamSetting(VideoCodecFrameRate, kFrameRateKey, id, value, range);
}

CError CBrisqCamera::SetVideoCodecFrameRate(const SVideoStreamId& id, const CString& value) {
  return SetStreamSetting(kFrameRateKey, id, value);
}

CError CBrisqCamera::GetVideoCodecKeyFrameInterval(const SVideoStreamId& id, CString& value, CRanged& range) {
  return GetStreamSetting(VideoCodecKeyFrameInterval, kKeyFrameIntervalKey, id, value, range);
}

CError CBrisqCamera::SetVideoCodecKeyFrameInterval(const SVideoStreamId& id, const CString& value) {
  return SetStreamSetting(kKeyFrameIntervalKey, id, value);
}

CError CBrisqCamera::GetVideoCodecMaxBitRate(const SVideoStreamId& id, CString& value, CRanged& range) {
  return GetStreamSetting(VideoCodecMaxBitRate, kMaxBitRateKey, id, value, range);
}

CError CBrisqCamera::SetVideoCodecMaxBitRate(const SVideoStreamId& id, const CString& value) {
  return SetStreamSetting(kMaxBitRateKey, id, value);
}

CError CBrisqCamera::GetVideoCodecBitRateControl(const SVideoStreamId& id, CString& value, CRanged& range) {
  return GetStreamSetting(VideoCodecBitRateControl, kBitRateControlKey, id, value, range);
}

CError CBrisqCamera::SetVideoCodecBitRateControl(const SVideoStreamId& id, const CString& value) {
  return SetStreamSetting(kBitRateControlKey, id, value);
}

CError CBrisqCamera::GetVideoCodecProfile(const SVideoStreamId& id, CString& value, CRanged& range) {
  return GetStreamSetting(VideoCodecProfile, kProfileKey, id, value, range);
}

CError CBrisqCamera::SetVideoCodecProfile(const SVideoStreamId& id, const CString& value) {
  return SetStreamSetting(kProfileKey, id, value);
}

}  // namespace plenvar::brisq_camera_base::v1_0
