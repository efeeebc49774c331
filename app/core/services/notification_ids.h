#pragma once
// Every local notification id of the application, by owner. A feature takes its ids
// from its own range only, so it can cancel its notifications by id without touching
// another feature's.

#include <QStringView>

namespace kelvra::NotificationIds {

struct Range {
    int first;
    int last;
    [[nodiscard]] constexpr bool contains(int id) const { return id >= first && id <= last; }
    [[nodiscard]] constexpr int size() const { return last - first + 1; }
};

// Focus timer.
inline constexpr int timerOngoing = 100;
inline constexpr int timerCompleted = 101;

// Smart reminders. 200 and 201 are never created any more: the reminder sync stops
// whatever older versions left scheduled under them.
inline constexpr int legacyStreak = 200;
inline constexpr int legacyStudyGoal = 201;
inline constexpr int weeklyRecap = 202;
inline constexpr Range motivation{220, 249};  // one per day, 30 days
inline constexpr Range streak{260, 273};      // 260 + day index mod 14
inline constexpr Range studyGoal{280, 293};   // 280 + day index mod 14

// Immediate copies fired from the debug panel.
inline constexpr int debugStreak = 1200;
inline constexpr int debugStudyGoal = 1201;
inline constexpr int debugWeeklyRecap = 1202;
inline constexpr int debugMotivation = 1220;

// Olympiad calendar: four slots per event.
inline constexpr Range calendar{2000, 5999};
inline constexpr int calendarSlotsPerEvent = 4;

// Study-cycle reminders: 6000 + day offset 0–13.
inline constexpr Range studyCycle{6000, 6013};

// FNV-style hash of the event id over its UTF-16 code units, kept to 31 bits.
[[nodiscard]] inline quint32 calendarEventHash(QStringView eventId)
{
    quint32 hash = 0x811C9DC5u;
    for (const QChar unit : eventId)
        hash = ((hash ^ unit.unicode()) * 16777619u) & 0x7FFFFFFFu;
    return hash;
}

// The id of reminder slot 0–3 of a calendar event.
[[nodiscard]] inline int calendarReminderId(QStringView eventId, int slot)
{
    return calendar.first + calendarSlotsPerEvent * int(calendarEventHash(eventId) % 1000u) + slot;
}

} // namespace kelvra::NotificationIds
