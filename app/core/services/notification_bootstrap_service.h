#pragma once
// Keeps the signed-in user's reminders in line with the switches, the guardian's rules
// and the profile: each sync compares them with the state saved at the last one and
// forces only the reminders whose inputs changed. Sign-out wipes every reminder.

#include "core/services/smart_notification_service.h"
#include "core/user/models/user_profile.h"

#include <QCoroTask>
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

class NotificationBootstrapService {
public:
    static constexpr char kSyncStateKey[] = "smart_notifications_sync_state_v2";
    static NotificationBootstrapService &instance();

    // Nothing without a profile.
    QCoro::Task<> syncForUser(std::optional<UserProfile> profile);
    QCoro::Task<> clearAll();

    [[nodiscard]] static std::optional<SmartNotificationSyncState> savedState();

private:
    NotificationBootstrapService();
    QCoro::Task<> syncStudyCycle();

    ConfigService &m_config;
};

} // namespace kelvra
