#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "framework/description/capability/value_pairs.h"
#include "framework/description/capability/values.h"
#include "framework/services/text.h"

namespace plenvar::brisq_capability {
namespace {

using namespace device_handler;

// Where a side's number stands in each pair of a "range" map.
enum Side { kCamera = 0, kNvr = 1 };

struct SScale {
  std::int64_t origin;
  std::int64_t step;
};

// The map has three pairs: one that is not used, the origins, and the steps.
SScale ReadScale(std::string map, Side side) {
  constexpr int kOrigins = 2;
  constexpr int kSteps = 4;
  std::replace(map.begin(), map.end(), '=', ',');
  const auto numbers = CastFromString<std::vector<int>>(map);
  return {numbers.at(kOrigins + side), numbers.at(kSteps + side)};
}

// The scales are 32 bits wide. Computing in 64 and narrowing makes an overflow wrap, rather than be undefined.
std::int32_t Rescale(std::int32_t value, const SScale& from, const SScale& to) {
  if (from.step == 0) throw std::domain_error("step of 0");
  const std::int64_t steps = static_cast<std::int32_t>(value - from.origin) / from.step;
  if (steps > std::numeric_limits<std::int32_t>::max()) throw std::overflow_error("too many steps");
  return static_cast<std::int32_t>(to.origin + steps * to.step);
}

template <typename View>
std::string Partner(const View& view, const std::string& value) {
  const auto pair = view.find(value);
  return pair == view.end() ? "" : pair->second;
}

std::string Translate(const xml_parser::Node& node, const std::string& value, Side from, Side to, const char* failure) {
  const std::string type = node.GetProp("type");
  const std::string map = node.GetContent();
  if (type == "list") {
    const auto pairs = CastFromString<ValuePairs>(map);
    return from == kCamera ? Partner(pairs.left, value) : Partner(pairs.right, value);
  }
  if (type != "range") return {};

  try {
    return std::to_string(Rescale(brisq_utility::LeadingInt(value), ReadScale(map, from), ReadScale(map, to)));
  } catch (const std::exception&) {
    throw CError(kFailed, kFromHandler, failure);
  }
}

}  // namespace

std::string CValueMap::GetNvrValue(const std::string& cameraValue) const {
  return Translate(m_node, cameraValue, kCamera, kNvr, "The NVR value conversion is fail.");
}

std::string CValueMap::GetCameraValue(const std::string& nvrValue) const {
  return Translate(m_node, nvrValue, kNvr, kCamera, "The Camera value conversion is fail.");
}

}  // namespace plenvar::brisq_capability
