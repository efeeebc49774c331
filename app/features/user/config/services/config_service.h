#pragma once
// The settings switches that other features read. Each is on until the student turns
// it off in the settings screen.

#include <QString>

namespace kelvra {

class ConfigService {
public:
    static constexpr char kNotificationsEnabled[] = "config_notifications_enabled";
    static constexpr char kStreakReminderEnabled[] = "config_streak_reminder_enabled";
    static constexpr char kStudyGoalReminderEnabled[] = "config_study_goal_reminder_enabled";
    static constexpr char kDailyMotivationEnabled[] = "config_daily_motivation_enabled";
    static constexpr char kWeeklyRecapEnabled[] = "config_weekly_recap_enabled";
    static constexpr char kTimerNotificationsEnabled[] = "config_timer_notifications_enabled";

    static ConfigService &instance();

    [[nodiscard]] bool getNotificationsEnabled() const { return read(kNotificationsEnabled); }
    [[nodiscard]] bool getStreakReminderEnabled() const { return read(kStreakReminderEnabled); }
    [[nodiscard]] bool getStudyGoalReminderEnabled() const { return read(kStudyGoalReminderEnabled); }
    [[nodiscard]] bool getDailyMotivationEnabled() const { return read(kDailyMotivationEnabled); }
    [[nodiscard]] bool getWeeklyRecapEnabled() const { return read(kWeeklyRecapEnabled); }
    // The timer's ongoing and completion notifications.
    [[nodiscard]] bool getTimerNotificationsEnabled() const { return read(kTimerNotificationsEnabled); }

private:
    [[nodiscard]] static bool read(const char *key);
};

} // namespace kelvra
