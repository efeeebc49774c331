/*
 * Connects the settings switches to the application's notification services through one stateless
 * object, to which each call is passed straight on.
 */
#include "features/user/config/controllers/config_notifications.h"

#include "features/screens/timer/services/timer_notification_service.h"
#include "platform/system/notification_presenter.h"

namespace kelvra {

namespace {

class SystemConfigNotifications final : public ConfigNotifications {
public:
    QCoro::Task<> rescheduleReminders(std::optional<int> currentStreak, std::optional<QString> dailyTime,
                                      SmartReminderSwitches switches) override
    {
        // An unknown streak is passed on as 0, while an unknown daily time stays empty.
        co_await SmartNotificationService::instance().rescheduleAll(currentStreak.value_or(0), std::move(dailyTime), switches);
    }
    QCoro::Task<> cancelReminders() override { co_await SmartNotificationService::instance().cancelAll(); }
    void cancelTimerNotifications() override { TimerNotificationService::instance().cancelAll(); }
    bool canNotify() override { return system::NotificationPresenter::current().permissionGranted(); }
};

} // namespace

ConfigNotifications &ConfigNotifications::system()
{
    // Created on the first call and kept until the program ends, so controllers can hold the
    // reference.
    static SystemConfigNotifications notifications;
    return notifications;
}

} // namespace kelvra
