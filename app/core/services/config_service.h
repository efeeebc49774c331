#pragma once
// The settings switches of the notifications, kept in the settings store. Other features
// read them before they schedule or show anything (the start-up reminder sync, the smart
// and study-cycle reminders, the focus timer); the settings screen writes them. Each is
// on until the student turns it off; the lofi flag is the one that starts off. The store
// is cleared at sign-out, so every switch reads its default again afterwards.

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
    static constexpr char kLofiAutoplay[] = "config_lofi_autoplay";

    static ConfigService &instance();

    // The master switch of the reminders: while off, no smart or study-cycle reminder.
    [[nodiscard]] bool getNotificationsEnabled() const { return read(kNotificationsEnabled, true); }
    [[nodiscard]] bool getStreakReminderEnabled() const { return read(kStreakReminderEnabled, true); }
    [[nodiscard]] bool getStudyGoalReminderEnabled() const { return read(kStudyGoalReminderEnabled, true); }
    [[nodiscard]] bool getDailyMotivationEnabled() const { return read(kDailyMotivationEnabled, true); }
    [[nodiscard]] bool getWeeklyRecapEnabled() const { return read(kWeeklyRecapEnabled, true); }
    // The timer's ongoing and completion notifications.
    [[nodiscard]] bool getTimerNotificationsEnabled() const { return read(kTimerNotificationsEnabled, true); }
    // Read only: nothing in the application writes it.
    [[nodiscard]] bool getLofiAutoplay() const { return read(kLofiAutoplay, false); }

    void setNotificationsEnabled(bool value) { write(kNotificationsEnabled, value); }
    void setStreakReminderEnabled(bool value) { write(kStreakReminderEnabled, value); }
    void setStudyGoalReminderEnabled(bool value) { write(kStudyGoalReminderEnabled, value); }
    void setDailyMotivationEnabled(bool value) { write(kDailyMotivationEnabled, value); }
    void setWeeklyRecapEnabled(bool value) { write(kWeeklyRecapEnabled, value); }
    void setTimerNotificationsEnabled(bool value) { write(kTimerNotificationsEnabled, value); }

private:
    [[nodiscard]] static bool read(const char *key, bool fallback);
    static void write(const char *key, bool value);
};

} // namespace kelvra
