#include "framework/services/events/event_service.h"

#include <chrono>
#include <cstdlib>
#include <mutex>

#include <boost/make_shared.hpp>

#include "framework/services/events/event_connection.h"
#include "framework/services/events/event_factory.h"
#include "framework/services/log.h"
#include "framework/services/url_text.h"
#include "platform/handlerimpl/asio_curl.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using namespace handler_impl;

constexpr int kLoopThreads = 2;

// Neither is ever destroyed: the host may still delete a stream while the process exits.
constinit std::mutex g_serviceMutex;
boost::shared_ptr<CBrisqEventService>& StoredService() {
  static auto& service = *new boost::shared_ptr<CBrisqEventService>;
  return service;
}

// The loop must be still before the libraries under it are torn down. The channels stay as they are, since releasing a
// camera calls into a host that may be gone by now.
void StopLoopAtExit() { StoredService()->GetAsioService()->stop(); }

}  // namespace

boost::shared_ptr<CBrisqEventService> CBrisqEventService::GetService() {
  const std::lock_guard lock(g_serviceMutex);
  auto& service = StoredService();
  if (!service) {
    service = CBrisqEventObjFactory::createS();
    // After the service has initialised libcurl, so that it runs before the TLS library's clean-up.
    if (service) std::atexit(StopLoopAtExit);
  }
  return service;
}

boost::shared_ptr<CBrisqEventService> CBrisqEventService::Create() {
  return boost::make_shared<CBrisqEventService>(kLoopThreads);
}

CBrisqEventService::CBrisqEventService(int threads)
    : m_asioService(boost::make_shared<CAsioService>(threads, &OnFatalError)),
      m_curlLoop(boost::make_shared<CAsioCurl>(m_asioService)) {}

CBrisqEventService::~CBrisqEventService() {
  m_curlLoop->shutdown();
  m_asioService->stop();
  m_channels.clear();
}

void CBrisqEventService::OnFatalError(const char* text) { LogError("Fatal curl error: %s", text); }

uint64_t CBrisqEventService::GetSystemTime_Gst() {
  return std::chrono::system_clock::now().time_since_epoch() / std::chrono::nanoseconds(1);
}

void CBrisqEventService::AddEventHandler(const SBrisqEventConnectionOption& option, const Handler& handler) {
  m_curlLoop->post([self = shared_from_this(), option, handler] { self->_addEventHandler(option, handler); });
}

void CBrisqEventService::DelEventHandler(const std::string& url, const Handler& handler) {
  m_curlLoop->post([self = shared_from_this(), url, handler] { self->_delEventHandler(url, handler); });
}

void CBrisqEventService::DelEventHandler(const std::string& url, int camera, BrisqEventType type, int index,
                                         Owner owner) {
  const Handler key = CBrisqEventHandler::Create(camera, type, index);
  key->SetOwner(owner);
  DelEventHandler(url, key);
}

void CBrisqEventService::DelEventDc(const std::string& url, int index, Owner owner) {
  DelEventHandler(url, kDryContactCamera, Dry_Contact, index, owner);
}

void CBrisqEventService::DelEventOrMetadata(const std::string& url, int camera, BrisqEventType type, int index,
                                            Owner owner) {
  LogDebug("delMultiEventType url[%s], camera[%d] type[%d], index[%d]", HideCredentials(url).c_str(), camera, type,
           index);
  DelEventHandler(url, camera, type, index, owner);
}

void CBrisqEventService::_addEventHandler(const SBrisqEventConnectionOption& option, const Handler& handler) {
  _addConnection(option)->AddEventHandler(handler);
}

void CBrisqEventService::_delEventHandler(const std::string& url, const Handler& handler) {
  const auto found = m_channels.find(url);
  // Removing from an empty channel would cancel it, and a handler that is already queued may yet join it.
  if (found == m_channels.end() || found->second->IsEmpty()) return;
  found->second->DelEventHandler(handler);
  m_curlLoop->post([self = shared_from_this(), url] { self->_delConnection(url); });
}

boost::shared_ptr<CBrisqEventConnection> CBrisqEventService::_addConnection(const SBrisqEventConnectionOption& option) {
  if (const auto found = m_channels.find(option.url); found != m_channels.end()) return found->second;
  auto channel = CBrisqEventObjFactory::createC(shared_from_this(), option);
  m_channels.emplace(option.url, channel);
  channel->Activate();
  return channel;
}

void CBrisqEventService::_delConnection(const std::string& url) {
  const auto found = m_channels.find(url);
  if (found != m_channels.end() && found->second->IsEmpty()) m_channels.erase(found);
}

}  // namespace plenvar::brisq_utility::v1_0
