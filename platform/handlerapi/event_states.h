#pragma once

// The states that a camera's alarms can be in. 0 always means that nothing is known yet.

namespace plenvar::device_handler::inline v1_0 {

// A dry contact's level as the camera reports it. Where it names the level that counts as active, DCState_Any leaves
// the choice to the handler, which takes high.
enum DCState : int { DCState_Unknown = 0, DCState_Low = 1, DCState_High = 2, DCState_Any = 3 };

// A dry contact's state as the host is told it.
enum DryContactState : int { DryContactState_Inactive = 0, DryContactState_Active = 1 };

enum MotionDetectState : int { MotionDetectState_Unknown = 0, MotionDetectState_Low = 1, MotionDetectState_High = 3 };
enum FaceDetectState : int { FaceDetectState_Unknown = 0, FaceDetectState_Low = 1, FaceDetectState_High = 3 };
enum BlurDetectState : int { BlurDetectState_Unknown = 0, BlurDetectState_Low = 1, BlurDetectState_High = 3 };

// A part of the picture, in fractions of its width and height.
struct Box {
  float left;
  float top;
  float right;
  float bottom;

  friend bool operator==(const Box&, const Box&) = default;
};

}  // namespace plenvar::device_handler::v1_0
