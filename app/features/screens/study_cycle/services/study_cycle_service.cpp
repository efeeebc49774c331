#include "features/screens/study_cycle/services/study_cycle_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

StudyCycleService &StudyCycleService::instance()
{
    static StudyCycleService service;
    return service;
}

QCoro::Task<std::optional<StudyCycleState>> StudyCycleService::getState(bool force)
{
    if (!SupabaseBackend::isInitialized() || SupabaseBackend::currentUserId().isEmpty())
        co_return std::nullopt;
    const bool fresh = m_state && m_stateFetchedAt.isValid()
        && m_stateFetchedAt.msecsTo(Clock::now()) < std::chrono::milliseconds(kStateFreshFor).count();
    if (!force && fresh) {
        auto copy = m_state;
        co_return copy;
    }
    try {
        const QString key = QStringLiteral("state");
        SingleFlight<void>::Factory factory = [this] { return fetchState(); };
        co_await m_fetch.run(key, factory);
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "❌ getState:" << e.what();
    }
    auto copy = m_state;
    co_return copy;
}

QCoro::Task<> StudyCycleService::fetchState()
{
    Json params = Json::object();
    if (m_state && m_state->fingerprint && !m_state->fingerprint->isEmpty())
        params["p_known_fp"] = *m_state->fingerprint;
    const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_study_cycle_state"), params);
    if (!(reply.is_object() && readBool(reply, "unchanged") && m_state))
        m_state = StudyCycleState::fromJson(reply);
    m_stateFetchedAt = Clock::now();
    Q_EMIT changed();
}

QCoro::Task<> StudyCycleService::clearLocalCaches()
{
    m_stateFetchedAt = {};
    co_await StudyCycleDashboardService::instance().reset();
    const QString uid = SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
    if (uid.isEmpty())
        co_return;
    SettingsStore &settings = AppStorage::settings();
    settings.remove(QStringLiteral("study_cycle_state_") + uid);
    settings.remove(QStringLiteral("study_cycle_state_ts_") + uid);
}

void StudyCycleService::reset()
{
    m_state.reset();
    m_stateFetchedAt = {};
    m_windows.clear();
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_study_cycle_service.cpp"
