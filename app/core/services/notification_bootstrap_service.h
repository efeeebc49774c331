#pragma once
// Keeps the signed-in user's reminders in line with the switches, the guardian's rules
// and the profile: each sync compares them with the state saved at the last one and
// forces only the reminders whose inputs changed. Sign-out wipes every reminder.

#include "core/services/smart_notification_service.h"
#include "core/user/models/user_profile.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace kelvra {

class ConfigService;

struct SmartNotificationSyncState {
    bool notificationsEnabled = true;
    SmartReminderSwitches switches;
    std::optional<QString> dailyTime;
    int currentStreak = 0;

    [[nodiscard]] Json toJson() const;
    // Anything malformed (not JSON, not an object, a key of the wrong type) is no state.
    [[nodiscard]] static std::optional<SmartNotificationSyncState> fromText(const std::optional<QString> &text);
};

// The study cycle's reminders live with the cycle, above core: its notification service
// hands them over from its own file (a namespace-scope registration). Unset, a step is
// skipped.
struct StudyCycleReminders {
    std::function<QCoro::Task<>()> sync;      // schedules from the cycle's current state
    std::function<QCoro::Task<>()> cancelAll; // forgets what was scheduled, then cancels it
    std::function<void()> resetCycle;         // drops the cycle's cached state
};

class NotificationBootstrapService {
public:
    // Returns true so that the registration can initialise a namespace-scope constant.
    static bool setStudyCycleReminders(StudyCycleReminders reminders);

    static constexpr char kSyncStateKey[] = "smart_notifications_sync_state_v2";
    static NotificationBootstrapService &instance();

    // Nothing without a profile.
    QCoro::Task<> syncForUser(std::optional<UserProfile> profile);
    QCoro::Task<> clearAll();

    [[nodiscard]] static std::optional<SmartNotificationSyncState> savedState();

private:
    NotificationBootstrapService();
    static StudyCycleReminders &studyCycle();

    ConfigService &m_config;
};

} // namespace kelvra
