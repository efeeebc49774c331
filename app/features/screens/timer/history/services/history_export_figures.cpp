/*
 * Works out the focus figures by two routes with results of the same shape: from a dashboard that
 * is already summed up, or from the sessions themselves. The dashboard route starts with
 * dashboardQuery, whose answer feeds statsFrom, dailyFromDashboard and hoursFromDashboard;
 * computeStats, computeDailyMinutes and computeMinutesByHour do the same from a session list. The
 * two can differ by some minutes, because one divides sums and the other adds up minutes per
 * session. The functions keep no state between calls.
 */
#include "features/screens/timer/history/services/history_export_figures.h"

#include "core/utils/study_day.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace kelvra::history_figures {

namespace {
constexpr int kTopTags = 5;
constexpr int kHoursOfDay = 24;

// Adds to the pair with that key, or appends one: keys keep their first place.
void addToKeyed(QList<QPair<QString, int>> &list, QHash<QString, qsizetype> &index, const QString &key, int minutes)
{
    // The index holds positions in the list, so between calls the list may only be appended to;
    // sorting or removing would send minutes to the wrong key.
    const auto it = index.constFind(key);
    if (it == index.cend()) {
        index.insert(key, list.size());
        list.append({key, minutes});
    } else {
        list[*it].second += minutes;
    }
}

// All 24 hours are present from the start, so an hour without focus reads as 0 instead of being
// absent.
QMap<int, int> zeroHoursOfDay()
{
    QMap<int, int> hours;
    for (int h = 0; h < kHoursOfDay; ++h)
        hours.insert(h, 0);
    return hours;
}
} // namespace

FocusDashboardQuery dashboardQuery(const ExportDateRange &range)
{
    const QDate from = range.start.date();
    // The day of the last instant inside the range.
    QDate to = range.end.addMSecs(-1).date();
    // An empty range that starts at midnight would end on the day before its start; it becomes a
    // query for that single day.
    if (to < from)
        to = from;
    return FocusDashboardQuery{from, to, std::nullopt, FocusGrain::day};
}

HistoryStats statsFrom(const FocusDashboard &dashboard)
{
    const FocusKpi &kpi = dashboard.kpi;
    HistoryStats stats;
    stats.totalMinutes = kpi.focusSeconds / 60;
    stats.totalSessions = kpi.sessions;
    // Whole minutes, rounded down: 1000 seconds over 3 sessions is 333 each, which gives 5.
    // Without sessions it is 0, which also avoids dividing by zero.
    stats.averageMinutes = kpi.sessions < 1 ? 0 : (kpi.focusSeconds / kpi.sessions) / 60;
    QHash<QString, qsizetype> index;
    for (const FocusActivityStat &activity : dashboard.activities) {
        // A repeated key keeps its first place and takes the later value.
        const auto it = index.constFind(activity.key);
        if (it == index.cend()) {
            index.insert(activity.key, stats.byActivity.size());
            stats.byActivity.append({activity.key, activity.s / 60});
        } else {
            stats.byActivity[*it].second = activity.s / 60;
        }
    }
    for (const FocusTagStat &tag : dashboard.tags) {
        // The first five are taken in the dashboard's own order; unlike computeStats, nothing is
        // sorted here.
        if (stats.topTags.size() == kTopTags)
            break;
        stats.topTags.append({tag.tag, tag.s / 60});
    }
    stats.longestSessionMinutes = kpi.longestSessionSeconds / 60;
    stats.uniqueDays = kpi.activeDays;
    return stats;
}

HistoryStats computeStats(const std::vector<TimerSessionEntry> &sessions)
{
    // Also keeps the average below from dividing by zero.
    if (sessions.empty())
        return HistoryStats::empty();
    HistoryStats stats;
    QHash<QString, qsizetype> activityIndex;
    QList<QPair<QString, int>> tags;
    QHash<QString, qsizetype> tagIndex;
    QSet<QDate> days;
    for (const TimerSessionEntry &session : sessions) {
        const int minutes = sessionMinutes(session);
        stats.totalMinutes += minutes;
        stats.longestSessionMinutes = std::max(stats.longestSessionMinutes, minutes);
        addToKeyed(stats.byActivity, activityIndex, session.activityType, minutes);
        // Each tag gets the session's full minutes, so the tag figures can add up to more than the
        // total.
        for (const QString &tag : session.tags)
            addToKeyed(tags, tagIndex, tag, minutes);
        days.insert(StudyDay::dateOf(session.startedAt));
    }
    stats.totalSessions = int(sessions.size());
    stats.averageMinutes = stats.totalMinutes / stats.totalSessions;
    // The cut to five comes after the sort, so it keeps the largest; tags with equal minutes stay
    // in first-seen order. The activities are left unsorted.
    std::stable_sort(tags.begin(), tags.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    stats.topTags = tags.mid(0, kTopTags);
    stats.uniqueDays = int(days.size());
    return stats;
}

QMap<QDate, int> dailyFromDashboard(const FocusDashboard &dashboard)
{
    QMap<QDate, int> daily;
    for (const FocusBucket &bucket : dashboard.denseSeries())
        daily.insert(bucket.b, bucket.s / 60);
    return daily;
}

// One entry for each day from the start up to, but not including, the end's day: from the 1st to
// the 8th gives seven, the 1st to the 7th.
QMap<QDate, int> computeDailyMinutes(const std::vector<TimerSessionEntry> &sessions, const ExportDateRange &range)
{
    QMap<QDate, int> daily;
    // Calendar days, so a day of 23 or 25 hours is one day like any other.
    for (QDate day = range.start.date(); day < range.end.date(); day = day.addDays(1))
        daily.insert(day, 0);
    for (const TimerSessionEntry &session : sessions) {
        // Looked up with find, so a session outside the range is left out instead of adding a day.
        const auto it = daily.find(StudyDay::dateOf(session.startedAt));
        if (it != daily.end())
            *it += sessionMinutes(session);
    }
    return daily;
}

QMap<int, int> hoursFromDashboard(const FocusDashboard &dashboard)
{
    QMap<int, int> hours = zeroHoursOfDay();
    // A shorter list leaves the remaining hours at 0, and entries past the 24th are ignored.
    for (int h = 0; h < kHoursOfDay && size_t(h) < dashboard.hours.size(); ++h)
        hours[h] = dashboard.hours[size_t(h)] / 60;
    return hours;
}

// A session's minutes all go to the hour it started in: 50 minutes from 13:40 count for 13 and
// none for 14.
QMap<int, int> computeMinutesByHour(const std::vector<TimerSessionEntry> &sessions)
{
    QMap<int, int> hours = zeroHoursOfDay();
    for (const TimerSessionEntry &session : sessions)
        hours[StudyDay::timeOf(session.startedAt).hour()] += sessionMinutes(session);
    return hours;
}

// Each month is keyed by its first day. A month without a daily entry gets no key, so gaps in the
// input stay gaps.
QMap<QDate, int> monthlyFromDaily(const QMap<QDate, int> &daily)
{
    QMap<QDate, int> monthly;
    for (auto it = daily.cbegin(); it != daily.cend(); ++it)
        monthly[QDate(it.key().year(), it.key().month(), 1)] += it.value();
    return monthly;
}

} // namespace kelvra::history_figures
