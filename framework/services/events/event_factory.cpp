#include "framework/services/events/event_factory.h"

#include "framework/services/events/event_connection.h"
#include "framework/services/events/event_service.h"

namespace plenvar::brisq_utility::inline v1_0 {

CReplaceable<CBrisqEventObjFactory::CreateConnection> CBrisqEventObjFactory::createC(&CBrisqEventConnection::Create);
CReplaceable<CBrisqEventObjFactory::CreateService> CBrisqEventObjFactory::createS(&CBrisqEventService::Create);

}  // namespace plenvar::brisq_utility::v1_0
