#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "framework/services/events/connection_option.h"
#include "framework/services/events/event_handler.h"

namespace plenvar::gst {
template <typename T>
class weak_gptr;
}  // namespace plenvar::gst

namespace plenvar::handler_impl {
class CAsioCurl;
class CAsioService;
}  // namespace plenvar::handler_impl

namespace plenvar::brisq_camera_base::inline v1_0 {
class CBrisqCamera;
}  // namespace plenvar::brisq_camera_base::v1_0

namespace plenvar::brisq_utility::inline v1_0 {

class CBrisqEventConnection;
struct SBrisqEventDcProperties;

// The owner of every event channel of the process, one for each URL, and of the loop that they all run on. Any thread
// may attach and detach handlers: that only queues the work, which the loop does in the same order.
class CBrisqEventService : public boost::enable_shared_from_this<CBrisqEventService>, private boost::noncopyable {
 public:
  using Camera = boost::shared_ptr<brisq_camera_base::CBrisqCamera>;
  using Handler = boost::shared_ptr<CBrisqEventHandler>;
  using Owner = CBrisqEventHandler::Owner;

  // The process's service, made on first use. It is never destroyed, but its loop stops when the process exits.
  static boost::shared_ptr<CBrisqEventService> GetService();
  static boost::shared_ptr<CBrisqEventService> Create();

  explicit CBrisqEventService(int threads);
  virtual ~CBrisqEventService();

  // A URL's first handler opens its channel, and its options hold until the last one has gone.
  virtual void AddEventHandler(const SBrisqEventConnectionOption& option, const Handler& handler);
  virtual void DelEventHandler(const std::string& url, const Handler& handler);
  virtual void DelEventHandler(const std::string& url, int camera, BrisqEventType type, int index,
                               Owner owner = nullptr);

  // The two that add make a handler which feeds `appsrc` from the camera's parser; the camera is its owner, and lives
  // as long as it does. They are defined with the camera, in framework/camera/events/.
  virtual void AddEventDc(const Camera& owner, const gst::weak_gptr<GstElement>& appsrc,
                          const SBrisqEventConnectionOption& option, const SBrisqEventDcProperties& properties,
                          int index);
  virtual void DelEventDc(const std::string& url, int index, Owner owner = nullptr);
  virtual void AddEventOrMetadata(const Camera& owner, const gst::weak_gptr<GstElement>& appsrc,
                                  const SBrisqEventConnectionOption& option, int camera, BrisqEventType type,
                                  int index);
  virtual void DelEventOrMetadata(const std::string& url, int camera, BrisqEventType type, int index,
                                  Owner owner = nullptr);

  const boost::shared_ptr<handler_impl::CAsioService>& GetAsioService() const { return m_asioService; }
  handler_impl::CAsioCurl& GetCurlLoop() const { return *m_curlLoop; }

  static void OnFatalError(const char* text);
  // The wall clock, in nanoseconds since the epoch.
  static uint64_t GetSystemTime_Gst();

  // Both queue in the application source, so they never wait for its consumer, and both take over the reference.
  // An event also waits there for the pipeline to start. A buffer, stamped by the wall clock, gets the running time; a
  // pipeline that isn't running has none, and misses it.
  static void AppsrcSendEvent(const gst::weak_gptr<GstElement>& appsrc, GstEvent* event);
  static void AppsrcSendBuffer(const gst::weak_gptr<GstElement>& appsrc, GstBuffer* buffer);
  static SEventOutlet AppsrcOutlet(const gst::weak_gptr<GstElement>& appsrc);

 protected:
  // On the loop.
  virtual void _addEventHandler(const SBrisqEventConnectionOption& option, const Handler& handler);
  virtual void _delEventHandler(const std::string& url, const Handler& handler);
  virtual boost::shared_ptr<CBrisqEventConnection> _addConnection(const SBrisqEventConnectionOption& option);
  virtual void _delConnection(const std::string& url);

 private:
  std::map<std::string, boost::shared_ptr<CBrisqEventConnection>> m_channels;  // by URL; for the loop only
  const boost::shared_ptr<handler_impl::CAsioService> m_asioService;
  const boost::shared_ptr<handler_impl::CAsioCurl> m_curlLoop;
};

}  // namespace plenvar::brisq_utility::v1_0
