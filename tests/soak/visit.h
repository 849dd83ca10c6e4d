#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "tests/soak/station.h"
#include "tools/dhctl/host/stream_tap.h"

namespace plenvar::soak {

// Room for what any operation gives back.
struct SResults {
  bool supported = false;
  COptional<CDeviceId> deviceId;
  COptional<CSerialId> serial;
  CVector<CPropertyResponse> responses;
  IStreamController* stream = nullptr;
  IEventStreamController* multiEventStream = nullptr;
};

// What the host has going with one camera during one round: operations, and the streams that they yield. It ends the
// run when an operation completes twice. For the station's thread.
class CVisit {
 public:
  using Start = std::function<CAsyncOp(SResults&, const CCallback&)>;

  explicit CVisit(CStation& station) : m_station(station) {}

  void Call(const std::string& name, const Start& start);
  // The latest operation counts as 0, and there need not be that many.
  void Cancel(size_t age);
  void CancelAll();
  // Waits for every callback, without a limit: the watchdog has that.
  void AwaitCalls();

  // Plays the streams that have arrived since the last time.
  void StartStreams();
  // Like Cancel. The first stops a stream and plays it again.
  void RestartStream(size_t age);
  void DeleteStream(size_t age);
  // Also those that have arrived and were never started.
  void DeleteStreams();

  // Ends the run unless the latest stream of the operation with this name delivers a frame or an alarm.
  void RequireDelivery(const std::string& name) const;

 private:
  struct SCall {
    std::string name;
    std::shared_ptr<std::atomic<bool>> completed = std::make_shared<std::atomic<bool>>();
    SResults results{};
    CAsyncOp operation = CAsyncOp::Noncancelable();
  };

  struct SStream {
    void OnMessage(GstMessage* message, STally& tally);

    std::string name;
    IEventStreamController* multiEvent = nullptr;  // the tap owns it
    std::atomic<bool> flowing = false;
    boost::synchronized_value<std::string> end;  // the first reason
    std::unique_ptr<host::CStreamTap> tap;       // last, since its threads use the rest
  };

  // Null when the call has no stream to give, or not yet.
  SStream* Adopt(SCall& call);

  CStation& m_station;
  std::list<SCall> m_calls;  // both with the latest first
  std::list<SStream> m_streams;
};

}  // namespace plenvar::soak
