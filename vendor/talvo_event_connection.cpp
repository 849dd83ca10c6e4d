#include "vendor/talvo_event_connection.h"

#include <boost/make_shared.hpp>

#include "framework/services/events/state_handlers.h"
#include "framework/services/log.h"

namespace plenvar::talvo_camera {
namespace {

using namespace brisq_utility;
using namespace std::chrono_literals;

// Devices repeat an alert while it lasts and don't always announce its end, so silence means low.
constexpr auto kAlertLifetime = 1s;

// True when the handler has this kind of state, and was high.
template <typename State>
bool Lower(CBrisqEventHandler& handler, State high, State low) {
  auto* const alarm = dynamic_cast<CStateHandler<State>*>(&handler);
  if (!alarm || alarm->GetState() != high) return false;
  alarm->SetState(low);
  return true;
}

void EndAlarm(CBrisqEventHandler& handler, SCallSite site = {}) {
  if (Lower(handler, DCState_High, DCState_Low)) {
    LogDebug("%s, DC{%d} set state to DCState_Low", site.operation, handler.GetId().index);
    handler.OnState();
  } else if (Lower(handler, MotionDetectState_High, MotionDetectState_Low)) {
    LogDebug("%s, Motion{%d} set state to MotionDetectState_Low", site.operation, handler.GetId().index);
    handler.OnState();
  }
}

}  // namespace

boost::shared_ptr<CBrisqEventConnection> CTalvoEventConnection::Create(
    const boost::shared_ptr<CBrisqEventService>& service, const SBrisqEventConnectionOption& option) {
  return boost::make_shared<CTalvoEventConnection>(service, option);
}

void CTalvoEventConnection::SetupConnection() { m_assembler.Reset(); }

void CTalvoEventConnection::OnData() {
  if (!AcceptData()) return;
  for (const std::string& alert : m_assembler.Feed(m_buffer)) {
    Dispatch(alert, __func__, [this](const auto& handler) { m_lastAlertTimes[handler.GetId()] = m_lastDataTime; });
  }
  m_buffer.clear();
}

void CTalvoEventConnection::PingTimerTimeout() {
  if (IsLateTimeout()) return;
  const auto isOver = [now = m_clock()](const auto& entry) { return now - entry.second > kAlertLifetime; };
  for (const auto& handler : m_handlers) {
    const auto entry = m_lastAlertTimes.find(handler->GetId());
    if (entry != m_lastAlertTimes.end() && isOver(*entry)) EndAlarm(*handler);
  }
  std::erase_if(m_lastAlertTimes, isOver);
  FinishPingTick();
}

}  // namespace plenvar::talvo_camera
