/*
 * Loads the streak at start-up, counts today's study through the backend or from a block another
 * procedure returned, and spreads the outcome. Both counting routes pass through promote and then
 * apply, which updates the store, m_cached, the profile and the notifier. The start-up load runs
 * beside them, shared by its callers through a StartupLoad, and yields to m_cached when
 * m_appliedCount shows that a day was counted meanwhile.
 */
#include "core/user/streak/streak_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_notifier.h"
#include "core/utils/study_day.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <stdexcept>

namespace kelvra {

using backend_client::QueryResult;

// Shared by the running load, its waiters and clearCache, each through a shared pointer. done is
// the only end mark: a sign-out sets it early, with an error, while the request may still be under
// way.
struct StreakService::StartupLoad {
    bool done = false;
    std::optional<StreakData> value;
    std::exception_ptr error;
};

namespace {
const bool kStreakServiceResetRegistered = AccountDataResets::addSignedOutReset(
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
    // A streak held only because a day was counted does not stop here: m_loadedThisRun must be set
    // too, so the start-up path still runs once.
    if (m_cached && m_loadedThisRun) {
        std::optional<StreakData> copy = m_cached;
        co_return copy;
    }
    if (!m_startupLoad) {
        const std::optional<StreakData> stored = co_await m_store.get(uid);
        // Only a copy counted today settles the matter without the network. One from yesterday
        // goes on to the backend, where today may already be counted.
        if (stored && stored->status() == StreakStatus::ativo) {
            qCDebug(lcRpc) << "✅ Splash: streak ativo em cache (" << stored->currentStreak << ")";
            m_cached = stored;
            m_loadedThisRun = true;
            StreakNotifier::instance().setValue(stored);
            co_return stored;
        }
        // The store read above was awaited, so another caller may have got further. A set flag
        // with no load in the slot means the loading is over; its result in m_cached is preferred
        // to the stored copy.
        if (m_loadedThisRun && !m_startupLoad) {
            std::optional<StreakData> copy = stored;
            if (m_cached)
                copy = m_cached;
            co_return copy;
        }
        // Checked again for the same reason: a load begun during the await is joined, not doubled.
        if (!m_startupLoad) {
            m_loadedThisRun = true;
            m_startupLoad = std::make_shared<StartupLoad>();
            fireAndForget(runStartupLoad(uid, m_startupLoad), "streak start-up load");
        }
    }
    // A local pointer keeps the outcome readable after runStartupLoad empties the slot.
    const auto load = m_startupLoad;
    // A load already finished skips the wait, so its signal cannot be missed. The loop is needed
    // because the signal does not say which load ended.
    while (!load->done)
        (void)co_await waitForSignal(this, &StreakService::startupLoadFinished);
    // Waiters cut off by a sign-out receive its error here, so callers must be ready for an
    // exception.
    if (load->error)
        std::rethrow_exception(load->error);
    std::optional<StreakData> copy = load->value;
    co_return copy;
}

QCoro::Task<> StreakService::runStartupLoad(QString uid, std::shared_ptr<StartupLoad> load)
{
    // Taken before the request. If it was 2 and an activation makes it 3, the row read may predate
    // that count, so m_cached wins below.
    const quint64 appliedBefore = m_appliedCount;
    std::optional<StreakData> value;
    std::exception_ptr error;
    try {
        value = co_await fetchReadOnly(uid, load);
    } catch (...) {
        error = std::current_exception();
    }
    if (load->done) { // cut by a sign-out: its waiters were told, nothing of it is kept
        Q_EMIT startupLoadFinished();
        co_return;
    }
    if (!error) {
        if (m_appliedCount != appliedBefore) {
            value = m_cached; // a day counted meanwhile is newer than what was read
        } else if (value) {
            m_cached = value;
            StreakNotifier::instance().setValue(value);
        }
    }
    // The outcome is filled in before done and the signal, since waiters read it as soon as they
    // wake.
    load->value = value;
    load->error = error;
    load->done = true;
    // forgetRunForTests can empty the slot while this load runs and let another begin; that newer
    // one must stay.
    if (m_startupLoad == load)
        m_startupLoad.reset();
    Q_EMIT startupLoadFinished();
}

QCoro::Task<std::optional<StreakData>> StreakService::fetchReadOnly(QString uid, std::shared_ptr<StartupLoad> load)
{
    try {
        auto query = SupabaseBackend::client().from(QStringLiteral("user_streaks"));
        query.select(QStringLiteral("current_streak, last_activity_date")).eq(QStringLiteral("user_id"), uid).maybeSingle();
        const QueryResult result = co_await query.execute();
        // No row is treated as an empty one: count 0 and no date.
        Json row = Json::object();
        if (result.data.is_object())
            row = result.data;
        const int streak = static_cast<int>(readInt(row, "current_streak", 0));
        QDateTime last;
        if (const auto text = optString(row, "last_activity_date")) {
            last = StreakData::parseTime(*text);
            if (!last.isValid())
                throw std::runtime_error("last_activity_date is not a date");
        } else {
            // If today is the 10th this gives the 8th, which status() reads as broken whatever the
            // count.
            last = StreakData::dayKey(StudyDay::today().addDays(-2)); // a missing date never reads as alive
        }
        // Tested before the save: a sign-out during the request has cleared the store, and saving
        // now would bring the entry back.
        if (load->done)
            co_return std::nullopt;
        co_await m_store.save(streak, last, uid);
        co_return StreakData{streak, last, nowLocal()};
    } catch (const std::exception &e) {
        qCWarning(lcRpc) << "❌ Erro no read-only (offline?): " << e.what();
    }
    if (load->done)
        co_return std::nullopt;
    co_return co_await m_store.get(uid);
}

QCoro::Task<StreakResult> StreakService::activateStreak()
{
    const QString uid = SupabaseBackend::currentUserId();
    // The default result: count 0, already counted, not failed.
    if (uid.isEmpty())
        co_return StreakResult{};
    if (m_cached && m_cached->status() == StreakStatus::ativo)
        co_return StreakResult::fromCache(m_cached->currentStreak); // at most one call per study day and run
    // Activations that overlap share one call.
    SingleFlight<StreakResult>::Factory start = [this, uid] { return callUpdateDailyStreak(uid); };
    // Keyed by user, so an activation after an account change does not join the earlier account's
    // call.
    const QString key = uid;
    co_return co_await m_activation.run(key, start);
}

QCoro::Task<StreakResult> StreakService::callUpdateDailyStreak(QString uid)
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("update_daily_streak"));
        if (!reply.is_object())
            throw std::runtime_error("the streak reply is not an object");
        // The reply belongs to the account that asked. Throwing skips apply, so the new account's
        // streak is untouched and the caller gets a failed result.
        if (uid != SupabaseBackend::currentUserId())
            throw std::runtime_error("the session changed during the call");
        // promote has to come before apply, because it judges the reply against the m_cached that
        // apply replaces.
        const StreakResult result = promote(StreakResult::fromSupabase(reply), m_cached);
        apply(uid, result);
        qCDebug(lcRpc) << "✅ RPC: " << result.debugText();
        co_return result;
    } catch (const std::exception &e) {
        qCWarning(lcRpc) << "❌ Erro no RPC — streak de hoje NÃO confirmado: " << e.what();
    }
    // Shows the last count known, marked failed. m_cached is unchanged, so the next activation
    // tries the call again.
    co_return StreakResult::fromCache(m_cached ? m_cached->currentStreak : 0, true);
}

