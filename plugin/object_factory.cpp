// The classes of this camera line. The framework declares these operations and leaves them to us.

#include "framework/handler/object_factory.h"

#include "framework/handler/brisq_controller.h"
#include "framework/handler/ptz/ptz_controller.h"
#include "plugin/corvelbx_camera.h"
#include "vendor/talvo_handler.h"

namespace plenvar::brisq_obj_factory::inline v1_0 {

// Nothing here keeps the new object, so it belongs to the caller. The same goes for the other
// three operations.
CBaseHandler* CObjectFactory::createHandlerObject(IHandlerContext* context) {
  return new talvo_handler::CTalvoHandler(context);
}

// The context comes as a bare pointer, unlike the shared one for the camera and the PTZ
// controller, so this call does nothing to prolong its life.
CBaseController* CObjectFactory::createControllerObject(IDeviceContext* context, const std::string& address,
                                                        const std::string& dataDirectory,
                                                        const boost::shared_ptr<CBrisqModelList>& modelList) {
  return new brisq_controller::CBrisqController(context, address, dataDirectory, modelList);
}

// The caller sees only the base class; the PTZ rule of this line takes effect because
// IsPtzSupported is virtual. The model list comes before the data directory here, the other way
// round from the controller's arguments.
CBrisqCamera* CObjectFactory::createCameraObject(const boost::shared_ptr<IDeviceContext>& context,
                                                 const std::string& address,
                                                 const boost::shared_ptr<CBrisqModelList>& modelList,
                                                 const std::string& dataDirectory) {
  return new corvelbx_camera::CCorvelBXCamera(context, address, modelList, dataDirectory);
}

// Both integers are passed on in place: the input second, the pattern count last.
CBasePtzController* CObjectFactory::createPtzControllerObject(const boost::shared_ptr<IDeviceContext>& context,
                                                              int input, const std::string& address,
                                                              const boost::shared_ptr<CBrisqCamera>& camera,
                                                              unsigned patternCount) {
  return new brisq_ptz_controller::CPtzController(context, input, address, camera, patternCount);
}

}  // namespace plenvar::brisq_obj_factory::v1_0
