#include "features/screens/timer/services/focus_cockpit_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"

#include <QDebug>

namespace kelvra {

FocusCockpitService &FocusCockpitService::instance()
{
    static FocusCockpitService service;
    return service;
}

QCoro::Task<> FocusCockpitService::invalidate()
{
    m_fetchedAt = {};
    if (!SupabaseBackend::isInitialized() || SupabaseBackend::currentUserId().isEmpty())
        co_return;
    try {
        (void)co_await SupabaseBackend::client().rpc(QStringLiteral("get_focus_cockpit"));
    } catch (const std::exception &e) {
        qCDebug(lcRpc) << "⚠️ get_focus_cockpit:" << e.what();
    }
}

} // namespace kelvra
