/*
 * Remembers which source elements belong to which stream and tells the live ones when their stream
 * has gone stale. Add and Replace store weak references; Invalidate and InvalidateAll turn them
 * into strong ones under the lock, release it, and only then post the messages. The camera's
 * methods at the end forward to the registry for video, audio or events.
 */
#include "framework/camera/media/stream_registry.h"

#include <chrono>
#include <vector>

#include <boost/thread/lock_guard.hpp>

#include "framework/camera/brisq_camera.h"
#include "platform/handlerapi/messages.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using LiveSources = std::vector<gst::ref_gptr<GstElement>>;

// The strong references keep the elements alive after the lock is released, even if the host drops
// its pipeline meanwhile.
void CollectLive(const std::list<gst::weak_gptr<GstElement>>& sources, LiveSources& live) {
  for (const auto& source : sources) {
    if (auto element = source.lock()) live.push_back(std::move(element));
  }
}

// Never under a registry's lock: the host's bus handler may run inside the post, and ask for the new stream at once.
void TellNoLongerValid(const LiveSources& sources) {
  // Read once, so the sources told together carry the same time.
  const std::chrono::nanoseconds now = std::chrono::system_clock::now().time_since_epoch();
  for (const auto& source : sources) {
    gst_element_post_message(source.get(), CNoLongerValidMessage(source.get<GstObject>(), now.count()).refMessage());
  }
}

}  // namespace

template <typename StreamId>
void CSourceRegistry<StreamId>::Add(const StreamId& id, GstElement* source) {
  const boost::lock_guard lock(m_mutex);
  m_sources[id].emplace_back(source);
}

template <typename StreamId>
void CSourceRegistry<StreamId>::Replace(const StreamId& id, GstElement* source) {
  const boost::lock_guard lock(m_mutex);
  // The former sources are forgotten without a message; a caller who wants them told has to call
  // Invalidate first.
  m_sources[id] = {gst::weak_gptr(source)};
}

template <typename StreamId>
bool CSourceRegistry<StreamId>::IsActive(const StreamId& id) const {
  // Declared before the lock, so it is destroyed after the unlock: if the host has let go
  // meanwhile, the element's last reference goes outside the lock.
  LiveSources live;
  const boost::lock_guard lock(m_mutex);
  if (const auto found = m_sources.find(id); found != m_sources.end()) CollectLive(found->second, live);
  return !live.empty();
}

template <typename StreamId>
void CSourceRegistry<StreamId>::DropDead(const StreamId& id) {
  const boost::lock_guard lock(m_mutex);
  const auto found = m_sources.find(id);
  if (found == m_sources.end()) return;
  found->second.remove_if([](const auto& source) { return !source.lock(); });
  // A stream without sources loses its entry, so the map doesn't grow with ids no longer in use.
  if (found->second.empty()) m_sources.erase(found);
}

template <typename StreamId>
void CSourceRegistry<StreamId>::Invalidate(const StreamId& id) {
  // Has to come before the lock below, because it takes the same mutex, which isn't recursive. A
  // source added between the two sections is told as well.
  DropDead(id);
  LiveSources live;
  {
    const boost::lock_guard lock(m_mutex);
    if (const auto found = m_sources.find(id); found != m_sources.end()) CollectLive(found->second, live);
  }
  TellNoLongerValid(live);
}

template <typename StreamId>
void CSourceRegistry<StreamId>::InvalidateAll() {
  LiveSources live;
  {
    const boost::lock_guard lock(m_mutex);
    for (const auto& [id, sources] : m_sources) {
      CollectLive(sources, live);
    }
  }
  TellNoLongerValid(live);
}

// The member templates are defined in this file, so other files can link only these three; a new
// type of id needs its own line here.
template class CSourceRegistry<SVideoStreamId>;
template class CSourceRegistry<SAudioStreamId>;
template class CSourceRegistry<int>;

void CBrisqCamera::InvalidateVideoStream(SVideoStreamId id) { m_streamRegistry->video.Invalidate(id); }

void CBrisqCamera::CleanInvalidVideoStream(SVideoStreamId id) { m_streamRegistry->video.DropDead(id); }

bool CBrisqCamera::IsActiveVideoStream(SVideoStreamId id) { return m_streamRegistry->video.IsActive(id); }

void CBrisqCamera::InvalidateAudioStream(SAudioStreamId id) { m_streamRegistry->audio.Invalidate(id); }

void CBrisqCamera::InvalidateEventStream(int input) { m_streamRegistry->events.Invalidate(input); }

}  // namespace plenvar::brisq_camera_base::v1_0
