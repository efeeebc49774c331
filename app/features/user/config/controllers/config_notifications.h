#pragma once
// What a settings switch sets off in the notifications: the smart reminders re-synced or
// cancelled, the timer's notifications removed, and whether this machine can show a
// notification at all. system() reaches the application's services; tests hand the
// controller one that writes down what it was asked.

#include "core/services/smart_notification_service.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class ConfigNotifications {
public:
    virtual ~ConfigNotifications() = default;

    // Re-syncs the four reminders at once: each enabled one armed anew, each disabled one
    // cancelled. The streak and the daily time are the cached profile's, none without one.
    virtual QCoro::Task<> rescheduleReminders(std::optional<int> currentStreak, std::optional<QString> dailyTime,
                                              SmartReminderSwitches switches) = 0;
    // Every scheduled and shown smart reminder.
    virtual QCoro::Task<> cancelReminders() = 0;
    // The timer's running and completed notifications.
    virtual void cancelTimerNotifications() = 0;
    // Whether a notification shown now would reach the screen.
    [[nodiscard]] virtual bool canNotify() = 0;

    [[nodiscard]] static ConfigNotifications &system();
};

} // namespace kelvra
