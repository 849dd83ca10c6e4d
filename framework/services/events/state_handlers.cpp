#include "framework/services/events/state_handlers.h"

#include "framework/services/events/event_service.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

bool IsLevel(DCState state) { return state == DCState_Low || state == DCState_High; }

}  // namespace

CBrisqEventHandlerDc::CBrisqEventHandlerDc(int index, const SBrisqEventDcProperties& properties, Parser parser)
    : CStateHandler(kDryContactCamera, Dry_Contact, index, properties.initialState),
      m_parser(std::move(parser)),
      m_activeState(properties.activeState) {}

bool CBrisqEventHandlerDc::ParseEvent(const std::string& text) {
  return m_parser && m_parser(this, text, m_currentState);
}

void CBrisqEventHandlerDc::Report(DCState level) {
  if (!IsLevel(m_activeState) && !IsLevel(level)) return;
  const bool active = level == (IsLevel(m_activeState) ? m_activeState : DCState_High);
  SendEvent(CDCStateEvent::Create(CBrisqEventService::GetSystemTime_Gst(),
                                  active ? DryContactState_Active : DryContactState_Inactive));
}

CBrisqEventHandlerBlur::CBrisqEventHandlerBlur(int camera, int index, Parser parser)
    : CVideoEventHandler(camera, Blur_Event, index), m_parser(std::move(parser)) {}

bool CBrisqEventHandlerBlur::ParseEvent(const std::string& text) {
  return m_parser && m_parser(this, text, m_currentState);
}

void CBrisqEventHandlerBlur::Report(BlurDetectState state) {
  SendEvent(CBlurDetectEvent::Create(CBrisqEventService::GetSystemTime_Gst(), GetId().camera, GetId().index, state,
                                     GetName().c_str()));
}

template <typename Self, typename State, typename HostEvent>
bool CRegionEventHandler<Self, State, HostEvent>::ParseEvent(const std::string& text) {
  boost::optional<Box> region;
  if (!m_parser || !m_parser(static_cast<Self*>(this), text, this->m_currentState, region)) return false;
  m_region = region.value_or(kWholePicture);
  return true;
}

template <typename Self, typename State, typename HostEvent>
void CRegionEventHandler<Self, State, HostEvent>::Report(State state) {
  const SEventStreamId& id = this->GetId();
  this->SendEvent(HostEvent::Create(CBrisqEventService::GetSystemTime_Gst(), id.camera, id.index, state,
                                    this->GetName().c_str(), m_region.get_ptr()));
}

template class CRegionEventHandler<CBrisqEventHandlerFace, FaceDetectState, CFaceDetectEvent>;
template class CRegionEventHandler<CBrisqEventHandlerMotion, MotionDetectState, CMotionDetectEvent>;

CBrisqEventHandlerFace::CBrisqEventHandlerFace(int camera, int index, Parser parser)
    : CRegionEventHandler(camera, Face_Event, index, std::move(parser)) {}

CBrisqEventHandlerMotion::CBrisqEventHandlerMotion(int camera, int index, Parser parser)
    : CRegionEventHandler(camera, Motion_Event, index, std::move(parser)) {}

}  // namespace plenvar::brisq_utility::v1_0
