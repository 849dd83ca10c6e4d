/*
 * Defines how a host steers one camera input: asking what it can do, reading and setting
 * positions, moving at a speed, and handling presets, patterns and the on-screen menu. Each
 * operation returns a cancel handle and reports through its callback. The host can query the
 * supported movements first, since the axes may differ in them.
 */
#pragma once

#include "platform/handlerapi/async.h"
#include "platform/handlerapi/values.h"

namespace plenvar::device_handler::inline v1_0 {

// Plain numbers, not bits: a call names one axis.
enum PtzAxis : int { PtzAxis_Pan = 0, PtzAxis_Tilt = 1, PtzAxis_Zoom = 2 };

// One way of moving, or several as a set of bits.
enum PtzMovement : int {
  // The empty set. The others are powers of two, so absolute and continuous together are 1 + 8 =
  // 9. Combining them with | yields an int, which needs a cast back to PtzMovement.
  PtzMovement_None = 0,
  PtzMovement_Absolute = 1,
  PtzMovement_AbsoluteCoded = 2,
  PtzMovement_Relative = 4,
  PtzMovement_Continuous = 8,
  PtzMovement_Flip = 16,
};

enum PtzFeature : int { PtzFeature_Presets = 0, PtzFeature_Patterns = 1 };

// Steers one camera input. The host owns it, and keeps every out-parameter alive until the callback has run.
class CBasePtzController {
 public:
  virtual ~CBasePtzController() = default;

  // Asks about a single way of moving, while queryAxisMovement returns the whole set for the axis.
  virtual CAsyncOp queryMovement(PtzAxis axis, PtzMovement movement, bool& supported, const CCallback& callback) = 0;
  virtual CAsyncOp queryAxisMovement(PtzAxis axis, PtzMovement& movements, const CCallback& callback) = 0;
  virtual CAsyncOp queryFeature(PtzFeature feature, bool& supported, const CCallback& callback) = 0;

  virtual CAsyncOp getPosition(int& pan, int& tilt, int& zoom, const CCallback& callback) = 0;
  // The position is a text that moveToCodedPosition takes back, separate from the three numbers of
  // getPosition.
  virtual CAsyncOp getCodedPosition(CString& position, const CCallback& callback) = 0;
  virtual CAsyncOp getAxisPosition(PtzAxis axis, int& position, const CCallback& callback) = 0;

  virtual CAsyncOp moveTo(int pan, int tilt, int zoom, const CCallback& callback) = 0;
  virtual CAsyncOp moveToCodedPosition(const CString& position, const CCallback& callback) = 0;
  virtual CAsyncOp moveAxisTo(PtzAxis axis, int position, const CCallback& callback) = 0;
  virtual CAsyncOp moveToFlipped(const CCallback& callback) = 0;
  // Pan and tilt have speeds of their own here, but zoom has none.
  virtual CAsyncOp moveBy(int pan, int tilt, int zoom, int panSpeed, int tiltSpeed, int focus, int iris,
                          const CCallback& callback) = 0;
  // Speeds run from -100 to 100; 0 stops.
  virtual CAsyncOp moveAt(int pan, int tilt, int zoom, const CCallback& callback) = 0;
  // Focus and iris have no PtzAxis value, hence their own calls.
  virtual CAsyncOp moveFocusAt(int speed, const CCallback& callback) = 0;
  virtual CAsyncOp moveIrisAt(int speed, const CCallback& callback) = 0;

  // The number comes back through "preset", whereas setPreset takes one that the caller chooses.
  virtual CAsyncOp addPreset(int& preset, const CCallback& callback) = 0;
  virtual CAsyncOp setPreset(int preset, const CCallback& callback) = 0;
  virtual CAsyncOp selectPreset(int preset, const CCallback& callback) = 0;
  virtual CAsyncOp clearPreset(int preset, const CCallback& callback) = 0;

  virtual CAsyncOp selectPattern(int pattern, const CCallback& callback) = 0;
  virtual CAsyncOp beginPatternRecord(int pattern, const CCallback& callback) = 0;
  // Neither ending nor cancelling names a pattern, so the implementation must remember which one
  // beginPatternRecord started.
  virtual CAsyncOp endPatternRecord(const CCallback& callback) = 0;
  virtual CAsyncOp cancelPatternRecord(const CCallback& callback) = 0;
  virtual CAsyncOp clearPattern(int pattern, const CCallback& callback) = 0;

  // The menu calls carry no position, so what a step does depends on where the menu stands.
  virtual CAsyncOp EnterMenu(const CCallback& callback) = 0;
  virtual CAsyncOp ExitMenu(const CCallback& callback) = 0;
  virtual CAsyncOp MenuSelect(const CCallback& callback) = 0;
  virtual CAsyncOp MenuUp(const CCallback& callback) = 0;
  virtual CAsyncOp MenuDown(const CCallback& callback) = 0;
  virtual CAsyncOp MenuLeft(const CCallback& callback) = 0;
  virtual CAsyncOp MenuRight(const CCallback& callback) = 0;

  virtual CAsyncOp LensRefocus(const CCallback& callback) = 0;
};

}  // namespace plenvar::device_handler::v1_0
