/*
 * Turns a student's focus history into reply blocks for the closed weeks, the records and the
 * current week. The result of closedWeeks goes into recordsBlock, which takes the best position
 * and podiums from it and the other records from the daily totals and the history's own counters.
 * weekBlock also settles the bonus, so building that block can write to the database.
 */
#include "local_backend/rpc/focus_replies.h"

#include "local_backend/rpc/focus_goal.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/rpc/timer_weekly_ranking.h"
#include "local_backend/server/server_clock.h"

#include <QMap>

#include <algorithm>

namespace kelvra::backend::focus {

namespace {
// The largest total of a map of dated totals; the earliest on ties.
std::optional<std::pair<QDate, qint64>> bestTotalOf(const QMap<QDate, qint64> &totals)
{
    std::optional<std::pair<QDate, qint64>> top;
    // QMap walks its keys in date order, so the strict comparison is what keeps the earliest of
    // equal totals.
    for (auto it = totals.constBegin(); it != totals.constEnd(); ++it)
        if (it.value() > 0 && (!top || it.value() > top->second))
            top = std::make_pair(it.key(), it.value());
    return top;
}

Json recordBlockOf(const std::optional<std::pair<QDate, qint64>> &top, const char *dateKey)
{
    // A missing record is an empty object, not null.
    if (!top)
        return Json::object();
    return Json{{"seconds", top->second}, {dateKey, isoDay(top->first)}};
}
} // namespace

std::vector<WeekResult> closedWeeks(Database &db, const QString &uid, const FocusHistory &history, const QDate &today,
                                    const QDateTime &now)
{
    std::vector<WeekResult> out;
    const QDate thisWeek = focusWeekStart(today);
    const std::optional<QDate> first = history.firstDay();
    // Returns before the board lookups when there is no focus, none before this week, or the
    // student is not ranked.
    if (!first || focusWeekStart(*first) >= thisWeek || !publicFaceOf(db, uid, now).ranked)
        return out;
    QList<QDate> weeks = history.weeks().keys();
    // The loop below stops at the first week that is not closed, so it needs ascending dates;
    // recordsBlock also relies on this order for ties.
    std::sort(weeks.begin(), weeks.end());
    for (const QDate &week : weeks) {
        if (week >= thisWeek)
            break;
        const weekly_focus::Place place = weekly_focus::nationalPlace(db, week, uid, now);
        // A week without a mark on the board is left out, so weeks_ranked can be lower than the
        // number of weeks with focus.
        if (place.mark)
            out.push_back({week, place.mark->score, int(place.position), int(place.participants)});
    }
    return out;
}

Json recordsBlock(const FocusHistory &history, const std::vector<WeekResult> &weeks, const QDate &today)
{
    const QMap<QDate, qint64> &days = history.days;
    QMap<QDate, qint64> weekTotalsByMonday, months;
    qint64 total = 0;
    for (auto it = days.constBegin(); it != days.constEnd(); ++it) {
        weekTotalsByMonday[focusWeekStart(it.key())] += it.value();
        // The first of the month serves as the key for the whole month.
        months[QDate(it.key().year(), it.key().month(), 1)] += it.value();
        total += it.value();
    }

    // Streaks of consecutive focus days; the current one is alive through yesterday.
    int bestRun = 0, run = 0;
    QDate runStart, bestFrom, bestTo, previous;
    for (auto it = days.constBegin(); it != days.constEnd(); ++it) {
        // A date's presence in the map counts, not its total. Focus on days 3, 4 and 6 gives runs
        // of 1, 2 and 1.
        run = previous.isValid() && previous.addDays(1) == it.key() ? run + 1 : 1;
        if (run == 1)
            runStart = it.key();
        // Strict, so the earlier of two equally long streaks keeps the record.
        if (run > bestRun) {
            bestRun = run;
            bestFrom = runStart;
            bestTo = it.key();
        }
        previous = it.key();
    }
    // After the loop, run is the streak ending on the last focus day. If that was a Tuesday, it
    // still counts on Wednesday and is 0 on Thursday.
    const int current = previous.isValid() && previous >= today.addDays(-1) ? run : 0;

    Json bestStreak = Json{{"days", bestRun}, {"from", bestRun ? Json(isoDay(bestFrom)) : Json(nullptr)},
                           {"to", bestRun ? Json(isoDay(bestTo)) : Json(nullptr)}};
    Json bestPosition = Json::object();
    const WeekResult *top = nullptr;
    int podiums = 0;
    for (const WeekResult &w : weeks) {
        // A lower position is better, and a tie keeps the older week.
        if (!top || w.position < top->position)
            top = &w;
        if (w.position <= 3)
            ++podiums;
    }
    if (top)
        bestPosition = Json{{"position", top->position}, {"participants", top->participants}, {"week_start", isoDay(top->monday)}};

    Json longestSession = Json::object();
    if (history.longestSeconds > 0)
        longestSession = Json{{"seconds", history.longestSeconds},
                              {"at", isoUtc(QDateTime::fromSecsSinceEpoch(history.longestStartSecs, Qt::UTC))}};
    return Json{{"best_day", recordBlockOf(bestTotalOf(days), "day")},
                {"best_week", recordBlockOf(bestTotalOf(weekTotalsByMonday), "week_start")},
                {"best_month", recordBlockOf(bestTotalOf(months), "month")},
                {"longest_session", longestSession},
                {"best_streak", bestStreak},
                {"current_streak", current},
                {"best_position", bestPosition},
                {"weeks_ranked", qint64(weeks.size())},
                {"podiums", podiums},
                {"total_seconds", total},
                {"first_day", days.isEmpty() ? Json(nullptr) : Json(isoDay(days.firstKey()))},
                {"total_sessions", history.sessions},
                {"active_days", qint64(days.size())}};
}

Json weekBlock(Database &db, const QString &uid, const FocusHistory &history, const QDate &today, const QDateTime &now)
{
    const QDate monday = focusWeekStart(today);
    Json days = Json::array();
    qint64 focusSeconds = 0;
    for (int d = 0; d < 7; ++d) {
        // A day without an entry gives 0, so the array has seven values even early in the week.
        const qint64 seconds = history.days.value(monday.addDays(d));
        days.push_back(seconds);
        focusSeconds += seconds;
    }
    const int goal = weeklyGoal(db, uid);
    // Settled before the reply is built, so a bonus earned by this very call already shows as
    // paid.
    const bool paid = settleWeeklyBonus(db, uid, monday, focusSeconds, goal, now);
    return Json{{"week_start", isoDay(monday)}, {"goal_minutes", goal},       {"focus_seconds", focusSeconds},
                {"days", days},                {"bonus_paid", paid},          {"bonus_xp", kBonusXp},
                {"bonus_min_goal_minutes", kBonusMinGoalMinutes}};
}

} // namespace kelvra::backend::focus
