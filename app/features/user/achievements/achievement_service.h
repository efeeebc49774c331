#pragma once
// The student's achievements as the backend counts them. This form loads the catalogue
// with progress ("get_achievements_with_progress") and queues the unlocked ones never
// announced, once per sign-in, and runs the level check that the level-up overlay starts
// and the answer checks that every accepted bank answer starts; the other triggers and
// the stored catalogue come with the achievements feature.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <vector>

namespace kelvra {

class AchievementService {
public:
    static AchievementService &instance();
    // Never fails; empty when signed out or on any error.
    QCoro::Task<std::vector<Json>> fetchWithProgress(bool forceRefresh = false);
    // Raises when the load fails (callers start it and ignore errors).
    QCoro::Task<> hydratePendingNotifications(bool forceRefresh = false);
    QCoro::Task<> clearCache(QString uid);
    // Levels above 0: "trigger_achievement_check" for "level_reached", the newly unlocked
    // achievements queued for their toasts; a failure is only logged. Completes when done.
    QCoro::Task<> triggerLevelCheck(int level);
    // With a signed-in user, one "trigger_achievement_checks" with the streak (when above
    // 0), the questions answered (when above 0) and one right answer; the backend counts
    // from its own records. Unlocks are queued for their toasts; a failure is only logged.
    QCoro::Task<> triggerAnswerChecks(int streak, qint64 totalQuestions);
    // The checks as sent.
    [[nodiscard]] static Json answerChecks(int streak, qint64 totalQuestions);

private:
    QCoro::Task<std::vector<Json>> load();
    static void queueUnlocked(const Json &reply);
    bool m_hydrated = false;
};

} // namespace kelvra
