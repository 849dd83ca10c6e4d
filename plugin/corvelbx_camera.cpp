/*
 * Decides whether a unit has PTZ: the base class answers for domes, and a list of two model names
 * for the rest.
 */
#include "plugin/corvelbx_camera.h"

#include "vendor/ptz_common.h"

namespace plenvar::corvelbx_camera {

bool CCorvelBXCamera::IsPtzSupported() {
  return talIsIPDome() ? CTalvoCamera::IsPtzSupported() : talvo_camera::LoggedPtzSupport(IsOemPtzModel());
}

bool CCorvelBXCamera::IsOemPtzModel() {
  device_handler::CString model;
  GetUnitModelName(model);  // a failure leaves it empty
  return model == "PQM4120-K307" || model == "TRV08H2KXLAS";
}

}  // namespace plenvar::corvelbx_camera
