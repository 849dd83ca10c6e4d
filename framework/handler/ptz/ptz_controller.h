#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/services/command_worker.h"
#include "platform/handlerapi/base_ptz_controller.h"
#include "platform/handlerapi/contexts.h"

namespace plenvar::brisq_ptz_controller::inline v1_0 {

using namespace device_handler;
using brisq_camera_base::CBrisqCamera;

// The system clock, in milliseconds since the epoch.
std::uint64_t gettime();

// What times a pattern recording. Both are called on the worker.
struct SRecordingClock {
  static SRecordingClock System();

  boost::function<std::uint64_t()> now;
  boost::function<void(std::chrono::milliseconds)> sleep;
};

// Steers one input of a device, and keeps its presets and patterns. The host owns it and calls it from any thread.
//
// The queries, the flip and the menu answer on the calling thread. Everything else runs in order on a worker of the
// controller's own, so that a slow property read on the same device never holds up a move, or the stop that follows it.
class CPtzController : public CBasePtzController {
 public:
  // The address and the pattern count go unused: the camera knows the first, and is asked afresh for the second.
  CPtzController(const boost::shared_ptr<IDeviceContext>& context, int channel, const std::string& address,
                 const boost::shared_ptr<CBrisqCamera>& camera, unsigned patternCount,
                 SRecordingClock clock = SRecordingClock::System());
  ~CPtzController() override;

  CAsyncOp queryMovement(PtzAxis axis, PtzMovement movement, bool& supported, const CCallback& callback) override;
  CAsyncOp queryAxisMovement(PtzAxis axis, PtzMovement& movements, const CCallback& callback) override;
  CAsyncOp queryFeature(PtzFeature feature, bool& supported, const CCallback& callback) override;

  CAsyncOp getPosition(int& pan, int& tilt, int& zoom, const CCallback& callback) override;
  CAsyncOp getCodedPosition(CString& position, const CCallback& callback) override;
  CAsyncOp getAxisPosition(PtzAxis axis, int& position, const CCallback& callback) override;

  CAsyncOp moveTo(int pan, int tilt, int zoom, const CCallback& callback) override;
  CAsyncOp moveToCodedPosition(const CString& position, const CCallback& callback) override;
  CAsyncOp moveAxisTo(PtzAxis axis, int position, const CCallback& callback) override;
  CAsyncOp moveToFlipped(const CCallback& callback) override;
  CAsyncOp moveBy(int pan, int tilt, int zoom, int panSpeed, int tiltSpeed, int focus, int iris,
                  const CCallback& callback) override;
  CAsyncOp moveAt(int pan, int tilt, int zoom, const CCallback& callback) override;
  CAsyncOp moveFocusAt(int speed, const CCallback& callback) override;
  CAsyncOp moveIrisAt(int speed, const CCallback& callback) override;

  CAsyncOp addPreset(int& preset, const CCallback& callback) override;
  CAsyncOp setPreset(int preset, const CCallback& callback) override;
  CAsyncOp selectPreset(int preset, const CCallback& callback) override;
  CAsyncOp clearPreset(int preset, const CCallback& callback) override;

  CAsyncOp selectPattern(int pattern, const CCallback& callback) override;
  CAsyncOp beginPatternRecord(int pattern, const CCallback& callback) override;
  CAsyncOp endPatternRecord(const CCallback& callback) override;
  CAsyncOp cancelPatternRecord(const CCallback& callback) override;
  CAsyncOp clearPattern(int pattern, const CCallback& callback) override;

  CAsyncOp EnterMenu(const CCallback& callback) override;
  CAsyncOp ExitMenu(const CCallback& callback) override;
  CAsyncOp MenuSelect(const CCallback& callback) override;
  CAsyncOp MenuUp(const CCallback& callback) override;
  CAsyncOp MenuDown(const CCallback& callback) override;
  CAsyncOp MenuLeft(const CCallback& callback) override;
  CAsyncOp MenuRight(const CCallback& callback) override;

