#pragma once
// Shows, schedules and cancels the timer's two system notifications through the
// application's local notifications (NotificationService, which declares the channels and
// routes a tap on "open_timer" to "/timer"). It keeps no state; the timer controller
// decides when, and only while the student's timer notifications are on. Nothing here
// fails: without a notification service, or when the system refuses, the timer goes on.
//
// On the desktop the ongoing notification is one the service is asked to keep resident,
// with the Pomodoro progress as its value; there is no counting chronometer, so the
// controller shows it again each minute with the body's minutes. The completion is
// scheduled in the running application and fires only while it runs.

#include "features/screens/timer/services/timer_notification_texts.h"

#include <QDateTime>

namespace kelvra {

class TimerNotificationService {
public:
    static TimerNotificationService &instance();

    // Shows or replaces the ongoing notification.
    void showOngoingTimer(const OngoingTimerNotice &notice);
    // Schedules the completion at completesAt when that lies after now; otherwise nothing.
    void scheduleCompletion(const TimerCompletionNotice &notice, const QDateTime &completesAt);
    // The completion now: a phase or target that ended while Kelvra's window was not active.
    void showCompletion(const TimerCompletionNotice &notice);

    void cancelOngoingNotification();
    void cancelScheduledCompletion();
    // The ongoing one, then the completion.
    void cancelAll();

private:
    TimerNotificationService() = default;
};

} // namespace kelvra
