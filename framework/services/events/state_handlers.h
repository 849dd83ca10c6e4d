#pragma once

// The handlers of the alarms that have a state. Each asks its parser, one of the camera's operations, for the state
// that a text holds, and sends the host an event when that differs from the last one.

#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "framework/services/events/event_handler.h"

namespace plenvar::brisq_utility::inline v1_0 {

template <typename State>
class CStateHandler : public CBrisqEventHandler {
 public:
  State GetState() const { return m_currentState; }
  void SetState(State state) { m_currentState = state; }

  void OnState() override {
    if (m_currentState == m_lastState) return;
    m_lastState = m_currentState;
    Report(m_currentState);
  }

  // The current state carries over, so that an alarm which began on the old stream can be ended on the new one. The new
  // stream has been told nothing yet, unless it got the missed events.
  void TakeOverFrom(const CBrisqEventHandler& predecessor) override {
    CBrisqEventHandler::TakeOverFrom(predecessor);
    const auto* const peer = dynamic_cast<const CStateHandler*>(&predecessor);
    if (!peer) return;
    m_currentState = peer->m_currentState;
    if (peer->HasMissedEvents()) m_lastState = peer->m_lastState;
  }

 protected:
  CStateHandler(int camera, BrisqEventType type, int index, State initialState)
      : CBrisqEventHandler(camera, type, index), m_currentState(initialState), m_lastState(initialState) {}

  virtual void Report(State state) = 0;

  State m_currentState;

 private:
  State m_lastState;
};

struct SBrisqEventDcProperties {
  DCState initialState = DCState_Unknown;
  DCState activeState = DCState_Any;  // the level that counts as active
};

class CBrisqEventHandlerDc : public CStateHandler<DCState> {
 public:
  using Parser = boost::function<bool(CBrisqEventHandlerDc*, const std::string&, DCState&)>;

  CBrisqEventHandlerDc(int index, const SBrisqEventDcProperties& properties, Parser parser);

  bool ParseEvent(const std::string& text) override;

 private:
  void Report(DCState level) override;

  const Parser m_parser;
  const DCState m_activeState;
};

// What blur, face and motion have in common.
template <typename State>
class CVideoEventHandler : public CStateHandler<State> {
 public:
  // The name that the host's events carry. A parser may set it.
  const std::string& GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

 protected:
  CVideoEventHandler(int camera, BrisqEventType type, int index) : CStateHandler<State>(camera, type, index, State{}) {
    this->DropPingAndEosSenders();
  }

 private:
  std::string m_name;
};

class CBrisqEventHandlerBlur : public CVideoEventHandler<BlurDetectState> {
 public:
  using Parser = boost::function<bool(CBrisqEventHandlerBlur*, const std::string&, BlurDetectState&)>;

  CBrisqEventHandlerBlur(int camera, int index, Parser parser);

  bool ParseEvent(const std::string& text) override;

 private:
  void Report(BlurDetectState state) override;

  const Parser m_parser;
};

// Face and motion, whose events also say where in the picture.
template <typename Self, typename State, typename HostEvent>
class CRegionEventHandler : public CVideoEventHandler<State> {
 public:
  using Parser = boost::function<bool(Self*, const std::string&, State&, boost::optional<Box>&)>;

  bool ParseEvent(const std::string& text) override;

 protected:
  CRegionEventHandler(int camera, BrisqEventType type, int index, Parser parser)
      : CVideoEventHandler<State>(camera, type, index), m_parser(std::move(parser)) {}

 private:
  void Report(State state) override;

  const Parser m_parser;
  boost::optional<Box> m_region;
};

inline constexpr Box kWholePicture{0, 0, 1, 1};

class CBrisqEventHandlerFace : public CRegionEventHandler<CBrisqEventHandlerFace, FaceDetectState, CFaceDetectEvent> {
 public:
  CBrisqEventHandlerFace(int camera, int index, Parser parser);
};

class CBrisqEventHandlerMotion
    : public CRegionEventHandler<CBrisqEventHandlerMotion, MotionDetectState, CMotionDetectEvent> {
 public:
  CBrisqEventHandlerMotion(int camera, int index, Parser parser);
};

}  // namespace plenvar::brisq_utility::v1_0
