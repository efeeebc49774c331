#pragma once
// The records both focus answers share: the personal records block, one session of
// today, and the per-weekday, per-tag and per-activity rows of a dashboard. Immutable
// values read leniently (focus_json.h): a missing record is none, a missing number 0.

#include "platform/json/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

// One personal record: more than 0 seconds, on a day (or at a time) when known.
struct FocusRecord {
    int seconds = 0;
    std::optional<QDate> date;

    // None for an empty block or 0 seconds or less.
    [[nodiscard]] static std::optional<FocusRecord> fromJson(const Json &value, const char *dateKey);
    bool operator==(const FocusRecord &) const = default;
};

struct FocusRecords {
    std::optional<FocusRecord> bestDay;
    std::optional<FocusRecord> bestWeek;
    std::optional<FocusRecord> bestMonth;
    std::optional<FocusRecord> longestSession;
    int bestStreakDays = 0;
    int currentStreak = 0;
    std::optional<int> bestPosition; // none when never ranked
    int weeksRanked = 0;
    int podiums = 0;
    qint64 totalSeconds = 0;
    std::optional<QDate> firstDay;

    [[nodiscard]] static FocusRecords fromJson(const Json &value);
    bool operator==(const FocusRecords &) const = default;
};

// One focus session of today, as the cockpit lists them.
struct FocusTodayItem {
    QString id;
    QDateTime startedAt;
    int seconds = 0;
    QString activity = QStringLiteral("estudo");

    [[nodiscard]] static FocusTodayItem fromJson(const Json &value);
    bool operator==(const FocusTodayItem &) const = default;
};

// A weekday's totals over a dashboard period: focus seconds, days of it with focus, and
// how many of that weekday the period holds. dow: 0 Sunday … 6 Saturday.
struct FocusWeekdayStat {
    int dow = 0;
    int s = 0;
    int a = 0;
    int n = 0;

    [[nodiscard]] static FocusWeekdayStat fromJson(const Json &value);
    bool operator==(const FocusWeekdayStat &) const = default;
};

struct FocusTagStat {
    QString tag;
    int s = 0;
    int n = 0;

    [[nodiscard]] static FocusTagStat fromJson(const Json &value);
    bool operator==(const FocusTagStat &) const = default;
};

struct FocusActivityStat {
    QString key;
    int s = 0;

    [[nodiscard]] static FocusActivityStat fromJson(const Json &value);
    bool operator==(const FocusActivityStat &) const = default;
};

// A member's text: a text as it stands, any other non-null value turned into its JSON
// text, fallback for absent and null.
[[nodiscard]] QString focusText(const Json &object, const char *key, const QString &fallback = {});

} // namespace kelvra
