#pragma once

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>

#include "framework/handler/object_factory.h"

namespace plenvar::test {

// This program's stand-in for a plug-in: while it lives, the framework's object factory calls its four functions. The
// handler and the controller are the framework's own unless a test replaces them; the other two a test must set.
// One at a time.
class CTestFactory : private boost::noncopyable {
 public:
  CTestFactory();
  ~CTestFactory();

  boost::function<decltype(brisq_obj_factory::CObjectFactory::createHandlerObject)> createHandler;
  boost::function<decltype(brisq_obj_factory::CObjectFactory::createControllerObject)> createController;
  boost::function<decltype(brisq_obj_factory::CObjectFactory::createCameraObject)> createCamera;
  boost::function<decltype(brisq_obj_factory::CObjectFactory::createPtzControllerObject)> createPtzController;
};

}  // namespace plenvar::test
