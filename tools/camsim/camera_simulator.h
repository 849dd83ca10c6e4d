#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/thread/mutex.hpp>

#include "tools/camsim/documents.h"
#include "tools/camsim/http_server.h"
#include "tools/camsim/protocol.h"
#include "tools/camsim/rtsp_server.h"

namespace plenvar::camsim {

struct SCameraOptions {
  std::filesystem::path folder;  // one of devices/
  SHttpOptions http{};
  bool media = false;  // starts GStreamer, for RTSP and for multipart streams at "/Live/ID/video" and "/Live/ID/audio"
  uint16_t rtspPort = 0;  // 0 takes a free one
};

// A camera on loopback, up from construction to destruction. It answers on threads of its own, and any thread may call
// any operation. A `prefix` selects requests by the start of their target; empty selects all.
class CCameraSimulator {
 public:
  // Answers a request in the device's place, or leaves it alone. It may block. Each request calls a copy of it.
  using Interceptor = boost::function<boost::optional<SReply>(const SRequest&)>;

  // Throws when the folder can't be read or a port is taken.
  explicit CCameraSimulator(const SCameraOptions& options);

  // The record of requests, the waits on it, the URL and the certificate.
  CHttpServer& Http() { return m_http; }
  CDocuments& Documents() { return m_documents; }
  // Throws unless the options asked for media.
  CRtspServer& Rtsp();

  const std::string& Address() const { return m_http.Address(); }
  uint16_t Port() const { return m_http.Port(); }
  std::vector<SRequest> Requests(const std::string& prefix = "") const { return m_http.Requests(prefix); }
  // The requests other than GET.
  std::vector<SRequest> Writes() const;

  // An alert reaches those who are listening at that moment, once: repeating it while it lasts is the caller's job.
  size_t ListenerCount() const { return m_http.StreamCount(kAlertStreamPath); }
  [[nodiscard]] bool WaitForListeners(size_t exactly = 1) const;
  // Sends documents such as IoAlert's as parts of the stream, with all their bytes cut into chunks of the given size.
  void SendAlerts(const std::vector<std::string>& alerts, size_t chunkSize = kWhole);
  void SendAlertBytes(std::string_view bytes, size_t chunkSize = kWhole);
  // Both send an alert. The first also changes the port's status document, and throws when there is no such port.
  void SetDryContact(int portId, bool active);
  void SetMotion(int videoInputId, bool active);
  void HangUpListeners() { m_http.HangUpStreams(kAlertStreamPath); }

  // Faults of the HTTP side. They hit new requests until Recover, and the latest that applies wins.
  void Stall(const std::string& prefix = "");
  void HangUp(const std::string& prefix = "");
  void FailWith(int httpStatus, const std::string& prefix = "");
  void AnswerGarbage(const std::string& prefix = "");
  // Answers PUT and DELETE with this status and keeps nothing; GET still works.
  void RefuseWrites(int statusCode, const std::string& statusString, const std::string& prefix = "");
  void Intercept(Interceptor interceptor);
  // Ends all faults, and answers the requests that are stalled.
  void Recover();

  // Faults of the streams that are running: the alert stream and RTSP.
  void HangUpStreams();
  void GarbleStreams();

  // Like a power cut: every connection drops and the ports refuse new ones. It comes back with its ports and settings.
  void GoDown();
  void ComeBack();

 private:
  void AnswerWith(const SReply& reply, const std::string& prefix);
  SReply Answer(const SRequest& request);

  CDocuments m_documents;
  const std::unique_ptr<CRtspServer> m_rtsp;  // null without media
  boost::mutex m_mutex;
  std::vector<Interceptor> m_interceptors;  // the latest first
  CHttpServer m_http;                       // last, since its threads use the rest
};

}  // namespace plenvar::camsim
