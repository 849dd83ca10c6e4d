#include "tools/camsim/camera_simulator.h"

#include <boost/thread/lock_guard.hpp>
#include <gst/gst.h>

#include "tools/camsim/multipart_media.h"
#include "tools/camsim/resources.h"

namespace plenvar::camsim {
namespace {

constexpr char kGarbage[] = "<<\x01\xff not XML %s%n &";

std::string StateText(bool active) { return active ? "active" : "inactive"; }

std::unique_ptr<CRtspServer> StartMedia(const CDocuments& documents, const SCameraOptions& options) {
  if (!options.media) return nullptr;
  gst_init(nullptr, nullptr);
  return std::make_unique<CRtspServer>(documents, options.http, options.rtspPort);
}

}  // namespace

CCameraSimulator::CCameraSimulator(const SCameraOptions& options)
    : m_documents(options.folder),
      m_rtsp(StartMedia(m_documents, options)),
      m_http([this](const SRequest& request) { return Answer(request); }, options.http) {}

CRtspServer& CCameraSimulator::Rtsp() {
  if (!m_rtsp) throw std::logic_error("this camera was started without media");
  return *m_rtsp;
}

std::vector<SRequest> CCameraSimulator::Writes() const {
  std::vector<SRequest> requests = Requests();
  std::erase_if(requests, [](const SRequest& request) { return request.method == "GET"; });
  return requests;
}

bool CCameraSimulator::WaitForListeners(size_t exactly) const {
  return m_http.WaitForStreams(exactly, kAlertStreamPath);
}

void CCameraSimulator::SendAlerts(const std::vector<std::string>& alerts, size_t chunkSize) {
  std::string bytes;
  for (const std::string& alert : alerts)
    bytes += Part(kXmlType, alert);
  SendAlertBytes(bytes, chunkSize);
}

void CCameraSimulator::SendAlertBytes(std::string_view bytes, size_t chunkSize) {
  m_http.Send(bytes, chunkSize, kAlertStreamPath);
}

void CCameraSimulator::SetDryContact(int portId, bool active) {
  m_documents.SetValue("/IO/inputs/" + std::to_string(portId) + "/status/ioState", StateText(active));
  SendAlerts({IoAlert(portId, StateText(active))});
}

void CCameraSimulator::SetMotion(int videoInputId, bool active) {
  SendAlerts({MotionAlert(videoInputId, StateText(active))});
}

void CCameraSimulator::Stall(const std::string& prefix) { AnswerWith(SReply::Stall(), prefix); }

void CCameraSimulator::HangUp(const std::string& prefix) { AnswerWith(SReply::HangUp(), prefix); }

void CCameraSimulator::FailWith(int httpStatus, const std::string& prefix) {
  AnswerWith(SReply::Status(httpStatus, "Simulated failure"), prefix);
}

void CCameraSimulator::AnswerGarbage(const std::string& prefix) { AnswerWith(SReply::Ok(kGarbage, kXmlType), prefix); }

void CCameraSimulator::RefuseWrites(int statusCode, const std::string& statusString, const std::string& prefix) {
  Intercept([=](const SRequest& request) -> boost::optional<SReply> {
    if (request.method == "GET" || !request.target.starts_with(prefix)) return boost::none;
    return StatusReply(request, {statusCode, statusString});
  });
}

void CCameraSimulator::AnswerWith(const SReply& reply, const std::string& prefix) {
  Intercept([=](const SRequest& request) { return boost::make_optional(request.target.starts_with(prefix), reply); });
}

void CCameraSimulator::Intercept(Interceptor interceptor) {
  const boost::lock_guard lock(m_mutex);
  m_interceptors.insert(m_interceptors.begin(), std::move(interceptor));
}

void CCameraSimulator::Recover() {
  const boost::lock_guard lock(m_mutex);
  m_interceptors.clear();
  m_http.ResumeStalled();
}

void CCameraSimulator::HangUpStreams() {
  HangUpListeners();
  if (m_rtsp) m_rtsp->HangUpClients();
}

void CCameraSimulator::GarbleStreams() {
  SendAlertBytes(kGarbage);
  if (m_rtsp) m_rtsp->Interject(std::string(kGarbage) + "\r\n\r\n");
}

void CCameraSimulator::GoDown() {
  m_http.Stop();
  if (m_rtsp) m_rtsp->Stop();
}

void CCameraSimulator::ComeBack() {
  if (m_rtsp) m_rtsp->Start();
  m_http.Start();
}

SReply CCameraSimulator::Answer(const SRequest& request) {
  boost::unique_lock lock(m_mutex);
  const std::vector<Interceptor> interceptors = m_interceptors;
  lock.unlock();
  for (const Interceptor& interceptor : interceptors) {
    if (boost::optional<SReply> reply = interceptor(request)) return *reply;
  }

  if (request.method == "GET" && request.Path() == kAlertStreamPath) return SReply::Stream(kMultipartType);
  if (m_rtsp) {
    if (boost::optional<SReply> reply = ServeMultipartMedia(m_documents, request)) return *reply;
  }
  return ServeResource(m_documents, request);
}

}  // namespace plenvar::camsim
