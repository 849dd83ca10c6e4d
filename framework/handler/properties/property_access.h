#pragma once

// What the tables of readers and writers are made of. A row names a property, the request's parameters, the form of
// the answer and the camera's operation:
//
//   {VideoCodecId, By<Camera, Index>::Value<&CBrisqCamera::GetVideoCodecId>}

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/services/property_ids.h"
#include "platform/handlerapi/property.h"
#include "platform/handlerimpl/stream_ids.h"

namespace plenvar::brisq_controller::inline v1_0 {

using namespace device_handler;
using brisq_camera_base::CBrisqCamera;
using brisq_camera_base::UnsupportedOperationError;
using brisq_camera_base::UnsupportedPropertyError;
using brisq_handler_base::EP_PROPERTY_ID;
using handler_impl::SVideoStreamId;

// The valid values of every on/off property.
struct SCheckboxRange {
  CVector<CString> values{MakePropValue(true), MakePropValue(false)};
};

extern const SCheckboxRange g_checkboxRange;

// The request's "stream" as a video stream id. Throws the host's property errors.
SVideoStreamId ParseVideoStreamIdParam(const CValueProperty& request);

// The parameters of a request. Each has the `Type` in which the camera takes it, and gets it `From` the request or
// throws the host's property errors.
namespace param {

template <std::size_t Size>
struct SName {
  constexpr SName(const char (&name)[Size]) { std::copy_n(name, Size, text); }
  char text[Size]{};
};

template <typename T, SName name>
struct SNamed {
  using Type = T;
  static std::decay_t<T> From(const CProperty& request) { return GetParamByName<std::decay_t<T>>(request, name.text); }
};

using Camera = SNamed<int, "camera">;
using Input = SNamed<int, "input">;
using Interface = SNamed<int, "interface">;
using Index = SNamed<int, "index">;
using Preset = SNamed<int, "preset">;
using Pattern = SNamed<int, "pattern">;
using VideoCodec = SNamed<handler_impl::VideoCodec, "codec">;
using AudioCodec = SNamed<handler_impl::AudioCodec, "codec">;
using EventType = SNamed<const std::string&, "type">;
using GridRegion = SNamed<const std::string&, "gridRegion">;
using StreamNumber = SNamed<int, "stream">;
using StreamText = SNamed<const std::string&, "stream">;

struct VideoStream {
  using Type = const SVideoStreamId&;
  static SVideoStreamId From(const CValueProperty& request) { return ParseVideoStreamIdParam(request); }
};

}  // namespace param

// The readers and the writer for a camera operation that takes these parameters first.
template <typename... Params>
class By {
 public:
  template <typename... Rest>
  using Operation = CError (CBrisqCamera::*)(typename Params::Type..., Rest...);

  // A list, or one value, has no range of valid values: whatever the caller's range held is cleared.
  template <Operation<CVector<CString>&> get>
  static CError List(CBrisqCamera& camera, CValueProperty& property, CRanged& range) {
    CVector<CString> values;
    if (CError error = Invoke(camera, get, property, values)) return error;
    property.setValues(std::move(values));
    range.setRange(CEmptyRange());
    return CError::Success();
  }

  template <Operation<CString&> get>
  static CError Value(CBrisqCamera& camera, CValueProperty& property, CRanged& range) {
    CString value;
    CError result = Answer(Invoke(camera, get, property, value), property, value);
    if (!result) range.setRange(CEmptyRange());
    return result;
  }

  template <Operation<CString&, CRanged&> get>
  static CError Ranged(CBrisqCamera& camera, CValueProperty& property, CRanged& range) {
    CString value;
    return Answer(Invoke(camera, get, property, value, range), property, value);
  }

  template <Operation<CString&> get>
  static CError OnOff(CBrisqCamera& camera, CValueProperty& property, CRanged& range) {
    CError result = Value<get>(camera, property, range);
    if (!result) range.setRange(g_checkboxRange.values);
    return result;
  }

  // Answered by a function of the parameters, without the camera.
  template <auto compute>
  static CError Computed(CBrisqCamera& /*camera*/, CValueProperty& property, CRanged& range) {
    property.addValue(std::apply(compute, Arguments(property)));
    range.setRange(CEmptyRange());
    return CError::Success();
  }

  template <Operation<const CString&> set>
  static CError Write(CBrisqCamera& camera, const CValueProperty& property) {
    const auto value = GetValue<CString>(property);
    return Invoke(camera, set, property, value);
  }

 private:
  // The braces fix the order, and with it which of two faulty parameters is reported.
  static auto Arguments([[maybe_unused]] const CValueProperty& request) {
    return std::tuple<std::decay_t<typename Params::Type>...>{Params::From(request)...};
  }

  template <typename Member, typename... Rest>
  static CError Invoke(CBrisqCamera& camera, Member operation, const CValueProperty& request, Rest&... rest) {
    return std::apply([&](const auto&... arguments) { return (camera.*operation)(arguments..., rest...); },
                      Arguments(request));
  }

  static CError Answer(const CError& result, CValueProperty& property, const CString& value) {
    if (result) return result;
    property.addValue(value);
    return CError::Success();
  }
};

// Null when the table has no row for the property.
template <typename Row, std::size_t Size>
const Row* FindRow(const Row (&table)[Size], EP_PROPERTY_ID id) {
  const Row* row = std::find_if(table, table + Size, [id](const Row& candidate) { return candidate.id == id; });
  return row == table + Size ? nullptr : row;
}

}  // namespace plenvar::brisq_controller::v1_0
