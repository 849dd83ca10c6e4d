#include "framework/camera/slot_store.h"

#include <chrono>
#include <memory>

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

std::string NounOf(int kind) { return kind == CBrisqCommon::kPreset ? "preset" : "pattern"; }

CError StateError(const std::string& text) { return {kAccessFailure, kFromHandler, text}; }

CError NoSlotError() { return {kNoFreeSlot, kFromHandler, "No available slots"}; }

// The slots of one kind in one input's database, for the length of one operation.
class CSlots {
 public:
  CSlots(IDeviceContext* context, int kind, int camera)
      : m_database(context->createInputDbProxy(InputClass_Video, camera)), m_kind(kind) {}

  explicit operator bool() const { return m_database != nullptr; }

  bool HasFlag(int index) const { return m_database->hasKey(FlagKey(index).c_str()); }

  CError ReadFlag(int index, char& flag) const {
    flag = CBrisqCommon::kFree;
    return m_database->getScalar(FlagKey(index).c_str(), flag);
  }

  CError WriteFlag(int index, CBrisqCommon::SlotState flag) {
    return m_database->setScalar<char>(FlagKey(index).c_str(), flag);
  }

  // A slot without a flag has never been used.
  CError ReadInUse(int index, bool& inUse) const {
    char flag = CBrisqCommon::kFree;
    CError result = HasFlag(index) ? ReadFlag(index, flag) : CError::Success();
    inUse = !result && flag != CBrisqCommon::kFree;
    return result;
  }

  CError RequireInUse(int index) const {
    bool inUse = false;
    if (CError error = ReadInUse(index, inUse)) return error;
    return inUse ? CError::Success() : StateError("No such " + NounOf(m_kind));
  }

  CError ReadName(int index, std::string& name) const {
    if (!m_database->hasKey(NameKey(index).c_str())) return StateError("Unable to read " + NounOf(m_kind) + " name");
    CString stored;
    if (CError error = m_database->getString(NameKey(index).c_str(), stored)) return error;
    name = stored.str();
    return CError::Success();
  }

  CError WriteName(int index, const std::string& name) { return m_database->setString(NameKey(index).c_str(), name); }

  CError Add(int index) {
    if (CError error = WriteFlag(index, CBrisqCommon::kAdded)) return error;
    return WriteName(index, "");
  }

 private:
  std::string FlagKey(int index) const { return CBrisqCommon::FlagKey(m_kind, index); }
  std::string NameKey(int index) const { return NounOf(m_kind) + "_name_" + std::to_string(index); }

  const std::unique_ptr<IConfigDbProxy> m_database;
  const int m_kind;
};

}  // namespace

std::string CBrisqCommon::FlagKey(int kind, int index) { return NounOf(kind) + "_valid_" + std::to_string(index); }

CError CBrisqCommon::NoProxyError(ErrorOrigin origin) {
  return {kAccessFailure, origin, "cannot access configuration DB proxy."};
}

CError CBrisqCommon::DBAddPreset(IDeviceContext* context, int camera, int count, int& index) {
  CSlots presets(context, kPreset, camera);
  if (!presets) return NoProxyError(kFromUnspecified);
  for (int slot = 0; slot < count; ++slot) {
    bool inUse = false;
    if (CError error = presets.ReadInUse(slot, inUse)) return error;
    if (inUse) continue;
    if (CError error = presets.Add(slot)) return error;
    index = slot;
    return CError::Success();
  }
  return NoSlotError();
}

CError CBrisqCommon::DBSetPreset(IDeviceContext* context, int camera, int count, int index) {
  CSlots presets(context, kPreset, camera);
  if (!presets) return NoProxyError(kFromUnspecified);
  if (index >= count) return NoSlotError();
  char flag = kFree;
  if (CError error = presets.ReadFlag(index, flag)) return error;
  return flag == kFree ? StateError("Preset is not added") : presets.WriteFlag(index, kSet);
}

CError CBrisqCommon::DBValidatePTZPreset(IDeviceContext* context, int index, int camera) {
  const CSlots presets(context, kPreset, camera);
  if (!presets) return NoProxyError(kFromHandler);
  char flag = kFree;
  if (CError error = presets.ReadFlag(index, flag)) return error;
  return flag == kSet ? CError::Success() : StateError("Preset is not set properly");
}

CError CBrisqCommon::DBAddPattern(IDeviceContext* context, int camera, int count, int index) {
  CSlots patterns(context, kPattern, camera);
  if (!patterns) return NoProxyError(kFromUnspecified);
  return index >= count ? NoSlotError() : patterns.Add(index);
}

CError CBrisqCommon::DBClearPTZPreDefine(IDeviceContext* context, int kind, int index, int camera) {
  CSlots slots(context, kind, camera);
  if (!slots) return NoProxyError(kFromUnspecified);
  if (!slots.HasFlag(index)) return StateError("Index not present for deletion");
  char flag = kFree;
  if (CError error = slots.ReadFlag(index, flag)) return error;
  return flag == kFree ? StateError("Index has already been deleted") : slots.WriteFlag(index, kFree);
}

bool CBrisqCommon::isDBPTZPreDefineValid(IDeviceContext* context, int kind, int camera, int index) {
  const CSlots slots(context, kind, camera);
  return slots && !slots.RequireInUse(index);
}

CError CBrisqCommon::DBGetPTZPreDefineList(IDeviceContext* context, int kind, int camera, int count,
                                           std::vector<int>& used) {
  const CSlots slots(context, kind, camera);
  if (!slots) return NoProxyError(kFromUnspecified);
  for (int slot = 0; slot < count; ++slot) {
    bool inUse = false;
    if (CError error = slots.ReadInUse(slot, inUse)) return error;
    if (inUse) used.push_back(slot);
  }
  return CError::Success();
}

CError CBrisqCommon::DBGetPTZPreDefineName(IDeviceContext* context, int kind, int index, int camera,
                                           std::string& name) {
  const CSlots slots(context, kind, camera);
  if (!slots) return NoProxyError(kFromUnspecified);
  if (CError error = slots.RequireInUse(index)) return error;
  return slots.ReadName(index, name);
}

CError CBrisqCommon::DBSetPTZPreDefineName(IDeviceContext* context, int kind, int index, int camera,
                                           const std::string& name) {
  CSlots slots(context, kind, camera);
  if (!slots) return NoProxyError(kFromUnspecified);
  if (CError error = slots.RequireInUse(index)) return error;
  return slots.WriteName(index, name);
}

long CBrisqCommon::GetTickCount() {
  static const auto firstCall = std::chrono::steady_clock::now();
  return (std::chrono::steady_clock::now() - firstCall) / std::chrono::milliseconds(1);
}

}  // namespace plenvar::brisq_utility::v1_0
