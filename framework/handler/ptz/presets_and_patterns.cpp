// The camera stores the positions and tours; the slot store says which of their numbers are in use.

#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "framework/camera/slot_store.h"
#include "framework/handler/ptz/ptz_controller.h"
#include "framework/services/text.h"

namespace plenvar::brisq_ptz_controller::inline v1_0 {
namespace {

using brisq_utility::CBrisqCommon;
using std::chrono::milliseconds;

constexpr std::uint64_t kShortestRecordingMs = 3000;

struct SSlots {
  const char* word;
  CError (CBrisqCamera::*getCount)(int camera, CString& count);
};

constexpr SSlots kPresets{"preset", &CBrisqCamera::GetPtzPresetCount};
constexpr SSlots kPatterns{"pattern", &CBrisqCamera::GetPtzPatternCount};

// Runs `steps(count)` once the camera has told how many slots it has now.
template <typename Steps>
CError WithCount(CBrisqCamera& camera, int channel, const SSlots& slots, Steps steps) {
  CString count;
  if (CError error = (camera.*slots.getCount)(channel, count)) return error;
  return steps(brisq_utility::LeadingInt(count.str()));
}

// The same, if `slot` is one of them.
template <typename Steps>
CError WithSlot(CBrisqCamera& camera, int channel, const SSlots& slots, int slot, Steps steps) {
  return WithCount(camera, channel, slots, [&](int count) -> CError {
    if (slot >= 0 && slot < count) return steps(count);
    return {kOutOfRange, kFromHandler,
            std::string(slots.word) + " position " + std::to_string(slot) + " is out of range [0 ~ " +
                std::to_string(count) + "]"};
  });
}

}  // namespace

std::uint64_t gettime() {
  return std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

SRecordingClock SRecordingClock::System() {
  return {gettime, [](milliseconds duration) { std::this_thread::sleep_for(duration); }};
}

// Presets

CAsyncOp CPtzController::addPreset(int& preset, const CCallback& callback) {
  return Queue(callback, &CPtzController::addPresetSync, std::ref(preset));
}

void CPtzController::addPresetSync(int& preset, const CCallback& callback, const CAuthentication& /*login*/) {
  const auto steps = [&](int count) {
    if (CError error = CBrisqCommon::DBAddPreset(m_context.get(), m_channel, count, preset)) return error;
    if (CError error = m_camera->AddPtzPresetPos(m_channel, preset)) {
      CBrisqCommon::DBClearPTZPreDefine(m_context.get(), CBrisqCommon::kPreset, preset, m_channel);
      return error;
    }
    return CBrisqCommon::DBSetPreset(m_context.get(), m_channel, count, preset);
  };
  Call(callback, WithCount(*m_camera, m_channel, kPresets, steps));
}

CAsyncOp CPtzController::setPreset(int preset, const CCallback& callback) {
  return Queue(callback, &CPtzController::setPresetSync, preset);
}

void CPtzController::setPresetSync(int preset, const CCallback& callback, const CAuthentication& /*login*/) {
  const auto steps = [&](int count) {
    if (CError error = CBrisqCommon::DBSetPreset(m_context.get(), m_channel, count, preset)) return error;
    return m_camera->SetPtzPresetPos(m_channel, preset);
  };
  Call(callback, WithSlot(*m_camera, m_channel, kPresets, preset, steps));
}

CAsyncOp CPtzController::selectPreset(int preset, const CCallback& callback) {
  return Queue(callback, &CPtzController::selectPresetSync, preset);
}

void CPtzController::selectPresetSync(int preset, const CCallback& callback, const CAuthentication& /*login*/) {
  const auto steps = [&](int) {
    if (CError error = CBrisqCommon::DBValidatePTZPreset(m_context.get(), preset, m_channel)) return error;
    return m_camera->CallPtzPresetPos(m_channel, preset);
  };
  Call(callback, WithSlot(*m_camera, m_channel, kPresets, preset, steps));
}

CAsyncOp CPtzController::clearPreset(int preset, const CCallback& callback) {
  return Queue(callback, &CPtzController::clearPresetSync, preset);
}

void CPtzController::clearPresetSync(int preset, const CCallback& callback, const CAuthentication& /*login*/) {
  const auto steps = [&](int) {
    if (CError error = CBrisqCommon::DBClearPTZPreDefine(m_context.get(), CBrisqCommon::kPreset, preset, m_channel)) {
      return error;
    }
    return m_camera->ClearPtzPresetPos(m_channel, preset);
  };
  Call(callback, WithSlot(*m_camera, m_channel, kPresets, preset, steps));
}

// Patterns

CAsyncOp CPtzController::selectPattern(int pattern, const CCallback& callback) {
  return Queue(callback, &CPtzController::selectPatternSync, pattern);
}

void CPtzController::selectPatternSync(int pattern, const CCallback& callback, const CAuthentication& /*login*/) {
  const auto steps = [&](int) {
    if (CError error = CheckPatternRecorded(pattern)) return error;
    return m_camera->SelectPtzPattern(m_channel, pattern);
  };
  Call(callback, WithSlot(*m_camera, m_channel, kPatterns, pattern, steps));
}

CError CPtzController::CheckPatternRecorded(int pattern) {
  const std::unique_ptr<IConfigDbProxy> database(m_context->createInputDbProxy(InputClass_Video, m_channel));
  if (!database) return CBrisqCommon::NoProxyError(kFromHandler);
  const std::string key = CBrisqCommon::FlagKey(CBrisqCommon::kPattern, pattern);
  char flag = CBrisqCommon::kFree;
  if (CError error = database->getScalar(key.c_str(), flag)) return error;
  if (flag != CBrisqCommon::kAdded) return {kAccessFailure, kFromHandler, "Pattern in not set properly"};
  return CError::Success();
}

CAsyncOp CPtzController::beginPatternRecord(int pattern, const CCallback& callback) {
  return Queue(callback, &CPtzController::beginPatternRecordSync, pattern);
}

void CPtzController::beginPatternRecordSync(int pattern, const CCallback& callback, const CAuthentication& /*login*/) {
  const auto steps = [&](int count) {
    if (CError error = m_camera->StartPtzPatternRecord(m_channel, pattern)) return error;
    m_recordingPattern = pattern;
    m_recordingStart = m_clock.now();
    return CBrisqCommon::DBAddPattern(m_context.get(), m_channel, count, pattern);
  };
  Call(callback, WithSlot(*m_camera, m_channel, kPatterns, pattern, steps));
}

CAsyncOp CPtzController::endPatternRecord(const CCallback& callback) {
  return Queue(callback, &CPtzController::endPatternRecordSync);
}

void CPtzController::endPatternRecordSync(const CCallback& callback, const CAuthentication& /*login*/) {
  Call(callback, FinishRecording(&CBrisqCamera::StopPtzPatternRecord));
}

CAsyncOp CPtzController::cancelPatternRecord(const CCallback& callback) {
  return Queue(callback, &CPtzController::cancelPatternRecordSync);
}

void CPtzController::cancelPatternRecordSync(const CCallback& callback, const CAuthentication& /*login*/) {
  Call(callback, FinishRecording(&CBrisqCamera::CancelPtzPatternRecord));
}

CError CPtzController::FinishRecording(CError (CBrisqCamera::*finish)(int camera, int pattern)) {
  return WithCount(*m_camera, m_channel, kPatterns, [&](int) -> CError {
    if (m_recordingPattern == kNotRecording) return {kAccessFailure, kFromHandler, "Invalid state of access"};
    // Unsigned, so that a clock that was set back reads as a long recording and not as a long wait.
    const std::uint64_t elapsed = m_clock.now() - m_recordingStart;
    if (elapsed < kShortestRecordingMs) m_clock.sleep(milliseconds(kShortestRecordingMs - elapsed));
    return (*m_camera.*finish)(m_channel, std::exchange(m_recordingPattern, kNotRecording));
  });
}

CAsyncOp CPtzController::clearPattern(int pattern, const CCallback& callback) {
  return Queue(callback, &CPtzController::clearPatternSync, pattern);
}

void CPtzController::clearPatternSync(int pattern, const CCallback& callback, const CAuthentication& /*login*/) {
  const auto steps = [&](int) {
    if (CError error = m_camera->ClearPtzPatternRecord(m_channel, pattern)) return error;
    return CBrisqCommon::DBClearPTZPreDefine(m_context.get(), CBrisqCommon::kPattern, pattern, m_channel);
  };
  Call(callback, WithSlot(*m_camera, m_channel, kPatterns, pattern, steps));
}

}  // namespace plenvar::brisq_ptz_controller::v1_0
