#pragma once

// What the host looks up in the library.

#include "platform/handlerapi/base_handler.h"

// The plug-in's handler, which takes the context over. For another interface version than ours the result is null, and
// the context stays with the host.
extern "C" plenvar::device_handler::CreateDeviceHandlerFunction CreateDeviceHandler;

extern const char* const Library_Version;

const char* getLibVersion();