QCoro::Task<std::optional<StreakResult>> StreakService::adoptServerResult(Json block)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (!block.is_object() || uid.isEmpty())
        co_return std::nullopt;
    try {
        const StreakResult result = promote(StreakResult::fromSupabase(block), m_cached);
        apply(uid, result);
        qCDebug(lcRpc) << "✅ Streak adotado de outra RPC: " << result.debugText();
        co_return result;
    } catch (const std::exception &e) {
        qCWarning(lcRpc) << "❌ adoptServerResult: " << e.what();
    }
    co_return std::nullopt;
}

StreakResult StreakService::promote(const StreakResult &result, const std::optional<StreakData> &cached)
{
    if (result.failed || result.shouldShowDialog() || result.newStreak <= 0)
        return result;
    // "Already counted" is news when nothing here knew of today's count, for example when another
    // procedure counted it. With 6 held from yesterday, a reply of 7 becomes updated and a reply
    // of 1 becomes reset; with nothing held, 1 becomes updated.
    if (cached && cached->status() == StreakStatus::ativo)
        return result;
    const int previous = cached ? cached->currentStreak : 0;
    StreakResult promoted = result;
    promoted.status = result.newStreak == 1 && previous > 1 ? StreakUpdateStatus::reset : StreakUpdateStatus::updated;
    promoted.failed = false;
    return promoted;
}

// The day counted is the study day itself, not the device's local date: far from
// UTC−3 the two differ for hours, and a streak counted minutes ago would read broken.
void StreakService::apply(const QString &uid, const StreakResult &result)
{
    const QDateTime day = StreakData::dayKey(StudyDay::today());
    // Store, m_cached and the counter are set before the profile and the notifier, whose listeners
    // may run at once and read the streak back.
    StreakCacheService::write(uid, result.newStreak, day);
    m_cached = StreakData{result.newStreak, day, nowLocal()};
    ++m_appliedCount;
    UserProfileService::instance().updateStreakInMemory(result.newStreak);
    StreakNotifier::instance().setValue(m_cached);
    // A result with nothing to celebrate leaves an earlier pending celebration in place.
    if (result.shouldShowDialog())
        m_pendingCelebration = result;
}

QCoro::Task<std::optional<StreakData>> StreakService::getStreakNoNetwork()
{
    if (m_cached) {
        std::optional<StreakData> copy = m_cached;
        co_return copy;
    }
    // The stored copy is returned without being put in m_cached, so this read does not affect the
    // start-up load.
    co_return co_await m_store.get(SupabaseBackend::currentUserId());
}

void StreakService::forgetRunForTests()
{
    m_cached.reset();
    m_loadedThisRun = false;
    m_pendingCelebration.reset();
    m_startupLoad.reset();
    StreakNotifier::instance().setValue(std::nullopt);
}

QCoro::Task<> StreakService::clearCache(QString userIdOverride)
{
    const QString uid = userIdOverride.isEmpty() ? SupabaseBackend::currentUserId() : userIdOverride;
    m_cached.reset();
    m_loadedThisRun = false;
    m_pendingCelebration.reset();
    // The slot is emptied before the waiters wake, so whoever starts over gets a new load. Setting
    // done also tells the running request to keep nothing.
    if (const auto load = std::exchange(m_startupLoad, nullptr)) {
        load->error = std::make_exception_ptr(std::runtime_error("Sessão encerrada durante o fetch"));
        load->done = true;
        Q_EMIT startupLoadFinished();
    }
    StreakNotifier::instance().setValue(std::nullopt);
    // The store comes last: memory and views are already empty when this await can suspend.
    co_await m_store.clear(uid);
}

} // namespace kelvra

#include "moc_streak_service.cpp"
