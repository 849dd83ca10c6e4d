#pragma once

#include <list>
#include <map>

#include <boost/thread/mutex.hpp>

#include "framework/services/gst_holders.h"
#include "platform/handlerimpl/stream_ids.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

// The source elements of the pipelines that a camera has handed out, by stream, so that they can be told when they
// have gone stale. It holds them weakly: the host destroys pipelines without a word. Safe on any thread.
template <typename StreamId>
class CSourceRegistry {
 public:
  void Add(const StreamId& id, GstElement* source);
  // Makes `source` the stream's only one.
  void Replace(const StreamId& id, GstElement* source);

  bool IsActive(const StreamId& id) const;
  void DropDead(const StreamId& id);

  // Posts the no-longer-valid message on every live source of the stream, and drops the dead ones.
  void Invalidate(const StreamId& id);
  void InvalidateAll();

 private:
  mutable boost::mutex m_mutex;
  std::map<StreamId, std::list<gst::weak_gptr<GstElement>>> m_sources;
};

class CStreamRegistry {
 public:
  CSourceRegistry<handler_impl::SVideoStreamId> video;
  CSourceRegistry<handler_impl::SAudioStreamId> audio;
  CSourceRegistry<int> events;  // by dry-contact input
};

}  // namespace plenvar::brisq_camera_base::v1_0
