#include "core/services/maintenance_service.h"

namespace kelvra {

MaintenanceService &MaintenanceService::instance()
{
    static MaintenanceService service;
    return service;
}

QCoro::Task<> MaintenanceService::refresh(bool, bool)
{
    co_return;
}

QCoro::Task<> MaintenanceService::initializeOnSplash()
{
    Q_EMIT changed();
    co_return;
}

} // namespace kelvra

#include "moc_maintenance_service.cpp"
