#include "plugin/corvelbx_camera.h"

#include "framework/services/log.h"

namespace plenvar::corvelbx_camera {

bool CCorvelBXCamera::IsPtzSupported() {
  const bool supported = talIsIPDome() ? !m_ptzCtrlChannelIds.Empty() : IsOemPtzModel();
  brisq_utility::LogDebug("%s, result{%d}", __func__, supported);
  return supported;
}

bool CCorvelBXCamera::IsOemPtzModel() {
  device_handler::CString model;
  GetUnitModelName(model);  // a failure leaves it empty
  return model == "PQM4120-K307" || model == "TRV08H2KXLAS";
}

}  // namespace plenvar::corvelbx_camera
