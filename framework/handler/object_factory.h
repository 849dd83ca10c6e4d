#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "platform/handlerapi/base_handler.h"

namespace plenvar::brisq_utility::inline v1_0 {
class CBrisqModelList;
}

namespace plenvar::brisq_camera_base::inline v1_0 {
class CBrisqCamera;
}

namespace plenvar::brisq_obj_factory::inline v1_0 {

using namespace device_handler;
using brisq_camera_base::CBrisqCamera;
using brisq_utility::CBrisqModelList;

// Chooses the classes of a camera line. The framework only declares these operations: a plug-in defines them, and the
// dynamic linker binds them when the host loads it.
//
// Each returns a new object that the caller owns, never null. What a constructor throws passes through.
class CObjectFactory {
 public:
  // A CBrisqHandler, which takes the context over.
  static CBaseHandler* createHandlerObject(IHandlerContext* context);

  // The controller takes the context over.
  static CBaseController* createControllerObject(IDeviceContext* context, const std::string& address,
                                                 const std::string& dataDirectory,
                                                 const boost::shared_ptr<CBrisqModelList>& modelList);

  static CBrisqCamera* createCameraObject(const boost::shared_ptr<IDeviceContext>& context, const std::string& address,
                                          const boost::shared_ptr<CBrisqModelList>& modelList,
                                          const std::string& dataDirectory);

  static CBasePtzController* createPtzControllerObject(const boost::shared_ptr<IDeviceContext>& context, int input,
                                                       const std::string& address,
                                                       const boost::shared_ptr<CBrisqCamera>& camera,
                                                       unsigned patternCount);
};

}  // namespace plenvar::brisq_obj_factory::v1_0
