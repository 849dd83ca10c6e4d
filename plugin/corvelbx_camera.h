#pragma once

#include "vendor/talvo_camera.h"

namespace plenvar::corvelbx_camera {

// The vendor's camera as this OEM line sells it: two of its models have PTZ without calling themselves domes.
class CCorvelBXCamera : public talvo_camera::CTalvoCamera {
 public:
  using CTalvoCamera::CTalvoCamera;

  bool IsPtzSupported() override;

 private:
  bool IsOemPtzModel();
};

}  // namespace plenvar::corvelbx_camera
