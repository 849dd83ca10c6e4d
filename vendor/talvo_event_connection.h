#pragma once

#include <map>

#include "framework/services/events/event_connection.h"
#include "vendor/alert_stream.h"

namespace plenvar::talvo_camera {

// The channel for a device's alert stream. It hands its handlers one alert at a time, and ends an alarm that the device
// has stopped repeating. It sends no pings and expects no heartbeat. Owned and run like its base.
class CTalvoEventConnection : public brisq_utility::CBrisqEventConnection {
 public:
  static boost::shared_ptr<CBrisqEventConnection> Create(
      const boost::shared_ptr<brisq_utility::CBrisqEventService>& service,
      const brisq_utility::SBrisqEventConnectionOption& option);
  using CBrisqEventConnection::CBrisqEventConnection;

  void SetupConnection() override;
  void OnData() override;
  void PingTimerTimeout() override;

 private:
  CAlertAssembler m_assembler;
  // By id rather than by handler: an alarm outlasts the renewal of its stream, and a detached handler isn't kept.
  std::map<brisq_utility::SEventStreamId, TimePoint> m_lastAlertTimes;
};

}  // namespace plenvar::talvo_camera
