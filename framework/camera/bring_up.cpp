// A camera's life: construction, bring-up with its retry thread, and destruction.

#include <boost/make_shared.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread_only.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/device_keys.h"
#include "framework/camera/events/event_attachments.h"
#include "framework/camera/media/stream_registry.h"
#include "framework/description/capability/simple_capability.h"
#include "framework/description/eq_model_map.h"
#include "framework/description/model_list.h"
#include "framework/services/exit_delay.h"
#include "framework/services/log.h"
#include "framework/services/xml_parser.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

constexpr int kRetryPeriodMs = 1000;

// The log names the whole attempt, whichever of its steps writes the line.
constexpr char kAttempt[] = "InitializeEx";

// Empty for a file that is missing or malformed. It is read strictly, because a profile that was cut short would bring
// the camera up with a part of its capabilities, and for good.
std::string ReadProfileVersion(const std::string& path) {
  const auto profile = xml_parser::ParseXmlFile(path, xml_parser::Malformed::Refuse, "UTF-8");
  return xml_parser::Node(xmlDocGetRootElement(profile.get())).GetProp("version");
}

}  // namespace

// Shared with the retry thread, which outlives the camera by a moment.
struct CBrisqCamera::SRetry {
  // False when the camera has gone meanwhile.
  bool Pause() {
    boost::unique_lock lock(mutex);
    return !changed.timed_wait(lock, boost::posix_time::milliseconds(kRetryPeriodMs), [this] { return cameraGone; });
  }

  void End() {
    const boost::lock_guard lock(mutex);
    cameraGone = true;
    changed.notify_one();
  }

  boost::mutex mutex;
  boost::condition_variable changed;
  bool cameraGone = false;
};

CBrisqCamera::CBrisqCamera(const boost::shared_ptr<IDeviceContext>& context, const std::string& address,
                           const boost::shared_ptr<CBrisqModelList>& modelList, const std::string& dataDirectory)
    : m_deviceContext(context),
      m_address(address),
      m_modelList(modelList),
      m_dataDirectory(dataDirectory),
      m_streamRegistry(std::make_unique<CStreamRegistry>()),
      m_eventAttachments(std::make_unique<CEventAttachments>(this)) {}

CBrisqCamera::~CBrisqCamera() {  // NOLINT(bugprone-exception-escape)
  if (m_retry) m_retry->End();
  m_streamRegistry->events.InvalidateAll();
}

bool CBrisqCamera::initialize() {
  if (m_initialized) return true;

  const boost::lock_guard lock(m_bringUpMutex);
  if (!std::exchange(m_firstAttemptMade, true)) {
    m_initialized = AttemptBringUp();
  } else if (!m_initialized && !m_retry) {
    StartRetrying();
  }
  return m_initialized;
}

void CBrisqCamera::StartRetrying() {
  if (!DelayExit()) return;

  const auto retry = boost::make_shared<SRetry>();
  // Owning the camera for the length of a turn keeps any destructor, a derived one too, from running under it.
  const auto isPending = [weakCamera = weak_from_this()] {
    const ExitDelay exitDelay = DelayExit();
    const boost::shared_ptr<CBrisqCamera> camera = exitDelay ? weakCamera.lock() : nullptr;
    if (!camera) return false;
    camera->ThreadInitialize();
    return !camera->m_initialized;
  };
  boost::thread([retry, isPending] {
    while (isPending() && retry->Pause()) {
    }
  }).detach();
  m_retry = retry;
}

void CBrisqCamera::ThreadInitialize() { m_initialized = AttemptBringUp(); }

// Whatever an attempt throws, it has failed and is made again.
bool CBrisqCamera::AttemptBringUp() {
  bool succeeded = false;
  m_attemptThread = std::this_thread::get_id();
  try {
    succeeded = InitializeEx();
  } catch (...) {
    LogCaughtException({kAttempt});
  }
  m_attemptThread = std::thread::id();
  return succeeded;
}

brisq_capability::CSimpleCapability* CBrisqCamera::GetProfile() const {
  return m_initialized || m_attemptThread == std::this_thread::get_id() ? m_capability.get() : nullptr;
}

bool CBrisqCamera::InitializeEx() {
  if (!m_capability && !LoadProfile()) return false;
  if (!m_customInitialized) m_customInitialized = CustomInitialize();
  return m_customInitialized;
}

bool CBrisqCamera::LoadProfile() {
  std::string model;
  if (PreInitGetUnitModelName(model)) return false;
  if (WriteToDeviceDb(kModelKey, model)) LogDebug("%s, unable to save Model(%s)", kAttempt, model.c_str());

  std::string serial;
  if (!PreInitGetUnitSerial(serial) && !serial.empty() && WriteToDeviceDb(kSerialKey, serial)) {
    LogDebug("%s, unable to save Serial(%s)", kAttempt, serial.c_str());
  }

  m_deviceClass = DeviceClassOf(m_modelList->getModelDeviceType(model));

  const std::string profile = ChooseProfile(model);
  if (profile.empty()) {
    m_deviceContext->log(kLogInfo, "%s: model %s not in model list; Generic undefined; ", kAttempt, model.c_str());
    return false;
  }

  const std::string path = m_dataDirectory + '/' + profile;
  LogDebug("%s, profile_path{%s}", kAttempt, path.c_str());
  m_profileVersion = ReadProfileVersion(path);
  if (m_profileVersion.find("2.0") == std::string::npos) return false;

  m_capability = brisq_capability::CSimpleCapability::createCapabilityObj(path);
  if (!m_capability) return false;
  LogDebug("CBrisqCamera(): CSimpleCapability::createCapabilityObj{%s}", path.c_str());
  return true;
}

// The file name of the model's own profile, else of an equivalent model's, else of the generic one. Empty without any.
std::string CBrisqCamera::ChooseProfile(const std::string& model) {
  m_equivalentModel.clear();  // an earlier attempt may have met another device
  std::string profile = m_modelList->getModelProfileName(model);
  if (!profile.empty()) return profile;

  m_equivalentModel = CBrisqEqModelMap(m_dataDirectory).searchEqModelMap(model);
  if (!m_equivalentModel.empty()) profile = m_modelList->getModelProfileName(m_equivalentModel);
  if (!profile.empty()) return profile;

  profile = m_modelList->getModelProfileName(kGenericModel);
  if (!profile.empty()) m_equivalentModel = kGenericEqModel;
  return profile;
}

bool CBrisqCamera::CustomInitialize() { return true; }

int CBrisqCamera::GetDeviceClass() const { return m_deviceClass; }

std::string CBrisqCamera::GetEqModel() { return m_equivalentModel; }

}  // namespace plenvar::brisq_camera_base::v1_0
