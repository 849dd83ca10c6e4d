#pragma once

#include "platform/handlerapi/async.h"
#include "platform/handlerapi/gst_types.h"
#include "platform/handlerapi/values.h"

namespace plenvar::device_handler::inline v1_0 {

enum StreamState : int { StreamState_Stopped, StreamState_Playing };

enum TimestampSource : int { TimestampSource_None = 0, TimestampSource_Rtsp = 1, TimestampSource_Http = 2 };

// A live stream. The host owns it: it adds its own sink to the pipeline, links the pad to it, starts the stream, and
// deletes the controller to end it.
class IStreamController {
 public:
  virtual ~IStreamController() = default;

  // Borrowed: valid as long as the controller.
  virtual GstPipeline* getPipeline() const = 0;
  virtual GstBus* getBus() const = 0;
  virtual GstPad* getPad() const = 0;

  virtual CError requestState(StreamState state) = 0;

  virtual CAsyncOp getPingPeriod(COptional<CTimeDiff>& period, const CCallback& callback) = 0;
  virtual CAsyncOp setPingPeriod(const COptional<CTimeDiff>& period, const CCallback& callback) = 0;

  virtual TimestampSource getTimestampSource() const = 0;
  virtual void setTimestampSource(TimestampSource source) = 0;
};

// A stream that carries the kinds of event that the host subscribes to.
class IEventStreamController : public virtual IStreamController {
 public:
  virtual CError addType(const CString& type) = 0;
  virtual CError removeType(const CString& type) = 0;
  virtual CError addVideoEventType(int camera, const CString& type) = 0;
  virtual CError removeVideoEventType(int camera, const CString& type) = 0;
};

}  // namespace plenvar::device_handler::v1_0
