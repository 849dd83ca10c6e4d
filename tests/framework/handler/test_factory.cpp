#include "tests/framework/handler/test_factory.h"

#include "framework/handler/brisq_controller.h"
#include "framework/handler/brisq_handler.h"

namespace plenvar {
namespace {

test::CTestFactory* g_factory = nullptr;

}  // namespace

test::CTestFactory::CTestFactory()
    : createHandler([](auto* context) { return new brisq_handler::CBrisqHandler(context); }),
      createController([](const auto&... arguments) { return new brisq_controller::CBrisqController(arguments...); }) {
  g_factory = this;
}

test::CTestFactory::~CTestFactory() { g_factory = nullptr; }

namespace brisq_obj_factory::inline v1_0 {

CBaseHandler* CObjectFactory::createHandlerObject(IHandlerContext* context) {
  return g_factory->createHandler(context);
}

CBaseController* CObjectFactory::createControllerObject(IDeviceContext* context, const std::string& address,
                                                        const std::string& dataDirectory,
                                                        const boost::shared_ptr<CBrisqModelList>& modelList) {
  return g_factory->createController(context, address, dataDirectory, modelList);
}

CBrisqCamera* CObjectFactory::createCameraObject(const boost::shared_ptr<IDeviceContext>& context,
                                                 const std::string& address,
                                                 const boost::shared_ptr<CBrisqModelList>& modelList,
                                                 const std::string& dataDirectory) {
  return g_factory->createCamera(context, address, modelList, dataDirectory);
}

CBasePtzController* CObjectFactory::createPtzControllerObject(const boost::shared_ptr<IDeviceContext>& context,
                                                              int input, const std::string& address,
                                                              const boost::shared_ptr<CBrisqCamera>& camera,
                                                              unsigned patternCount) {
  return g_factory->createPtzController(context, input, address, camera, patternCount);
}

}  // namespace brisq_obj_factory::v1_0
}  // namespace plenvar
