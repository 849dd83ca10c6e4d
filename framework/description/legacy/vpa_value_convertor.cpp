#include "framework/description/legacy/vpa_value_convertor.h"

#include <cstdint>
#include <utility>

#include "framework/description/legacy/value_tools.h"

namespace plenvar::brisq_capability {
namespace {

using brisq_camera_base::BrisqCamCapabilities;
using brisq_camera_base::SBrisqString;

constexpr int kHostMin = 1;
constexpr int kHostWidth = 99;

// Every step takes an entry, and a range can have four billion. This is enough for a 16-bit setting.
constexpr std::int64_t kMostSteps = 1 << 16;

constexpr std::pair<const char*, SBrisqString BrisqCamCapabilities::*> kProperties[] = {
    {"VpaBrightness", &BrisqCamCapabilities::VpaBrightness},
    {"VpaContrast", &BrisqCamCapabilities::VpaContrast},
    {"VpaHue", &BrisqCamCapabilities::VpaHue},
    {"VpaSharpness", &BrisqCamCapabilities::VpaSharpness},
    {"VpaSaturation", &BrisqCamCapabilities::VpaSaturation},
};

}  // namespace

std::map<std::string, CVpaValueConvertor::VPA_VALIDVALUE> CVpaValueConvertor::m_vapValidValuesConvertation;

bool CVpaValueConvertor::init(const BrisqCamCapabilities& caps) {
  for (const auto& [name, descriptor] : kProperties) {
    m_vapValidValuesConvertation.insert_or_assign(name, makeValidValuesTable(caps.*descriptor));
  }
  return true;
}

CVpaValueConvertor::VPA_VALIDVALUE CVpaValueConvertor::makeValidValuesTable(const SBrisqString& descriptor) {
  if (descriptor.validValues.empty()) return {};
  const std::int64_t cameraMin = CTools::toInt(descriptor.validValues.at(0));
  const std::int64_t cameraMax = CTools::toInt(descriptor.validValues.at(1));
  const std::int64_t cameraStep = CTools::toInt(descriptor.validValues.at(2));

  const std::int64_t steps = cameraStep == 0 ? 0 : (cameraMax - cameraMin) / cameraStep;
  if (steps == 0 || steps > kMostSteps) return {};
  const std::int64_t hostStep = kHostWidth / steps;

  VPA_VALIDVALUE record;
  record.min = std::to_string(kHostMin);
  record.max = std::to_string(kHostMin + steps * hostStep);
  record.step = std::to_string(hostStep);
  for (std::int64_t i = 0; i <= steps; ++i) {
    record.table[std::to_string(cameraMin + i * cameraStep)] = std::to_string(kHostMin + i * hostStep);
  }
  return record;
}

bool CVpaValueConvertor::getValidValues(const std::string& property, std::string& min, std::string& max,
                                        std::string& step) {
  const VPA_VALIDVALUE* record = Find(property);
  if (record && record->table.size() >= 2) {
    min = record->min;
    max = record->max;
    step = record->step;
  }
  return record != nullptr;
}

std::string CVpaValueConvertor::toNvr(const std::string& property, const std::string& cameraValue) {
  const VPA_VALIDVALUE* record = Find(property);
  return record && record->table.contains(cameraValue) ? record->table.at(cameraValue) : "";
}

std::string CVpaValueConvertor::toCamera(const std::string& property, const std::string& hostValue) {
  if (const VPA_VALIDVALUE* record = Find(property)) {
    for (const auto& [camera, host] : record->table) {
      if (host == hostValue) return camera;
    }
  }
  return {};
}

const CVpaValueConvertor::VPA_VALIDVALUE* CVpaValueConvertor::Find(const std::string& property) {
  const auto found = m_vapValidValuesConvertation.find(property);
  return found == m_vapValidValuesConvertation.end() ? nullptr : &found->second;
}

}  // namespace plenvar::brisq_capability
