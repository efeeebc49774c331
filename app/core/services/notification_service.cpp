#include "core/services/notification_service.h"

#include "core/router/app_router.h"

namespace kelvra {

NotificationService &NotificationService::instance()
{
    static NotificationService service;
    return service;
}

QCoro::Task<> NotificationService::init(NavigatorKey &navigatorKey)
{
    auto &self = instance();
    self.m_navigatorKey = &navigatorKey;
    self.m_initialized = true;
    co_return;
}

} // namespace kelvra
