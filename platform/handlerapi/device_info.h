#pragma once

// What a handler tells the host about makers, models and single devices.

#include "platform/handlerapi/values.h"

namespace plenvar::device_handler::inline v1_0 {

enum DeviceClass : int { DeviceClass_Camera = 0, DeviceClass_Encoder = 1 };

struct COemInfo {
  CString shortName;
  CString fullName;
};

struct CModelInfo {
  COemInfo oem;
  CString modelName;
  DeviceClass deviceClass;
};

struct CDeviceId {
  CFamilyId family;
  CSerialId serial;
};

struct CDiscovered {
  CString address;
  CDeviceId id;
};

// A field stays unset when the device doesn't say.
struct SDiscoveryInfo {
  COptional<CString> macAddress;
  COptional<CString> oemShortName;
  COptional<CString> model;
  COptional<CString> firmware;
  COptional<CString> deviceName;
  COptional<int> cameraCount;
  COptional<int> audioInputCount;
};

}  // namespace plenvar::device_handler::v1_0
