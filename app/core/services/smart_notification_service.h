#pragma once
// The four smart reminders on "smart_notifications": the streak at risk (20:00), the
// daily study goal (19:00), a motivation line (08:00) and the weekly recap (Sundays
// 18:00). Streak and goal reminders are armed for two weeks ahead under rotating ids
// (base + day index mod 14) and re-armed only when forced or when fewer than 10 of the
// 14 remain, so opening the application every few days keeps a rolling fortnight.

#include "platform/system/notification_content.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

namespace system {
class LocalNotifications;
}

struct SmartReminderSwitches {
    bool streak = true;
    bool studyGoal = true;
    bool motivation = true;
    bool weeklyRecap = true;
    friend bool operator==(const SmartReminderSwitches &, const SmartReminderSwitches &) = default;
};

class SmartNotificationService {
public:
    static constexpr int kWindowDays = 14;
    static constexpr int kRearmBelow = 10;
    static constexpr int kMotivationDays = 30;
    static constexpr int kMotivationKeepFrom = 24;

    static SmartNotificationService &instance();

    // Nothing without the system's permission; else lists the scheduled ids once and
    // runs the four syncs together on that list.
    QCoro::Task<> ensureConfigured(int currentStreak, std::optional<QString> dailyTime, SmartReminderSwitches switches,
                                   SmartReminderSwitches force);
    QCoro::Task<> rescheduleAll(int currentStreak, std::optional<QString> dailyTime, SmartReminderSwitches switches);
    QCoro::Task<> cancelAll();
    // After a streak activation: today's streak reminder goes, the next days are armed
    // again with the new streak's text.
    QCoro::Task<> suppressStreakReminderToday(int newStreak);
    // After a saved focus session: when today's goal is met, today's goal reminder goes.
    QCoro::Task<> syncStudyGoalAfterSession();

    QCoro::Task<> fireNowStreak(int streak);
    QCoro::Task<> fireNowStudyGoal();
    QCoro::Task<> fireNowWeeklyRecap();
    QCoro::Task<> fireNowMotivation();

    // Whole days from local midnight of 1 January 2024.
    [[nodiscard]] static int dayIndex(const QDate &date);
    [[nodiscard]] static int streakIdFor(const QDate &date);
    [[nodiscard]] static int studyGoalIdFor(const QDate &date);
    // The goal text and the minutes that meet it, by daily-time bucket.
    [[nodiscard]] static QString goalText(const std::optional<QString> &dailyTime);
    [[nodiscard]] static int goalMinutes(const std::optional<QString> &dailyTime);
    // Today's saved sessions that started today, in whole minutes each, meet the goal.
    [[nodiscard]] static QCoro::Task<bool> studyGoalMetToday(std::optional<QString> dailyTime);

    [[nodiscard]] static system::NotificationContent streakReminder(int id, int streak);
    [[nodiscard]] static system::NotificationContent studyGoalReminder(int id, const std::optional<QString> &dailyTime);
    [[nodiscard]] static system::NotificationContent motivationReminder(int id, int entry);
    [[nodiscard]] static system::NotificationContent weeklyRecap();

private:
    QCoro::Task<> syncStreak(bool on, bool force, int streak, QList<int> scheduled);
    QCoro::Task<> syncStudyGoal(bool on, bool force, std::optional<QString> dailyTime, QList<int> scheduled);
    QCoro::Task<> syncMotivation(bool on, bool force, QList<int> scheduled);
    QCoro::Task<> syncWeeklyRecap(bool on, bool force, QList<int> scheduled);
    QCoro::Task<> armStreakWindow(int streak, bool skipToday);
    QCoro::Task<> armStudyGoalWindow(std::optional<QString> dailyTime, bool skipToday);
    // Notifications switch, then the named switch, then the system; stops at the first no.
    [[nodiscard]] static bool enabledAfterActivity(bool namedSwitch);
    [[nodiscard]] static system::LocalNotifications *local();
    static void cancelRange(int first, int last);
};

} // namespace kelvra
