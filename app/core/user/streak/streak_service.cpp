#include "core/user/streak/streak_service.h"

#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/streak/streak_notifier.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QCoroSignal>
#include <QDebug>
#include <stdexcept>

namespace kelvra {

using backend_client::QueryResult;

struct StreakService::StartupLoad {
    bool done = false;
    std::optional<StreakData> value;
    std::exception_ptr error;
};

namespace {
const bool kResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::streak, "StreakService", [](QString uid) { return StreakService::instance().clearCache(uid); });

QDateTime nowLocal()
{
    return Clock::now().toLocalTime();
}
} // namespace

StreakService &StreakService::instance()
{
    static StreakService service;
    return service;
}

QCoro::Task<std::optional<StreakData>> StreakService::initializeOnSplash()
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    if (m_cached && m_loadedThisRun) {
        std::optional<StreakData> copy = m_cached;
        co_return copy;
    }
    if (!m_startupLoad) {
        if (auto stored = storedCopy(uid); stored && stored->status() == StreakStatus::ativo) {
            m_cached = stored;
            m_loadedThisRun = true;
            StreakNotifier::instance().setValue(stored);
            co_return stored;
        }
        m_loadedThisRun = true;
        m_startupLoad = std::make_shared<StartupLoad>();
        fireAndForget(runStartupLoad(uid, m_startupLoad), "streak start-up load");
    }
    const auto load = m_startupLoad;
    while (!load->done)
        (void)co_await waitForSignal(this, &StreakService::startupLoadFinished);
    if (load->error)
        std::rethrow_exception(load->error);
    std::optional<StreakData> copy = load->value;
    co_return copy;
}

QCoro::Task<> StreakService::runStartupLoad(QString uid, std::shared_ptr<StartupLoad> load)
{
    try {
        auto value = co_await fetchReadOnly(uid);
        if (!load->done) { // not failed by a sign-out meanwhile
            if (value) {
                m_cached = value;
                StreakNotifier::instance().setValue(value);
            }
            load->value = value;
        }
    } catch (...) {
        load->error = std::current_exception();
    }
    load->done = true;
    if (m_startupLoad == load)
        m_startupLoad.reset();
    Q_EMIT startupLoadFinished();
}

QCoro::Task<std::optional<StreakData>> StreakService::fetchReadOnly(QString uid)
{
    try {
        auto query = SupabaseBackend::client().from(QStringLiteral("user_streaks"));
        query.select(QStringLiteral("current_streak, last_activity_date")).eq(QStringLiteral("user_id"), uid).maybeSingle();
        const QueryResult result = co_await query.execute();
        const Json row = result.data.is_object() ? result.data : Json::object();
        const int streak = static_cast<int>(readInt(row, "current_streak", 0));
        QDateTime last = StreakData::parseTime(readString(row, "last_activity_date"));
        if (!last.isValid())
            last = nowLocal().addSecs(-172800); // a missing date never reads as alive
        store(uid, streak, last);
        co_return StreakData{streak, last, nowLocal()};
    } catch (const std::exception &e) {
        qDebug() << "⚠️ streak fetch failed; using the stored copy:" << e.what();
    }
    co_return storedCopy(uid);
}

QCoro::Task<std::optional<StreakData>> StreakService::getStreakNoNetwork()
{
    if (m_cached) {
        std::optional<StreakData> copy = m_cached;
        co_return copy;
    }
    co_return storedCopy(SupabaseBackend::currentUserId());
}

QCoro::Task<> StreakService::clearCache(QString userIdOverride)
{
    const QString uid = userIdOverride.isEmpty() ? SupabaseBackend::currentUserId() : userIdOverride;
    m_cached.reset();
    m_loadedThisRun = false;
    if (const auto load = std::exchange(m_startupLoad, nullptr)) {
        load->error = std::make_exception_ptr(std::runtime_error("Sessão encerrada durante o fetch"));
        load->done = true;
        Q_EMIT startupLoadFinished();
    }
    if (!uid.isEmpty())
        AppStorage::settings().remove(QLatin1String(kStoreKeyPrefix) + uid);
    StreakNotifier::instance().setValue(std::nullopt);
    co_return;
}

std::optional<StreakData> StreakService::storedCopy(const QString &uid)
{
    if (uid.isEmpty())
        return std::nullopt;
    const auto text = AppStorage::settings().getString(QLatin1String(kStoreKeyPrefix) + uid);
    const auto json = text ? parseJson(*text) : std::nullopt;
    if (!json)
        return std::nullopt;
    auto data = StreakData::fromJson(*json);
    if (data && data->currentStreak > 0 && data->status() == StreakStatus::desativado) {
        // Broken since it was stored: keep the day, drop the count.
        store(uid, 0, data->lastActivityDate);
        data = StreakData{0, data->lastActivityDate, nowLocal()};
    }
    return data;
}

void StreakService::store(const QString &uid, int streak, const QDateTime &lastActivity)
{
    AppStorage::settings().setString(QLatin1String(kStoreKeyPrefix) + uid,
                                     toJsonText(StreakData{streak, lastActivity, nowLocal()}.toJson()));
}

} // namespace kelvra
