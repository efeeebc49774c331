#pragma once
// The one routine every accepted bank answer goes through: the daily streak brought up
// to date (the reply's own block adopted, else today activated), today's streak reminder
// silenced, the streak sheet shown when the streak moved and the asking view is still
// there, and the answer achievement checks started. It changes neither XP nor the
// profile nor any question cache, and holds no state.

#include "core/user/streak/streak_result.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

// The neighbours the routine calls, in its order; the application's form reaches the
// streak, notification, profile and achievement services and the streak sheet.
class AnswerCompletionSteps {
public:
    virtual ~AnswerCompletionSteps() = default;
    virtual QCoro::Task<std::optional<StreakResult>> adoptServerStreak(Json block) = 0;
    virtual QCoro::Task<StreakResult> activateStreak() = 0;
    // Started, never awaited.
    virtual void suppressStreakReminder(int streak) = 0;
    // Completes when the sheet has closed.
    virtual QCoro::Task<> showStreakSheet(QWidget *context, StreakResult result) = 0;
    // The loaded profile's total of questions answered; none without a profile.
    [[nodiscard]] virtual std::optional<qint64> totalQuestionsAnswered() = 0;
    // Started, never awaited.
    virtual void triggerAnswerChecks(int streak, qint64 totalQuestions) = 0;

    [[nodiscard]] static AnswerCompletionSteps &application();
};

class QuestionCompletionService {
public:
    // Completes after the streak sheet, when one is shown, has closed. Never raises.
    static QCoro::Task<> handleAnswerCompleted(QPointer<QWidget> context, std::optional<Json> serverStreak = std::nullopt,
                                               AnswerCompletionSteps *steps = nullptr);
};

} // namespace kelvra