  CAsyncOp LensRefocus(const CCallback& callback) override;

 protected:
  // A derived controller calls this first thing in its destructor: from then on none of its bodies runs.
  void StopWorker() { m_worker.Stop(); }

  // The rest runs on the worker. A Sync body gets the device's credentials as they were when its operation was queued.
  // A callback may delete the controller, so completing it is the last thing that a body does.

  // 0, or -1 when the camera doesn't tell.
  virtual int getPTZPos(std::string& pan, std::string& tilt, std::string& zoom, std::string& iris, std::string& focus);
  virtual void getPositionSync(int& pan, int& tilt, int& zoom, const CCallback& callback, const CAuthentication& login);
  virtual void getCodedPositionSync(CString& position, const CCallback& callback, const CAuthentication& login);
  virtual void getAxisPositionSync(PtzAxis axis, int& position, const CCallback& callback,
                                   const CAuthentication& login);

  virtual void moveToSync(int pan, int tilt, int zoom, const CCallback& callback, const CAuthentication& login);
  virtual void moveToCodedPositionSync(const CString& position, const CCallback& callback,
                                       const CAuthentication& login);
  virtual void moveAxisToSync(PtzAxis axis, int position, const CCallback& callback, const CAuthentication& login);
  virtual void moveBySync(int pan, int tilt, int zoom, int focus, int iris, const CCallback& callback,
                          const CAuthentication& login);
  virtual void moveAtSync(int pan, int tilt, int zoom, const CCallback& callback, const CAuthentication& login);
  void moveFocusAtSync(int speed, const CCallback& callback, const CAuthentication& login);
  void moveIrisAtSync(int speed, const CCallback& callback, const CAuthentication& login);

  virtual void addPresetSync(int& preset, const CCallback& callback, const CAuthentication& login);
  virtual void setPresetSync(int preset, const CCallback& callback, const CAuthentication& login);
  virtual void selectPresetSync(int preset, const CCallback& callback, const CAuthentication& login);
  virtual void clearPresetSync(int preset, const CCallback& callback, const CAuthentication& login);

  virtual void selectPatternSync(int pattern, const CCallback& callback, const CAuthentication& login);
  virtual void beginPatternRecordSync(int pattern, const CCallback& callback, const CAuthentication& login);
  virtual void endPatternRecordSync(const CCallback& callback, const CAuthentication& login);
  virtual void cancelPatternRecordSync(const CCallback& callback, const CAuthentication& login);
  virtual void clearPatternSync(int pattern, const CCallback& callback, const CAuthentication& login);

  virtual void LensRefocusSync(const CCallback& callback, const CAuthentication& login);

 private:
  static constexpr int kNotRecording = -1;

  // Queues a body with copies of its arguments; an out-parameter comes as std::ref.
  template <typename Body, typename... Arguments>
  CAsyncOp Queue(const CCallback& callback, Body body, Arguments... arguments) {
    const CAuthentication login = RefreshCredentials();
    return m_worker.Queue(callback, [=, this](const CCallback& done) { (this->*body)(arguments..., done, login); });
  }

  // Not virtual: the thread starts while a derived part is still to be constructed.
  void ThreadRun();
  CAuthentication RefreshCredentials();
  CError CheckPatternRecorded(int pattern);
  CError FinishRecording(CError (CBrisqCamera::*finish)(int camera, int pattern));

  const int m_channel;
  const boost::shared_ptr<IDeviceContext> m_context;
  const boost::shared_ptr<CBrisqCamera> m_camera;
  const SRecordingClock m_clock;

  boost::mutex m_mutex;
  CAuthentication m_credentials;  // under the mutex, since any number of host threads may queue at once

  // The worker's alone.
  int m_recordingPattern = kNotRecording;
  std::uint64_t m_recordingStart = 0;

  brisq_utility::CCommandWorker m_worker;
};

}  // namespace plenvar::brisq_ptz_controller::v1_0
