/*
 * Runs the follow-up work of a saved session as one coroutine over a table of replaceable steps,
 * and words the celebrations that come out of it. defaults() binds the steps to the app-wide
 * services. runAfterSessionSaved() awaits some of them and merely starts others; the StreakResult
 * of the first feeds the reminder, the sheet and the achievement check. The celebrations it
 * returns are variants, which focusCelebrationText() turns into Portuguese toast lines one at a
 * time.
 */
#include "features/screens/timer/controllers/timer_save_flow.h"

#include "core/app/log_categories.h"
#include "core/services/smart_notification_service.h"
#include "core/user/streak/streak_service.h"
#include "core/widgets/streak_sheet.h"
#include "core/models/timer_session_limits.h"
#include "core/services/ranking/timer_weekly_ranking_service.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {
// «5h20», «45min».
QString tsfDuration(int seconds)
{
    // Seconds are cut, not rounded: 3599 s gives 59 and reads "59min".
    const int minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("%1min").arg(minutes);
    // The minutes are padded to two digits, so 3900 s reads "1h05" and 7200 s reads "2h00".
    return QStringLiteral("%1h%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

TimerSaveSteps TimerSaveSteps::defaults()
{
    TimerSaveSteps s;
    s.activateStreak = []() -> QCoro::Task<StreakResult> { co_return co_await StreakService::instance().activateStreak(); };
    s.suppressStreakReminder = [](int streak) {
        fireAndForget(SmartNotificationService::instance().suppressStreakReminderToday(streak), "streak reminder suppression");
    };
    s.showStreakSheet = [](QWidget *context, StreakResult result) -> QCoro::Task<> { co_await StreakSheet::show(context, result); };
    s.triggerStreakCheck = [](int streak) {
        fireAndForget(AchievementService::instance().triggerStreakCheck(streak), "timer streak achievements");
    };
    s.invalidateRanking = [] { fireAndForget(TimerWeeklyRankingService::instance().invalidateAll(), "timer ranking invalidate"); };
    // The celebrations are taken only once invalidate() has finished, so those queued by that
    // fetch are included.
    s.refreshCelebrations = []() -> QCoro::Task<std::vector<FocusCelebration>> {
        (void)co_await FocusCockpitService::instance().invalidate();
        co_return FocusCockpitService::instance().takeCelebrations();
    };
    return s;
}

// The entry and the steps are taken by value, so they live in the coroutine's frame while it is
// suspended, whatever the caller does with its own.
QCoro::Task<std::vector<FocusCelebration>> runAfterSessionSaved(QPointer<QWidget> context, TimerSessionEntry entry,
                                                                TimerSaveSteps steps)
{
    if (TimerSessionLimits::isFocus(entry.activityType)) {
        // If the activation throws, this default result stays in place and the steps below run
        // with its newStreak.
        StreakResult streak;
        try {
            streak = co_await steps.activateStreak();
        } catch (...) {
            qCWarning(lcScreens) << "⚠️ streak after a focus session failed:" << describeError(std::current_exception());
        }
        steps.suppressStreakReminder(streak.newStreak);
        // The pointer is tested after the wait because the page may have been destroyed meanwhile;
        // then the sheet is skipped and the rest goes on.
        if (streak.shouldShowDialog() && context) {
            try {
                QWidget *view = context.data();
                co_await steps.showStreakSheet(view, streak);
            } catch (...) {
                qCWarning(lcScreens) << "⚠️ streak sheet failed:" << describeError(std::current_exception());
            }
        }
        steps.triggerStreakCheck(streak.newStreak);
    }
    steps.invalidateRanking();
    // Stays empty when the refresh throws, so the caller simply has nothing to present.
    std::vector<FocusCelebration> out;
    try {
        out = co_await steps.refreshCelebrations();
    } catch (...) {
        qCWarning(lcScreens) << "⚠️ cockpit after a save failed:" << describeError(std::current_exception());
    }
    co_return out;
}

QString focusCelebrationText(const FocusCelebration &celebration)
{
    struct Texts {
        QString operator()(const FocusMilestoneCelebration &c) const
        {
            return QStringLiteral("🏆 %1 horas de Modo Foco! Cada hora dessas conta.").arg(c.hours);
        }
        QString operator()(const FocusGoalCelebration &c) const
        {
            // The goal is held in minutes and tsfDuration() takes seconds: 150 becomes 9000 and
            // reads "2h30".
            QString t = QStringLiteral("🎯 Meta da semana batida: %1 de foco!").arg(tsfDuration(c.goalMinutes * 60));
            if (c.bonusXp > 0)
                t += QStringLiteral(" +%1 XP de bônus.").arg(c.bonusXp);
            return t;
        }
        QString operator()(const FocusRecordCelebration &c) const
        {
            switch (c.kind) {
            case FocusRecordKind::session: return QStringLiteral("⚡ Nova sessão mais longa: %1").arg(tsfDuration(c.seconds));
            case FocusRecordKind::day: return QStringLiteral("⚡ Recorde de foco num dia: %1").arg(tsfDuration(c.seconds));
            case FocusRecordKind::week: return QStringLiteral("⚡ Sua melhor semana de foco: %1").arg(tsfDuration(c.seconds));
            }
            return {};
        }
        QString operator()(const FocusRankCelebration &c) const
        {
            QString t = QStringLiteral("📈 Você subiu para o %1º lugar da semana").arg(c.position);
            if (c.aheadHandle)
                t += QStringLiteral(", passando ") + *c.aheadHandle;
            // The "!" is added last, so it closes the sentence with or without the overtaken
            // handle.
            return t + QLatin1Char('!');
        }
    };
    // The overload is picked by the alternative the variant holds; a new kind of celebration needs
    // its own overload above.
    return std::visit(Texts{}, celebration);
}

} // namespace kelvra
