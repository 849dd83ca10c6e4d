#pragma once

// The host's handles on the three kinds of event stream. The host owns them, and calls and deletes them on its own
// threads. They don't keep the camera alive.

#include <string>

#include <boost/weak_ptr.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/events/event_pipeline.h"
#include "platform/handlerimpl/simple_stream_controller.h"

namespace plenvar::brisq_event_stream_controller::inline v1_0 {

using namespace brisq_camera_base;

// A stream that a camera's event handlers feed.
class CFedStreamController : public CSimpleStreamController {
 protected:
  CFedStreamController(const SEventPipeline& pipeline, boost::weak_ptr<CBrisqCamera> camera);

  // For a destructor. Leaves the handler alone when the host has renewed the stream, and it now feeds the new one.
  void DetachOwnHandler(const SEventStreamId& id, const boost::function<void(CBrisqCamera&)>& detach) const;

  const boost::weak_ptr<CBrisqCamera> m_camera;
  const gst::weak_gptr<GstElement> m_appsrc;
};

// One dry contact.
class CEventStreamController : public CFedStreamController {
 public:
  CEventStreamController(const SEventPipeline& pipeline, const boost::weak_ptr<CBrisqCamera>& camera, int input);
  ~CEventStreamController() override;

  CAsyncOp getPingPeriod(COptional<CTimeDiff>& period, const CCallback& callback) override;

 private:
  const int m_input;
};

// One kind of metadata, from the device's first camera. It watches its bus for as long as it lives.
class CVideoAnalyticsStreamController : public CFedStreamController {
 public:
  static constexpr int kCamera = 0;
  static constexpr int kIndex = 0;

  CVideoAnalyticsStreamController(const SEventPipeline& pipeline, const boost::weak_ptr<CBrisqCamera>& camera,
                                  BrisqEventType type);
  ~CVideoAnalyticsStreamController() override;

 private:
  const BrisqEventType m_type;
  const gulong m_endOfStreamSignal;
};

// The kinds that the host adds. It must remove them itself: deleting the controller detaches nothing.
class CMultiEventStreamController : public virtual IEventStreamController, public CFedStreamController {
 public:
  CMultiEventStreamController(const SEventPipeline& pipeline, const boost::weak_ptr<CBrisqCamera>& camera);

  CError addType(const CString& type) override { return addVideoEventType(0, type); }
  CError removeType(const CString& type) override { return removeVideoEventType(0, type); }
  CError addVideoEventType(int camera, const CString& type) override;
  CError removeVideoEventType(int camera, const CString& type) override;
};

}  // namespace plenvar::brisq_event_stream_controller::v1_0
