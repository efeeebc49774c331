#include "features/screens/timer/services/focus_cockpit_service.h"

namespace kelvra {

FocusCockpitService &FocusCockpitService::instance()
{
    static FocusCockpitService service;
    return service;
}

QCoro::Task<> FocusCockpitService::invalidate()
{
    m_fetchedAt = {};
    Q_EMIT invalidated();
    co_return;
}

} // namespace kelvra

#include "moc_focus_cockpit_service.cpp"
