#pragma once

#include <string>
#include <vector>

#include "platform/handlerapi/contexts.h"

namespace plenvar::brisq_utility::inline v1_0 {

using namespace device_handler;

// Which PTZ presets and patterns of a camera input are in use, and their names. The camera doesn't know: the record is
// kept in the input's configuration database. There is no lock, so one thread at a time may change an input's slots.
//
// Mind the order of the integers: it differs between the operations, and callers outside rely on it.
class CBrisqCommon {
 public:
  // Any other `kind` is a pattern too.
  enum Kind : int { kPreset = 0, kPattern = 1 };

  // A slot's flag. A recorded pattern stays at kAdded; a preset is kSet once the camera holds its position.
  enum SlotState : char { kFree = 0, kAdded = 1, kSet = 2 };

  // The key of a slot's one-byte flag.
  static std::string FlagKey(int kind, int index);
  // What an operation gives when the host has no database for the input.
  static CError NoProxyError(ErrorOrigin origin);

  // Reserves the lowest free preset.
  static CError DBAddPreset(IDeviceContext* context, int camera, int count, int& index);
  static CError DBSetPreset(IDeviceContext* context, int camera, int count, int index);
  // Succeeds only for a preset that is set.
  static CError DBValidatePTZPreset(IDeviceContext* context, int index, int camera);
  static CError DBAddPattern(IDeviceContext* context, int camera, int count, int index);
  static CError DBClearPTZPreDefine(IDeviceContext* context, int kind, int index, int camera);

  static bool isDBPTZPreDefineValid(IDeviceContext* context, int kind, int camera, int index);
  // Appends the slots below `count` that are in use.
  static CError DBGetPTZPreDefineList(IDeviceContext* context, int kind, int camera, int count, std::vector<int>& used);
  static CError DBGetPTZPreDefineName(IDeviceContext* context, int kind, int index, int camera, std::string& name);
  static CError DBSetPTZPreDefineName(IDeviceContext* context, int kind, int index, int camera,
                                      const std::string& name);

  // Milliseconds since the first call.
  static long GetTickCount();
};

}  // namespace plenvar::brisq_utility::v1_0
