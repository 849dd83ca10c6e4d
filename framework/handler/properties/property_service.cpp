// The controller's property batches, and the way from a property's name to its group's reader or writer.

#include "framework/handler/brisq_controller.h"
#include "framework/handler/properties/property_access.h"

namespace plenvar::brisq_controller::inline v1_0 {
namespace {

using brisq_handler_base::lookUpPropertyId;
using brisq_handler_base::PropertyGroup;

constexpr int kAudioInputLimit = 8;

enum class Direction { Read, Write };

// The error record for the exception that is being handled.
CError DescribeFailure(Direction direction, const CProperty& property) {
  try {
    throw;
  } catch (const IIncompleteError& error) {
    return {kBadArgument, kFromHandler, error.getMessage().str()};
  } catch (const ITypeError& error) {
    return {kTypeError, kFromHandler, error.getMessage().str()};
  } catch (const IRangeError& error) {
    return {kOutOfRange, kFromHandler, error.getMessage().str()};
  } catch (const IPropertyError& error) {
    if (direction == Direction::Write && dynamic_cast<const IAccessError*>(&error)) {
      return {kInvalidRequest, kFromHandler, error.getMessage().str()};
    }
    return {kFailed, kFromUnspecified, error.getMessage().str()};
  } catch (...) {
    const char* text = direction == Direction::Read ? "Unable to get property=" : "Unable to set property=";
    return {kFailed, kFromUnspecified, text + property.getName().str()};
  }
}

// Each property fails alone, so the batch itself succeeds.
template <typename Request, typename Answer>
CError AnswerEach(Direction direction, const CVector<Request>& requests, CVector<CPropertyResponse>& responses,
                  Answer answer) {
  for (const Request& request : requests) {
    try {
      responses.push_back(answer(request));
    } catch (...) {
      responses.emplace_back(CValueProperty(request), DescribeFailure(direction, request));
    }
  }
  return CError::Success();
}

}  // namespace

CAsyncOp CBrisqController::getProperties(PropReq request, const CVector<CProperty>& properties,
                                         CVector<CPropertyResponse>& responses, const CCallback& callback) {
  const CAuthentication login = m_context->getAuthentication();
  return m_worker.Queue(
      callback, [=, this, &responses](auto& done) { GetPropertiesAsync(request, properties, responses, done, login); });
}

CAsyncOp CBrisqController::setProperties(const CVector<CValueProperty>& properties,
                                         CVector<CPropertyResponse>& responses, const CCallback& callback) {
  const CAuthentication login = m_context->getAuthentication();
  return m_worker.Queue(callback,
                        [=, this, &responses](auto& done) { SetPropertiesAsync(properties, responses, done, login); });
}

void CBrisqController::GetPropertiesAsync(PropReq /*request*/, const CVector<CProperty>& properties,
                                          CVector<CPropertyResponse>& responses, const CCallback& callback,
                                          CAuthentication /*authentication*/) {
  const auto read = [this](const CProperty& property) { return m_cache[property]; };
  Call(callback, IfInitialized([&] { return AnswerEach(Direction::Read, properties, responses, read); }));
}

void CBrisqController::SetPropertiesAsync(const CVector<CValueProperty>& properties,
                                          CVector<CPropertyResponse>& responses, const CCallback& callback,
                                          CAuthentication /*authentication*/) {
  const auto write = [this](const CValueProperty& property) { return SetProperty(property); };
  const CError result = IfInitialized([&] { return AnswerEach(Direction::Write, properties, responses, write); });
  m_cache.EraseAll();  // one setting can change the value or the range of any other
  Call(callback, result);
}

CPropertyResponse CBrisqController::GetProperty(const CProperty& property) {
  CValueProperty value(property);
  const auto* entry = lookUpPropertyId(property.getName().str());
  if (!entry) return {value, UnsupportedPropertyError()};
  // The interface properties are how the host learns that the device is back.
  if (!m_camera->IsDeviceOnline(0) && entry->group != PropertyGroup::Interface) {
    return {value, CError(kAccessFailure, kFromDevice, "Device inaccessible")};
  }

  CRanged range;
  const CError result = ReadProperty(entry->group, value, range, entry->id);
  CPropertyResponse response(std::move(value), std::move(range));
  response.setError(result);
  return response;
}

CPropertyResponse CBrisqController::SetProperty(const CValueProperty& property) {
  const auto* entry = lookUpPropertyId(property.getName().str());
  return {property, entry ? WriteProperty(entry->group, property, entry->id) : UnsupportedPropertyError()};
}

SAudioStreamId CBrisqController::GetAudioStreamParam(const CProperty& property) {
  const auto id = SAudioStreamId::FromString(param::StreamText::From(property));
  if (!id) throw CParamTypeError(property.getName(), "stream", "failed to parse audio stream ID");
  if (id->input < 0 || id->input >= kAudioInputLimit) throw CParamRangeError(property.getName(), "input");
  if (id->codec < handler_impl::AudioCodec_G711A || id->codec > handler_impl::AudioCodec_Aac) {
    throw CParamRangeError(property.getName(), "codec");
  }
  return *id;
}

CError CBrisqController::ReadProperty(PropertyGroup group, CValueProperty& value, CRanged& range, EP_PROPERTY_ID id) {
  using Reader = CError (CBrisqController::*)(CValueProperty&, CRanged&, EP_PROPERTY_ID);
  static constexpr std::pair<PropertyGroup, Reader> kReaders[] = {
      {PropertyGroup::Unit, &CBrisqController::GetUnitProperty},
      {PropertyGroup::Interface, &CBrisqController::GetInterfaceProperty},
      {PropertyGroup::Camera, &CBrisqController::GetCameraProperty},
      {PropertyGroup::Lens, &CBrisqController::GetLensProperty},
      {PropertyGroup::Vpa, &CBrisqController::GetVpaProperty},
      {PropertyGroup::VideoCodec, &CBrisqController::GetVideoCodecProperty},
      {PropertyGroup::VideoResource, &CBrisqController::GetVideoResourceProperty},
      {PropertyGroup::AudioInput, &CBrisqController::GetAudioInputProperty},
      {PropertyGroup::Ptz, &CBrisqController::GetPtzProperty},
      {PropertyGroup::PtzMethods, &CBrisqController::GetPtzProperty},
      {PropertyGroup::VideoEvent, &CBrisqController::GetVideoEventProperty},
      {PropertyGroup::VideoAnalytics, &CBrisqController::GetVideoAnalyticsProperty},
      {PropertyGroup::DryContact, &CBrisqController::GetDryContactProperty},
      {PropertyGroup::RelayOutput, &CBrisqController::GetRelayOutputProperty},
  };
  for (const auto& [served, reader] : kReaders) {
    if (served == group) return (this->*reader)(value, range, id);
  }
  return UnsupportedPropertyError();
}

CError CBrisqController::WriteProperty(PropertyGroup group, const CValueProperty& value, EP_PROPERTY_ID id) {
  using Writer = CError (CBrisqController::*)(const CValueProperty&, EP_PROPERTY_ID);
  static constexpr std::pair<PropertyGroup, Writer> kWriters[] = {
      {PropertyGroup::Camera, &CBrisqController::SetCameraProperty},
      {PropertyGroup::Lens, &CBrisqController::SetLensProperty},
      {PropertyGroup::Vpa, &CBrisqController::SetVpaProperty},
      {PropertyGroup::VideoCodec, &CBrisqController::SetVideoCodecProperty},
      {PropertyGroup::VideoResource, &CBrisqController::SetVideoResourceProperty},
      {PropertyGroup::AudioInput, &CBrisqController::SetAudioInputProperty},
      {PropertyGroup::Ptz, &CBrisqController::SetPtzProperty},
      {PropertyGroup::VideoEvent, &CBrisqController::SetVideoEventProperty},
      {PropertyGroup::VideoAnalytics, &CBrisqController::SetVideoAnalyticsProperty},
      {PropertyGroup::DryContact, &CBrisqController::SetDryContactProperty},
      {PropertyGroup::RelayOutput, &CBrisqController::SetRelayOutputProperty},
  };
  for (const auto& [served, writer] : kWriters) {
    if (served == group) return (this->*writer)(value, id);
  }
  return UnsupportedOperationError();
}

}  // namespace plenvar::brisq_controller::v1_0
