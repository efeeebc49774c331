#pragma once
// The student's achievements as the backend counts them. The backend owns every rule;
// this service reads the catalogue with progress (kept 300 s by AchievementCacheService),
// reads another user's public list, reports what happened through the trigger checks,
// queues the unlocks those replies name (and, once per sign-in, the unlocked ones never
// announced) for their toasts, and marks notices as shown.
//
// No operation reports a backend or network failure to its caller. Every trigger may be
// started without waiting (through fireAndForget) and ends the freshness of the stored
// catalogue, so the next read goes to the backend. A failed catalogue read answers the
// stored copy, whatever its age, when there is one.

#include "core/db/timer_session_entry.h"
#include "core/models/achievement.h"
#include "core/services/achievements/achievement_cache_service.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QString>
#include <utility>
#include <vector>

namespace kelvra {

// A catalogue read and whether the backend (or a fresh copy) answered it.
struct AchievementCatalogueRead {
    std::vector<Achievement> list;
    bool succeeded = false;
};

class AchievementService {
public:
    static AchievementService &instance();

    // Callers without force share the read in flight; a forced read starts its own.
    QCoro::Task<std::vector<Achievement>> fetchWithProgress(bool forceRefresh = false);
    QCoro::Task<AchievementCatalogueRead> fetchCatalogue(bool forceRefresh = false);
    // Never cached; empty on any error.
    QCoro::Task<std::vector<Achievement>> fetchPublicAchievements(QString username);
    // Queues the unlocked achievements never announced, once per sign-in (after a read
    // that succeeded).
    QCoro::Task<> hydratePendingNotifications(bool forceRefresh = false);
    QCoro::Task<> markNotificationsShown(std::vector<QString> ids);
    QCoro::Task<> clearCache(QString uid);

    // Values of 0 or below send nothing.
    QCoro::Task<> triggerLevelCheck(int level);
    QCoro::Task<> triggerStreakCheck(int streakDays);
    QCoro::Task<> triggerSimulationsCheck(int completed);
    QCoro::Task<> triggerNacionalRankingCheck(int position);
    QCoro::Task<> triggerEstadualRankingCheck(int position);
    QCoro::Task<> triggerWeeklyTimerRankingCheck();
    QCoro::Task<> triggerStudyCycleCheck();
    QCoro::Task<> triggerAnswerChecks(int streakDays, qint64 totalQuestions);
    // Returns at once; the session's checks run without anyone waiting.
    void onTimerSessionSaved(const TimerSessionEntry &entry);

    // The checks an answer sends, in order: the streak and the total when above 0, one
    // right answer always (the backend counts from its own records).
    [[nodiscard]] static Json answerChecks(int streakDays, qint64 totalQuestions);
    [[nodiscard]] bool isHydrated() const { return m_hydrated; }
    [[nodiscard]] AchievementCacheService &cache() { return m_cache; }

private:
    AchievementService() = default;
    QCoro::Task<AchievementCatalogueRead> readCatalogue(bool forceRefresh);
    QCoro::Task<> trigger(QString type, qint64 value);
    QCoro::Task<> triggerMany(Json checks);
    QCoro::Task<> triggerSingle(QString type, int value);
    QCoro::Task<> timerSessionChecks(TimerSessionEntry entry);
    void invalidateSignedIn();
    static void pushNew(const Json &reply);

    AchievementCacheService m_cache;
    SingleFlight<AchievementCatalogueRead> m_catalogue;
    bool m_hydrated = false;
};

} // namespace kelvra
