/*
 * Passes the timer's notices to the local notification service. The show and schedule methods have
 * TimerNotificationTexts build the content, and every call to the service runs inside
 * withTimerNotifications(), which keeps exceptions from the timer. Cancelling works by the same
 * fixed ids that the texts put on the content.
 */
#include "features/screens/timer/services/timer_notification_service.h"

#include "core/app/log_categories.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

namespace {
// Runs one call of the notification service; a failure is written down and swallowed.
template<typename Call>
void withTimerNotifications(const char *what, Call call)
{
    // The call runs before this function returns, so the callers' lambdas can capture their
    // arguments by reference. A missing service is logged at debug level, an exception as a
    // warning.
    try {
        auto *local = NotificationService::instance().notifications();
        if (!local) {
            qCDebug(lcNotify) << "🔔 no notification service; timer" << what << "skipped";
            return;
        }
        call(*local);
    } catch (const std::exception &e) {
        qCWarning(lcNotify) << "⚠️ timer" << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcNotify) << "⚠️ timer" << what << "failed";
    }
}
} // namespace

TimerNotificationService &TimerNotificationService::instance()
{
    static TimerNotificationService service;
    return service;
}

void TimerNotificationService::showOngoingTimer(const OngoingTimerNotice &notice)
{
    withTimerNotifications("ongoing notification", [&](system::LocalNotifications &local) {
        // The current time is passed in, so the elapsed and remaining minutes in the text are
        // those of this moment. A refusal comes back as false rather than as an exception and is
        // logged here.
        if (!local.create(TimerNotificationTexts::ongoing(notice, Clock::nowMs())))
            qCWarning(lcNotify) << "⚠️ the ongoing timer notification was not shown";
    });
}

void TimerNotificationService::scheduleCompletion(const TimerCompletionNotice &notice, const QDateTime &completesAt)
{
    // A time equal to now is dropped as well. showCompletion() is the way to announce an end that
    // has already come.
    if (!completesAt.isValid() || completesAt <= Clock::now())
        return;
    withTimerNotifications("completion", [&](system::LocalNotifications &local) {
        auto schedule = system::NotificationSchedule::at(completesAt);
        schedule.allowWhileIdle = true;
        schedule.preciseAlarm = true;
        if (!local.create(TimerNotificationTexts::completion(notice), schedule))
            qCWarning(lcNotify) << "⚠️ the timer completion was not scheduled";
    });
}

void TimerNotificationService::showCompletion(const TimerCompletionNotice &notice)
{
    withTimerNotifications("completion", [&](system::LocalNotifications &local) {
        if (!local.create(TimerNotificationTexts::completion(notice)))
            qCWarning(lcNotify) << "⚠️ the timer completion was not shown";
    });
}

void TimerNotificationService::cancelOngoingNotification()
{
    withTimerNotifications("cancel", [](system::LocalNotifications &local) { local.cancel(NotificationIds::timerOngoing); });
}

void TimerNotificationService::cancelScheduledCompletion()
{
    // completion() gives this id to the scheduled and the immediate notice alike, so the call
    // names either one.
    withTimerNotifications("cancel", [](system::LocalNotifications &local) { local.cancel(NotificationIds::timerCompleted); });
}

void TimerNotificationService::cancelAll()
{
    cancelOngoingNotification();
    cancelScheduledCompletion();
}

} // namespace kelvra
