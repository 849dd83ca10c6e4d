#pragma once

// What the host provides to a handler and to each device. The handler takes the contexts over, calls them from any
// thread, and deletes them when its last user lets go, which may be on a thread of its own.

#include <cstddef>
#include <string>

#include "platform/handlerapi/async.h"
#include "platform/handlerapi/authentication.h"
#include "platform/handlerapi/error.h"
#include "platform/handlerapi/values.h"

namespace plenvar::device_handler::inline v1_0 {

enum InputClass : int { InputClass_Video = 0, InputClass_Audio = 1, InputClass_Event = 2 };

enum LogLevel : int { kLogDebug = 0, kLogInfo = 1, kLogWarning = 2, kLogError = 3 };

// One configuration database: a device's, or one of its inputs'.
class IConfigDbProxy {
 public:
  virtual ~IConfigDbProxy() = default;

  virtual bool hasKey(const char* key) = 0;
  // Whether the key may be written.
  virtual bool testKey(const char* key) = 0;

  virtual CError getString(const char* key, CString& value) = 0;
  virtual CError setString(const char* key, const CString& value) = 0;

  // `count` items of `itemSize` bytes, in a buffer of `size` bytes. Reading a missing key succeeds and leaves the
  // buffer as it was.
  virtual CError getRawValue(const char* key, std::size_t itemSize, std::size_t count, void* data,
                             std::size_t size) = 0;
  virtual CError setRawValue(const char* key, std::size_t itemSize, std::size_t count, const void* data,
                             std::size_t size) = 0;

  template <typename T>
  CError getScalar(const char* key, T& value) {
    return getRawValue(key, sizeof value, 1, &value, sizeof value);
  }

  template <typename T>
  CError setScalar(const char* key, T value) {
    return setRawValue(key, sizeof value, 1, &value, sizeof value);
  }
};

class IHandlerContext {
 public:
  virtual ~IHandlerContext() = default;

  virtual CString getDataDirectory() const = 0;
  // Runs `work` later, on a thread of the host's.
  virtual void scheduleWork(const CFunction& work) = 0;
};

class IDeviceContext {
 public:
  virtual ~IDeviceContext() = default;

  virtual CAuthentication getAuthentication() const = 0;
  virtual CFamilyId getFamilyId() const = 0;

  // A new proxy that the caller deletes, or null.
  virtual IConfigDbProxy* createDeviceDbProxy() = 0;
  virtual IConfigDbProxy* createInputDbProxy(InputClass inputClass, int input) = 0;

  // Writes a line to the device's log, which the recorder's users read.
  [[gnu::format(printf, 3, 4)]] void log(LogLevel level, const char* format, ...);

 private:
  virtual void writeLog(LogLevel level, const std::string& line) = 0;
};

}  // namespace plenvar::device_handler::v1_0
