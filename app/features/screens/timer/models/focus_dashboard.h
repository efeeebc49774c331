#pragma once
// A focus dashboard: the answer of "get_focus_dashboard" for one query (a period, an
// optional activity and a grain): the key figures and those of the previous period of
// the same length, a series, focus by hour, weekday, activity and tag, a daily heat map,
// the personal records, the closed weeks' ranking and the current week. Read leniently;
// only a non-text range.activity makes the answer unreadable (FocusShapeError).

#include "features/screens/timer/models/focus_cockpit.h"
#include "features/screens/timer/models/focus_records.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace kelvra {

enum class FocusGrain { day, week, month };

[[nodiscard]] QString focusGrainName(FocusGrain grain);

struct FocusDashboardQuery {
    std::optional<QDate> from; // none: all time
    QDate to;
    std::optional<QString> activity; // none: every focus activity
    FocusGrain grain = FocusGrain::day;

    // p_from, p_to, p_activity and p_grain, with nulls for the absent ones.
    [[nodiscard]] Json params() const;
    // "2025-03-01_2025-03-30_focus_day"; "all" and "focus" stand for the absent ones.
    [[nodiscard]] QString key() const;
    bool operator==(const FocusDashboardQuery &) const = default;
};

struct FocusKpi {
    int focusSeconds = 0;
    int sessions = 0;
    int breakSeconds = 0;
    int breakSessions = 0;
    int activeDays = 0;
    int pomodoroSessions = 0;
    int longestSessionSeconds = 0;

    [[nodiscard]] bool isEmpty() const { return focusSeconds == 0 && breakSeconds == 0; }
    [[nodiscard]] static FocusKpi fromJson(const Json &value);
    bool operator==(const FocusKpi &) const = default;
};

// One point of the series: the bucket's first day, focus seconds, sessions, active days.
struct FocusBucket {
    QDate b{2000, 1, 1};
    int s = 0;
    int n = 0;
    int a = 0;

    [[nodiscard]] static FocusBucket fromJson(const Json &value);
    bool operator==(const FocusBucket &) const = default;
};

struct FocusWeekResult {
    QDate weekStart{2000, 1, 1};
    int s = 0;
    std::optional<int> position;
    std::optional<int> participants;

    [[nodiscard]] static FocusWeekResult fromJson(const Json &value);
    bool operator==(const FocusWeekResult &) const = default;
};

struct FocusDashboardRange {
    QDate today;
    QDate from;
    QDate to;
    int days = 0;
    QDate prevFrom;
    std::optional<QDate> firstDay;
    FocusGrain grain = FocusGrain::day;
    QDate heatFrom;
    bool operator==(const FocusDashboardRange &) const = default;
};

struct FocusDashboard {
    FocusDashboardRange range;
    FocusKpi kpi;
    FocusKpi prevKpi;
    std::vector<FocusBucket> series;
    std::vector<int> hours; // at least 24
    std::vector<FocusWeekdayStat> weekdays;
    std::vector<FocusActivityStat> activities;
    std::vector<FocusTagStat> tags;
    QMap<QDate, int> heatmap;
    FocusRecords records;
    std::vector<FocusWeekResult> ranking;
    FocusWeek week;

    // The series from the bucket of range.from to that of range.to, a zero bucket where
    // the server sent none; stepped by calendar fields, so no clock change skips a bucket.
    [[nodiscard]] std::vector<FocusBucket> denseSeries() const;
    // Whether comparing with the previous period makes sense.
    [[nodiscard]] bool hasComparison() const;
    [[nodiscard]] bool isEmpty() const;

    [[nodiscard]] static FocusDashboard fromJson(const Json &value);
    bool operator==(const FocusDashboard &) const = default;
};

// The first day of the bucket a date falls in (weeks from Sunday, months from the 1st),
// and the first day of the bucket after it.
[[nodiscard]] QDate focusBucketOf(const QDate &date, FocusGrain grain);
[[nodiscard]] QDate focusNextBucket(const QDate &bucket, FocusGrain grain);

} // namespace kelvra
