#pragma once
// The signed-in user's streak, read-only at start-up from "user_streaks", counted for
// today through "update_daily_streak" at most once per study day and run, kept in memory
// and in the settings store (StreakCacheService), published through StreakNotifier and
// copied into the memory profile. A newly counted day waits as the pending celebration.

#include "core/user/streak/streak_cache_service.h"
#include "core/user/streak/streak_data.h"
#include "core/user/streak/streak_result.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

class StreakService : public QObject {
    Q_OBJECT
public:
    static StreakService &instance();

    // The stored streak when it is alive today, else one shared read-only fetch. A
    // failed fetch raises (callers ignore it).
    QCoro::Task<std::optional<StreakData>> initializeOnSplash();
    // Counts today's study; never throws (failed, with the last known count, when the
    // backend did not confirm).
    QCoro::Task<StreakResult> activateStreak();
    // Applies the "streak" block another procedure returned; none when it is not one,
    // nobody is signed in, or it cannot be applied.
    QCoro::Task<std::optional<StreakResult>> adoptServerResult(Json block);
    // Never the network: the memory copy, else the stored one.
    QCoro::Task<std::optional<StreakData>> getStreakNoNetwork();
    // Forgets the user's streak in memory and in the store, and the pending celebration;
    // a start-up fetch still in flight fails with "Sessão encerrada durante o fetch".
    QCoro::Task<> clearCache(QString userIdOverride = {});

    // A reply that says "already counted" while this device has not seen today counted
    // is a new day for it (counted by another procedure or another device).
    [[nodiscard]] static StreakResult promote(const StreakResult &result, const std::optional<StreakData> &cached);

    // The last newly counted day not yet celebrated; the streak sheet clears it when it
    // opens, the study-cycle flows take it.
    [[nodiscard]] const std::optional<StreakResult> &pendingCelebration() const { return m_pendingCelebration; }
    void clearPendingCelebration() { m_pendingCelebration.reset(); }
    [[nodiscard]] std::optional<StreakResult> takePendingCelebration() { return std::exchange(m_pendingCelebration, std::nullopt); }

    [[nodiscard]] const std::optional<StreakData> &cachedStreak() const { return m_cached; }

    // Tests: forgets what this run knows, as a restart does; the stored copy stays.
    void forgetRunForTests();

Q_SIGNALS:
    // A start-up load ended (also one cut by a sign-out, once its fetch is back).
    void startupLoadFinished();

private:
    struct StartupLoad;
    QCoro::Task<> runStartupLoad(QString uid, std::shared_ptr<StartupLoad> load);
    QCoro::Task<std::optional<StreakData>> fetchReadOnly(QString uid, std::shared_ptr<StartupLoad> load);
    QCoro::Task<StreakResult> callUpdateDailyStreak(QString uid);
    void apply(const QString &uid, const StreakResult &result);

    StreakCacheService m_store;
    std::optional<StreakData> m_cached;
    bool m_loadedThisRun = false;
    std::shared_ptr<StartupLoad> m_startupLoad;
    std::optional<StreakResult> m_pendingCelebration;
    SingleFlight<StreakResult> m_activation;
    quint64 m_appliedCount = 0; // results applied this run; a slower start-up load yields to them
};

} // namespace kelvra
