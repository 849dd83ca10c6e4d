// The requests that the model list describes, with the device's credentials.

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/camera/device_keys.h"
#include "framework/description/model_list.h"
#include "framework/services/cgi_lib.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using brisq_http_utility::kAuthAny;

constexpr int kQueryTimeoutSeconds = 4;

}  // namespace

CHandlerAuth CBrisqCamera::GetHandlerAuth() {
  const SBrisqAuth profiles = m_modelList->getDefaultAuthentication();
  return {m_deviceContext->getAuthentication(), profiles.ProfileOf(m_deviceContext->getFamilyId().str())};
}

int CBrisqCamera::GetHttpPort(int /*input*/) { return GetHandlerAuth().getPort(); }

// Where the profile leaves the method open, asks with the one that the camera last accepted. After a failure it is
// negotiated again.
template <typename Send>
CError CBrisqCamera::Query(Send send) {
  CHandlerAuth auth = GetHandlerAuth();
  if (auth.getAuthType() == kAuthAny) auth.setAuthType(m_acceptedAuth);
  CError result = send(auth);
  m_acceptedAuth = result ? kAuthAny : auth.getAuthType();
  return result;
}

CError CBrisqCamera::GetCamMultiValues(const SBrisqUrl& request, std::vector<std::string>& values) {
  return Query([&](CHandlerAuth& auth) {
    return CBrisqCgiLib::brisqCgiGetQueryResult(request, m_address, auth, values, kQueryTimeoutSeconds);
  });
}

CError CBrisqCamera::GetCamRawResponse(const SBrisqUrl& request, std::string& body) {
  return Query([&](CHandlerAuth& auth) {
    return CBrisqCgiLib::brisqCgiGetRawResponse(request, m_address, auth, body, kQueryTimeoutSeconds, /*binary=*/false);
  });
}

CError CBrisqCamera::GetCamSingleValue(const SBrisqUrl& request, std::string& value) {
  std::vector<std::string> values;
  CError result = GetCamMultiValues(request, values);
  if (!result && !values.empty()) value = values.front();
  return result;
}

// Checks what both identity queries need, then calls `ask` with the family's two requests and the device's database.
template <typename Ask>
CError CBrisqCamera::AskIdentity(const char* operation, Ask ask) {
  if (!m_deviceContext->getAuthentication().isSet()) {
    m_deviceContext->log(kLogInfo, "%s: auth is not set.", operation);
    return NoCredentialsError();
  }
  const std::unique_ptr<IConfigDbProxy> database(m_deviceContext->createDeviceDbProxy());
  if (!database) {
    m_deviceContext->log(kLogInfo, "%s:: unable to create device DB proxy", operation);
    return {kGeneralFailure, kFromHandler, "unable to create device DB proxy"};
  }
  const auto requests = m_modelList->getQueryDevice(m_deviceContext->getFamilyId().str());
  return ask(requests.first, requests.second, *database);
}

CError CBrisqCamera::PreInitGetUnitModelName(std::string& model) {
  const char* const operation = __func__;
  return AskIdentity(operation, [&](const SBrisqUrl& request, const SBrisqUrl& /*serial*/, IConfigDbProxy& database) {
    const CError answer = GetCamSingleValue(request, model);
    if (!answer && !model.empty()) return CError::Success();

    // A camera that is down while the recorder starts is taken to be the model that it was before.
    if (CString stored; database.hasKey(kModelKey) && !database.getString(kModelKey, stored)) {
      model = stored.str();
      return CError::Success();
    }
    m_deviceContext->log(kLogWarning, "%s:: device IP: %s, model query failed, Error: %s", operation, m_address.c_str(),
                         answer.what());
    return CError(kGeneralFailure, kFromHandler, "Get model number from database failed.");
  });
}

CError CBrisqCamera::PreInitGetUnitSerial(std::string& serial) {
  return AskIdentity(__func__, [&](const SBrisqUrl& /*model*/, const SBrisqUrl& request, IConfigDbProxy& /*database*/) {
    return GetCamSingleValue(request, serial);
  });
}

}  // namespace plenvar::brisq_camera_base::v1_0
