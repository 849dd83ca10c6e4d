#include "framework/handler/entry.h"

#include <iostream>

#include "framework/handler/object_factory.h"

using namespace plenvar::device_handler;

const char* const Library_Version = "3.0.0";

const char* getLibVersion() { return Library_Version; }

CBaseHandler* CreateDeviceHandler(IHandlerContext* context, int majorVersion, int minorVersion) {
  std::cerr << "CreateDeviceHandler:: started ...\n" << std::flush;
  if (majorVersion != kInterfaceMajorVersion || minorVersion != kInterfaceMinorVersion) return nullptr;
  return plenvar::brisq_obj_factory::CObjectFactory::createHandlerObject(context);
}
