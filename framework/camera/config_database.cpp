// The host's configuration databases, and the identity properties that live there.

#include "framework/camera/brisq_camera.h"
#include "framework/camera/device_keys.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using Database = std::unique_ptr<IConfigDbProxy>;

CError DeviceDbError() { return {kFailed, kFromUnspecified, "Failed to create deviceDB proxy"}; }

CError InputDbError() { return {kFailed, kFromUnspecified, "failed to create input db proxy"}; }

// A missing key gives the same error as a missing database; callers take both to mean that nothing is stored.
CError Read(const Database& database, const char* key, CString& value, const CError& absent) {
  return database && database->hasKey(key) ? database->getString(key, value) : absent;
}

CError ReadOrStore(const Database& database, const char* key, CString& value, const CString& defaultValue,
                   const CError& noDatabase) {
  if (!database) return noDatabase;
  if (database->hasKey(key)) return database->getString(key, value);
  value = defaultValue;
  return database->setString(key, defaultValue);
}

CError Write(const Database& database, const char* key, const CString& value, const CError& noDatabase) {
  return database ? database->setString(key, value) : noDatabase;
}

std::string NameKey(int camera) { return "name_" + std::to_string(camera); }

}  // namespace

CError CBrisqCamera::ReadFromDeviceDb(const char* key, CString& value) {
  return Read(Database(m_deviceContext->createDeviceDbProxy()), key, value, DeviceDbError());
}

CError CBrisqCamera::ReadFromDeviceDb(const char* key, CString& value, const CString& defaultValue) {
  return ReadOrStore(Database(m_deviceContext->createDeviceDbProxy()), key, value, defaultValue, DeviceDbError());
}

CError CBrisqCamera::WriteToDeviceDb(const char* key, const CString& value) {
  return Write(Database(m_deviceContext->createDeviceDbProxy()), key, value, DeviceDbError());
}

CError CBrisqCamera::ReadFromInputDb(InputClass inputClass, int input, const char* key, CString& value,
                                     const CString& defaultValue) {
  const Database database(m_deviceContext->createInputDbProxy(inputClass, input));
  return ReadOrStore(database, key, value, defaultValue, InputDbError());
}

CError CBrisqCamera::ReadFromInputDb(InputClass inputClass, int input, const char* key, CString& value) {
  const Database database(m_deviceContext->createInputDbProxy(inputClass, input));
  return Read(database, key, value, CError(kFailed, kFromUnspecified, "failed to read from db"));
}

CError CBrisqCamera::WriteToInputDb(InputClass inputClass, int input, const char* key, const CString& value) {
  return Write(Database(m_deviceContext->createInputDbProxy(inputClass, input)), key, value, InputDbError());
}

CError CBrisqCamera::GetUnitModelName(CString& value) { return ReadFromDeviceDb(kModelKey, value); }

CError CBrisqCamera::GetUnitSerial(CString& value) { return ReadFromDeviceDb(kSerialKey, value); }

CError CBrisqCamera::GetCameraName(int camera, CString& value, CRanged& range) {
  if (ReadFromDeviceDb(NameKey(camera).c_str(), value)) value = "BrisqCamera_" + std::to_string(camera);
  range.setRange(CSteppedRange{"1", "256", CString("1")});  // the name's length
  return CError::Success();
}

CError CBrisqCamera::SetCameraName(int camera, const CString& value) {
  const Database database(m_deviceContext->createDeviceDbProxy());
  const std::string key = NameKey(camera);
  if (!database) return {kAccessFailure, kFromHandler, "create device DB proxy failed."};
  if (!database->testKey(key.c_str())) return {kAccessFailure, kFromHandler, "The camera name may not be written."};
  if (database->setString(key.c_str(), value)) return {kAccessFailure, kFromHandler, "Read database failed."};
  return CError::Success();
}

}  // namespace plenvar::brisq_camera_base::v1_0
