/*
 * Runs what follows a completed answer: the streak, its reminder, the sheet when due, then the
 * achievement checks. handleAnswerCompleted holds the order and the handling of streak and sheet
 * failures, while the work goes through an AnswerCompletionSteps. That is either the object passed
 * in or the shared application one, which forwards to the app's services. The streak is settled
 * first because its length is passed to the reminder and to the checks.
 */
#include "core/services/questions/question_completion_service.h"

#include "core/app/log_categories.h"
#include "core/services/smart_notification_service.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_service.h"
#include "core/widgets/streak_sheet.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {

class ApplicationCompletionSteps final : public AnswerCompletionSteps {
public:
    QCoro::Task<std::optional<StreakResult>> adoptServerStreak(Json block) override
    {
        co_return co_await StreakService::instance().adoptServerResult(block);
    }
    QCoro::Task<StreakResult> activateStreak() override { co_return co_await StreakService::instance().activateStreak(); }
    void suppressStreakReminder(int streak) override
    {
        fireAndForget(SmartNotificationService::instance().suppressStreakReminderToday(streak), "streak reminder suppression");
    }
    QCoro::Task<> showStreakSheet(QWidget *context, StreakResult result) override
    {
        co_await StreakSheet::show(context, result);
    }
    std::optional<qint64> totalQuestionsAnswered() override
    {
        const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
        return profile ? std::optional<qint64>(profile->totalQuestionsAnswered) : std::nullopt;
    }
    void triggerAnswerChecks(int streak, qint64 totalQuestions) override
    {
        fireAndForget(AchievementService::instance().triggerAnswerChecks(streak, totalQuestions), "answer achievement checks");
    }
};

} // namespace

AnswerCompletionSteps &AnswerCompletionSteps::application()
{
    // One shared object is enough because the class has no fields.
    static ApplicationCompletionSteps steps;
    return steps;
}

QCoro::Task<> QuestionCompletionService::handleAnswerCompleted(QPointer<QWidget> context, std::optional<Json> serverStreak,
                                                               AnswerCompletionSteps *steps)
{
    // A passed object is not owned and must stay alive until the task completes, as this reference
    // is still used after the last await.
    AnswerCompletionSteps &s = steps ? *steps : AnswerCompletionSteps::application();
    std::optional<StreakResult> result;
    try {
        if (serverStreak) {
            const Json block = *serverStreak;
            result = co_await s.adoptServerStreak(block);
        }
        // Reached both when no block came and when adoption returned nothing. If adoption throws,
        // control goes straight to the handler and activation is not tried.
        if (!result)
            result = co_await s.activateStreak();
    } catch (...) {
        qCWarning(lcQuestions) << "⚠️ streak after an answer failed:" << describeError(std::current_exception());
    }
    // The activation never fails; should a step raise anyway, the rest still runs on
    // an already-counted day with no length known.
    const StreakResult streak = result.value_or(StreakResult());
    s.suppressStreakReminder(streak.newStreak);
    // The widget may have been destroyed during the awaits above; QPointer then reads as null, so
    // it is tested here and not at the start.
    if (streak.shouldShowDialog() && context) {
        try {
            QWidget *view = context.data();
            co_await s.showStreakSheet(view, streak);
        } catch (...) {
            // Caught separately so that a sheet failure does not stop the achievement checks.
            qCWarning(lcQuestions) << "⚠️ streak sheet failed:" << describeError(std::current_exception());
        }
    }
    const qint64 answered = s.totalQuestionsAnswered().value_or(0);
    // Adds this answer to the cached total: 41 is passed on as 42, and with no cached profile 0
    // becomes 1.
    s.triggerAnswerChecks(streak.newStreak, answered + 1);
}

} // namespace kelvra
