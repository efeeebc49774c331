#pragma once
// The study-cycle dashboard reply and the locally kept snapshot of it (box
// "study_cycle_dashboard"). Days, week starts, the range start, today, pace target
// dates and the streak's last day are calendar dates: they are stepped by days, never
// by 24-hour steps, so daylight-saving changes cannot move a key off its day.

#include "platform/json/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kelvra {

struct DashTotals {
    qint64 investedSeconds = 0;
    qint64 targetSeconds = 0;
    qint64 manualSeconds = 0;
    qint64 sessionsCount = 0;
    qint64 blocksPlanned = 0;
    qint64 blocksDone = 0;
    qint64 blocksSkipped = 0;
    qint64 topicsCompleted = 0;
    bool operator==(const DashTotals &) const = default;

    // Nothing studied and nothing planned.
    [[nodiscard]] bool isEmpty() const { return investedSeconds == 0 && blocksPlanned == 0; }
};

struct DashSummary {
    DashTotals totals;
    DashTotals prev;
    qint64 weeksCount = 0;
    qint64 activeDays = 0;
    qint64 xp = 0;
    std::optional<double> adherence;
    bool operator==(const DashSummary &) const = default;

    // The change against the previous range, (current − previous) ÷ previous; none when
    // the previous figure is not above 0.
    [[nodiscard]] std::optional<double> investedDelta() const;
    [[nodiscard]] std::optional<double> blocksDoneDelta() const;
    [[nodiscard]] std::optional<double> topicsDelta() const;
};

struct DashWeek {
    QDate weekStart;
    bool isCurrent = false;
    qint64 targetSeconds = 0;
    qint64 investedSeconds = 0;
    qint64 manualSeconds = 0;
    qint64 sessionsCount = 0;
    qint64 blocksPlanned = 0;
    qint64 blocksDone = 0;
    qint64 blocksSkipped = 0;
    qint64 topicsTotal = 0;
    qint64 topicsCompleted = 0;
    bool operator==(const DashWeek &) const = default;

    [[nodiscard]] bool isEmpty() const { return investedSeconds == 0 && blocksPlanned == 0; }
    // The time the timer measured: invested minus registered by hand, never below 0.
    [[nodiscard]] qint64 realSeconds() const { return investedSeconds > manualSeconds ? investedSeconds - manualSeconds : 0; }
};

struct DashDay {
    QDate day;
    qint64 investedSeconds = 0;
    qint64 manualSeconds = 0;
    qint64 sessionsCount = 0;
    qint64 blocksDone = 0;
    qint64 blocksSkipped = 0;
    bool operator==(const DashDay &) const = default;

    [[nodiscard]] bool isActive() const { return investedSeconds > 0; }
};

struct DashWeekday {
    qint64 weekday = 0; // 0 Sunday to 6 Saturday
    qint64 investedSeconds = 0;
    qint64 activeDays = 0;
    bool operator==(const DashWeekday &) const = default;
};

struct DashGroup {
    QString groupId;
    QString label;
    QString colorHex;
    QString iconName;
    bool isActive = false;
    qint64 investedSeconds = 0;
    qint64 targetSeconds = 0;
    qint64 blocksDone = 0;
    qint64 blocksPlanned = 0;
    bool operator==(const DashGroup &) const = default;
};

struct DashSubject {
    QString subjectId;
    QString name;
    QString groupLabel;
    qint64 investedSeconds = 0;
    qint64 targetSeconds = 0;
    qint64 topicsTotal = 0;
    qint64 topicsCompleted = 0;
    bool operator==(const DashSubject &) const = default;
};

struct DashIntent {
    QString intent;
    qint64 seconds = 0;
    bool operator==(const DashIntent &) const = default;
};

struct DashTopic {
    QString topicId;
    QString name;
    QString subjectName;
    QString groupLabel;
    QString groupColorHex;
    qint64 investedSeconds = 0;
    qint64 targetSeconds = 0;
    qint64 sessionsCount = 0;
    bool neverStudied = false;
    std::optional<QDateTime> lastStudiedAt;
    bool operator==(const DashTopic &) const = default;

    // Whole days since the last study (elapsed time over 24 h, toward zero) at the
    // application's clock; none when never studied.
    [[nodiscard]] std::optional<qint64> daysSinceStudied() const;
};

struct DashPace {
    QString groupId;
    QString label;
    QString colorHex;
    QDate targetDate;
    qint64 daysUntil = 0;
    qint64 weeksLeft = 0;
    qint64 topicsTotal = 0;
    qint64 topicsNever = 0;
    double coverageRatio = 0.0;
    qint64 currentWeekSeconds = 0;
    bool operator==(const DashPace &) const = default;
};

struct DashStreak {
    qint64 current = 0;
    qint64 longest = 0;
    std::optional<QDate> lastDay;
    bool operator==(const DashStreak &) const = default;
};

struct StudyCycleDashboard {
    qint64 weeksRequested = 0;
    QDate weekStart;
    QDate rangeFrom;
    QDate today;
    std::optional<QString> groupId; // none: all groups
    QDateTime generatedAt;
    DashSummary summary;
    std::vector<DashWeek> weeks;
    std::vector<DashDay> days;
    std::vector<DashWeekday> weekday;
    std::vector<DashGroup> groups;
    std::vector<DashSubject> subjects;
    std::vector<DashIntent> intents;
    std::vector<DashTopic> top;
    std::vector<DashTopic> neglected;
    std::vector<DashPace> pace;
    DashStreak streak;
    bool operator==(const StudyCycleDashboard &) const = default;

    // Nothing studied, nothing planned and no target in the whole range.
    [[nodiscard]] bool isEmpty() const;
    // The week flagged current, else the last one sent; none without weeks.
    [[nodiscard]] const DashWeek *currentWeek() const;
    // The first pace row (the server sends the nearest exam date first).
    [[nodiscard]] const DashPace *nearestDeadline() const;

    // The reply of "get_study_cycle_dashboard" read leniently: a wrong type or an
    // unreadable text takes the field's default, never a failure.
    [[nodiscard]] static StudyCycleDashboard fromJson(const Json &json);
};

struct StudyCycleDashboardSnapshot {
    static constexpr int kSchema = 1;
    int schema = kSchema;
    QDateTime savedAt;
    std::optional<StudyCycleDashboard> dashboard;
    bool operator==(const StudyCycleDashboardSnapshot &) const = default;
};

} // namespace kelvra
