// The handler's bodies that talk to a device: the credential test and the device query.

#include <algorithm>
#include <atomic>
#include <stop_token>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread_only.hpp>

#include "framework/description/model_list.h"
#include "framework/handler/brisq_handler.h"
#include "framework/services/async_command.h"
#include "framework/services/cgi_lib.h"
#include "framework/services/exit_delay.h"
#include "framework/services/http_executor.h"
#include "framework/services/log.h"
#include "framework/services/url_text.h"

namespace plenvar::brisq_handler::inline v1_0 {

using namespace brisq_utility;
using brisq_http_utility::CHttpExecutor;

// What the families of one query share.
struct SQueryRace {
  boost::mutex mutex;
  boost::condition_variable changed;
  // Set under the mutex, by the winner or when the handler goes. Read without it only to give up early.
  std::atomic<bool> stop = false;
};

// One family's attempt to identify a device: all that its thread uses.
struct QUERY_PARAM {
  enum class Status { Pending, Found, Failed };

  boost::shared_ptr<SQueryRace> race;
  SBrisqUrl modelRequest;
  SBrisqUrl serialRequest;
  boost::shared_ptr<CBrisqModelList> modelList;
  CFamilyId family;
  std::string address;
  CHandlerAuth auth;

  // Under the race's mutex.
  Status status = Status::Pending;
  std::string serial{};
};

namespace {

using Status = QUERY_PARAM::Status;

constexpr int kRequestTimeoutSeconds = 4;
constexpr int kNoTimeout = 0;

// Ends the executor's transfers, within about a second, once a stop is requested. The token must outlive them.
void AbortOnStop(CHttpExecutor& executor, const std::stop_token& token) {
  executor.SetHttpOptFunc([&token](CURL* handle, CHttpExecutor::HTTP_METHOD) {
    const curl_xferinfo_callback shouldAbort = [](void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
      return static_cast<const std::stop_token*>(stop)->stop_requested();
    };
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, shouldAbort);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &token);
    return curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  });
}

// The first value of the answer. Throws CError when there is none.
std::string Ask(QUERY_PARAM& query, const SBrisqUrl& request, const char* whenEmpty) {
  std::vector<std::string> values;
  if (CError error =
          CBrisqCgiLib::brisqCgiGetQueryResult(request, query.address, query.auth, values, kRequestTimeoutSeconds)) {
    throw error;
  }
  if (values.empty() || values.front().empty()) throw CError(kFailed, kFromHandler, whenEmpty);
  return values.front();
}

void ThrowIfStopped(const QUERY_PARAM& query) {
  if (query.race->stop) throw CError(kFailed, kFromHandler, "Querying is stopped by other thread.");
}

}  // namespace

void CBrisqHandler::testAuthenticationAsync(const std::string& address, const CAuthentication& authentication,
                                            const CCallback& callback,
                                            const boost::shared_ptr<CBrisqModelList>& modelList) {
  LogDebug("%s: %s", __func__, DescribeLogin(authentication).c_str());
  const std::stop_token stop = m_postedWork.StopToken();
  const CHandlerAuth auth(authentication, modelList->getDefaultAuthentication().defaultProfile);
  const auto executor = CHttpExecutor::CreateHttpExecutor(auth, "", kNoTimeout, false);
  if (!executor) return Call(callback, CError(kFailed, kFromHandler, "Can't allocate Http interface resource."));

  // The transfer has no time limit, so a stalled camera would otherwise hold up our destructor for ever.
  AbortOnStop(*executor, stop);
  std::string reply;
  const CError result = executor->HttpGet(modelList->getTestAuthentication().ToString(address), reply);
  Call(callback, result && stop.stop_requested() ? OwnerDestroyedError() : result);
}

void CBrisqHandler::queryDeviceAsync(const std::string& address, const CAuthentication& authentication,
                                     COptional<CDeviceId>& deviceId, const CCallback& callback) {
  deviceId.reset();
  switch (queryBrisqDevice(address, deviceId, authentication)) {
    case kBadAuthentication:
      return Call(callback, CError(kBadAuthentication, kFromHandler, "Bad Authentication"));
    case kCanceled:
      return Call(callback, OwnerDestroyedError());
    default:
      return Call(callback, CError::Success());
  }
}

RtnCode CBrisqHandler::queryBrisqDevice(const std::string& address, COptional<CDeviceId>& deviceId,
                                        const CAuthentication& authentication) {
  if (m_families.empty()) return kInvalidRequest;

  const auto race = boost::make_shared<SQueryRace>();
  const SBrisqAuth profiles = m_modelList->getDefaultAuthentication();
  std::vector<boost::shared_ptr<QUERY_PARAM>> queries;
  for (const CFamilyId& family : m_families) {
    const auto [modelRequest, serialRequest] = m_modelList->getQueryDevice(family.str());
    const CHandlerAuth auth(authentication, profiles.ProfileOf(family.str()));
    queries.push_back(boost::make_shared<QUERY_PARAM>(
        QUERY_PARAM{race, modelRequest, serialRequest, m_modelList, family, address, auth}));
    boost::thread([query = queries.back(), exitDelay = DelayExit()] {
      if (exitDelay) queryDeviceThread(query);
    }).detach();
  }

  const std::stop_callback giveUp(m_postedWork.StopToken(), [&race] {
    const boost::lock_guard lock(race->mutex);
    race->stop = true;
    race->changed.notify_all();
  });
  const auto firstWith = [&queries](Status status) -> const QUERY_PARAM* {
    const auto found =
        std::find_if(queries.begin(), queries.end(), [=](auto& query) { return query->status == status; });
    return found == queries.end() ? nullptr : found->get();
  };

  boost::unique_lock lock(race->mutex);
  if (!race->changed.timed_wait(lock, boost::posix_time::milliseconds(m_queryLimit.count()),
                                [&] { return race->stop || !firstWith(Status::Pending); })) {
    LogDebug("The query device process exceeds 5 seconds.");
  }
  if (const QUERY_PARAM* winner = firstWith(Status::Found)) {
    deviceId = CDeviceId{winner->family, CSerialId(winner->serial)};
    return kSuccess;
  }
  return race->stop ? kCanceled : kNoAnswer;
}

void CBrisqHandler::queryDeviceThread(const boost::shared_ptr<QUERY_PARAM>& query) {
  SQueryRace& race = *query->race;
  try {
    const std::string model = Ask(*query, query->modelRequest, "Model number is empty.");
    ThrowIfStopped(*query);
    std::string family = query->modelList->getModelFamiyName(model);
    if (family.empty()) family = query->modelList->getModelFamiyName(brisq_utility::kGenericModel);
    if (family != query->family.str()) throw CError(kFailed, kFromHandler, "Family not matched.");
    ThrowIfStopped(*query);
    std::string serial = Ask(*query, query->serialRequest, "Serial number is empty.");

    const boost::lock_guard lock(race.mutex);
    if (!race.stop.exchange(true)) {
      query->status = Status::Found;
      query->serial = std::move(serial);
    }
  } catch (const std::exception& error) {
    const boost::lock_guard lock(race.mutex);
    query->status = Status::Failed;
    LogDebug("%s:: device IP: %s, Query %s Error: %s", __func__, query->address.c_str(),
             HideCredentials(query->modelRequest.ToString(query->address)).c_str(), error.what());
  }
  race.changed.notify_all();
}

}  // namespace plenvar::brisq_handler::v1_0
