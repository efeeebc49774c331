// The focus dashboard of one period: key figures against the previous period of the same
// length, the series by day, Sunday week or month, each session's seconds split over the
// clock hours it covers, weekdays, activities (breaks too), tags, a twelve-month heat map,
// the all-time records, the closed weeks of the race and the current week. With an
// activity, the figures, series, hours, weekdays and tags cover that activity only.

#include "local_backend/rpc/focus_replies.h"
#include "local_backend/rpc/timer_weekly_ranking.h"
#include "local_backend/server/api_catalogue.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace kelvra::backend::focus {

namespace {
// Computes the dashboard by reading the sessions of the chosen period and the one before it into a
// single list, which small functions then scan, each for its own block, through a DashFilter.
// dashboardReply checks all parameters first, settles the range and only then reads. The heat map,
// records, race weeks and current week come from the history instead, so they change neither with
// the chosen period nor with the activity.
constexpr int kDashHeatDays = 365;
constexpr int kDashRankingWeeks = 12;

enum class DashGrain { day, week, month };

// Maps a day to the first day of its bucket, which serves as the key in dashSeriesOf.
QDate dashBucketOf(const QDate &d, DashGrain g)
{
    switch (g) {
    case DashGrain::day: return d;
    // Qt numbers Monday 1 to Sunday 7, so the remainder by 7 makes Sunday 0: a Wednesday goes back
    // 3 days and a Sunday stays. The race's weeks start on Monday, so these buckets do not line up
    // with them.
    case DashGrain::week: return d.addDays(-(d.dayOfWeek() % 7)); // weeks from Sunday
    case DashGrain::month: return QDate(d.year(), d.month(), 1);
    }
    return d;
}

// Reads an ISO date. An optional one that is absent or null gives an invalid QDate, which
// dashboardReply takes as "not chosen"; a wrong type, an unreadable date or a year outside 2000 to
// 2100 raises the same invalid_range.
QDate dashDateParam(const Json &params, const char *key, bool required)
{
    const Json &v = params.value(key, Json());
    if (v.is_null() && !required)
        return {};
    if (!v.is_string())
        throw RpcError(QStringLiteral("invalid_range"));
    const QDate d = QDate::fromString(v.get<QString>(), Qt::ISODate);
    if (!d.isValid() || d.year() < 2000 || d.year() > 2100)
        throw RpcError(QStringLiteral("invalid_range"));
    return d;
}

// Both ends are included. Breaks pass this test as well, so a function that wants focus only must
// drop them itself.
struct DashFilter {
    QDate from, to;
    std::optional<QString> activity;
    [[nodiscard]] bool takes(const Session &s) const
    {
        return s.day >= from && s.day <= to && (!activity || s.activity == *activity);
    }
};

Json dashKpiOf(const std::vector<Session> &all, const DashFilter &f)
{
    qint64 focus = 0, breaks = 0;
    int sessions = 0, breakSessions = 0, pomodoro = 0, longest = 0;
    QSet<QDate> active;
    for (const Session &s : all) {
        if (!f.takes(s))
            continue;
        // Breaks leave here, so sessions, active days, pomodoros and the longest session below are
        // about focus alone.
        if (s.isBreak()) {
            breaks += s.seconds;
            ++breakSessions;
            continue;
        }
        focus += s.seconds;
        ++sessions;
        if (s.mode == QLatin1String("pomodoro"))
            ++pomodoro;
        longest = std::max(longest, s.seconds);
        // A session of 0 seconds counts as a session but does not make its day active. The set
        // counts a day with several sessions once.
        if (s.seconds > 0)
            active.insert(s.day);
    }
    return Json{{"focus_seconds", focus},           {"sessions", sessions},          {"break_seconds", breaks},
                {"break_sessions", breakSessions},  {"active_days", qint64(active.size())},
                {"pomodoro_sessions", pomodoro},    {"longest_session_seconds", longest}};
}

// Holds the running sums of one bucket: seconds, sessions and the distinct days with focus. The
// days are kept as a set because a week or month bucket meets the same day many times.
struct DashBucket {
    qint64 s = 0;
    int n = 0;
    QSet<QDate> days;
};

Json dashSeriesOf(const std::vector<Session> &all, const DashFilter &f, DashGrain g)
{
    // QMap iterates in key order, which gives the series by date without a sort. Buckets without
    // focus are not sent, and the first key can lie before the period: from a Wednesday, the week
    // bucket starts the Sunday before.
    QMap<QDate, DashBucket> buckets;
    for (const Session &s : all) {
        if (!f.takes(s) || s.isBreak())
            continue;
        DashBucket &b = buckets[dashBucketOf(s.day, g)];
        b.s += s.seconds;
        ++b.n;
        if (s.seconds > 0)
            b.days.insert(s.day);
    }
    Json out = Json::array();
    for (auto it = buckets.constBegin(); it != buckets.constEnd(); ++it)
        out.push_back(Json{{"b", isoDay(it.key())}, {"s", it->s}, {"n", it->n}, {"a", qint64(it->days.size())},
                           {"k", isoDay(it.key())}});
    return out;
}

// Each session's seconds go to the Brasília clock hours they were spent in.
Json dashHoursOf(const std::vector<Session> &all, const DashFilter &f)
{
    qint64 hours[24] = {};
    for (const Session &s : all) {
        if (!f.takes(s) || s.isBreak())
            continue;
        // Shifting the start by the offset lets plain division give Brasília clock hours.
        qint64 at = s.startSecs + kBrasiliaOffsetSecs;
        qint64 left = s.seconds;
        while (left > 0) {
            const qint64 intoHour = at % 3600; // sessions start after 1970: at is never negative
            // Takes what is left of the current hour, at least 1 second, so the loop always
            // advances. A session of 1,800 seconds from 14:50 gives 600 to hour 14 and 1,200 to
            // hour 15; one that passes midnight goes on in hour 0.
            const qint64 part = std::min(left, 3600 - intoHour);
            hours[(at / 3600) % 24] += part;
            at += part;
            left -= part;
        }
    }
    Json out = Json::array();
    for (qint64 h : hours)
        out.push_back(h);
    return out;
}

Json dashWeekdaysOf(const std::vector<Session> &all, const DashFilter &f)
{
    qint64 seconds[7] = {};
    QSet<QDate> activeDays[7];
    for (const Session &s : all) {
        if (!f.takes(s) || s.isBreak())
            continue;
        const int dow = s.day.dayOfWeek() % 7;
        seconds[dow] += s.seconds;
        if (s.seconds > 0)
            activeDays[dow].insert(s.day);
    }
    int count[7] = {};
    const qint64 span = f.from.daysTo(f.to) + 1;
    for (int dow = 0; dow < 7; ++dow) {
        // Slot 0 is Sunday. For a period of 10 days from a Thursday, Monday is 4 days on and
        // occurs (10 - 4 + 6) / 7 = 1 time, Thursday is 0 days on and occurs (10 + 6) / 7 = 2
        // times. A weekday the period does not reach gets 0.
        const int first = (dow - f.from.dayOfWeek() % 7 + 7) % 7; // days from `from` to its first such weekday
        count[dow] = span > first ? int((span - first + 6) / 7) : 0;
    }
    Json out = Json::array();
    for (int dow = 0; dow < 7; ++dow)
        out.push_back(Json{{"dow", dow}, {"s", seconds[dow]}, {"a", qint64(activeDays[dow].size())}, {"n", count[dow]}});
    return out;
}

// Uses only the dates of the filter and ignores its activity, so the list still shows the other
// activities when one is chosen. Breaks are counted here like the rest.
Json dashActivitiesOf(const std::vector<Session> &all, const DashFilter &period)
{
    QMap<QString, std::pair<qint64, int>> totals;
    for (const Session &s : all)
        if (s.day >= period.from && s.day <= period.to) {
            auto &t = totals[s.activity];
            t.first += s.seconds;
            ++t.second;
        }
    std::vector<std::pair<QString, std::pair<qint64, int>>> rows(totals.keyValueBegin(), totals.keyValueEnd());
    // The rows arrive in key order and the sort is stable, so activities with equal seconds stay
    // in that order from call to call.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second.first > b.second.first; });
    Json out = Json::array();
    for (const auto &[key, t] : rows)
        out.push_back(Json{{"key", key}, {"s", t.first}, {"n", t.second}});
    return out;
}

// A session with several tags gives its full seconds to each of them, so the sum over the tags can
// exceed the focus time.
Json dashTagsOf(const std::vector<Session> &all, const DashFilter &f)
{
    QMap<QString, std::pair<qint64, int>> totals;
    for (const Session &s : all) {
        if (!f.takes(s) || s.isBreak())
            continue;
        // The tag is a copy because it is edited. One leading '#' is removed, so "#algebra" and
        // "algebra" share a total, and a lone "#" is dropped as empty.
        for (QString tag : s.tags) {
            if (tag.startsWith(QLatin1Char('#')))
                tag.remove(0, 1);
            if (tag.isEmpty())
                continue;
            auto &t = totals[tag];
            t.first += s.seconds;
            ++t.second;
        }
    }
    std::vector<std::pair<QString, std::pair<qint64, int>>> rows(totals.keyValueBegin(), totals.keyValueEnd());
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second.first > b.second.first; });
    Json out = Json::array();
    for (const auto &[tag, t] : rows)
        out.push_back(Json{{"tag", tag}, {"s", t.first}, {"n", t.second}});
    return out;
}

Json dashHeatmapOf(const FocusHistory &history, const QDate &heatFrom, const QDate &today)
{
    Json out = Json::array();
    // Starts at the first recorded day on or after heatFrom. Days without an entry in the history
    // are left out, not sent as 0.
    for (auto it = history.days.lowerBound(heatFrom); it != history.days.constEnd() && it.key() <= today; ++it)
        out.push_back(Json{{"d", isoDay(it.key())}, {"s", it.value()}});
    return out;
}

Json dashRankingOf(const std::vector<WeekResult> &weeks)
{
    Json out = Json::array();
    // Keeps the last twelve entries in the order closedWeeks gives: of 30 weeks, indexes 18 to 29.
    // The size test comes first because the subtraction is unsigned and would wrap around with
    // fewer than twelve.
    const size_t first = weeks.size() > size_t(kDashRankingWeeks) ? weeks.size() - size_t(kDashRankingWeeks) : 0;
    for (size_t i = first; i < weeks.size(); ++i)
        out.push_back(Json{{"week_start", isoDay(weeks[i].monday)},
                           {"s", weeks[i].seconds},
                           {"position", weeks[i].position},
                           {"participants", weeks[i].participants}});
    return out;
}
} // namespace

Json dashboardReply(Database &db, const QString &uid, const Json &params, const QDateTime &now)
{
    // The parameters are parsed before anything touches the database, so a malformed one fails
    // without side effects.
    const QDate to = dashDateParam(params, "p_to", true);
    const QDate requestedFrom = dashDateParam(params, "p_from", false);
    DashGrain grain = DashGrain::day;
    const Json &grainValue = params.value("p_grain", Json());
    if (!grainValue.is_null()) {
        // A grain that is not a text becomes an empty name, matches none of the three and ends in
        // invalid_grain; only an absent or null one means day.
        const QString name = grainValue.is_string() ? grainValue.get<QString>() : QString();
        if (name == QLatin1String("week"))
            grain = DashGrain::week;
        else if (name == QLatin1String("month"))
            grain = DashGrain::month;
        else if (name != QLatin1String("day"))
            throw RpcError(QStringLiteral("invalid_grain"));
    }
    std::optional<QString> activity;
    const Json &activityValue = params.value("p_activity", Json());
    if (!activityValue.is_null()) {
        if (!activityValue.is_string())
            throw RpcError(QStringLiteral("invalid_activity"));
        activity = activityValue.get<QString>();
    }

    weekly_focus::topUpSeededFocus(db, now);
    const QDate today = studyDayOf(now.toSecsSinceEpoch());
    const FocusHistory history = historyOf(db, uid);
    const std::optional<QDate> firstDay = history.firstDay();
    QDate from = requestedFrom;
    // Without p_from the period starts at the student's first recorded day. If there is none, or
    // it lies after p_to, the period is the single day p_to.
    if (!from.isValid())
        from = firstDay && *firstDay <= to ? *firstDay : to;
    // Only a requested start can fail here, since the default above is never later than p_to.
    if (from > to)
        throw RpcError(QStringLiteral("invalid_range"));
    // Both ends count: from the 10th to the 16th is 7 days, so the previous period runs from the
    // 3rd to the 9th, directly before and just as long.
    const qint64 days = from.daysTo(to) + 1;
    const QDate prevTo = from.addDays(-1);
    const QDate prevFrom = from.addDays(-days);
    // Today is one of the 365 days, so the map starts 364 days back.
    const QDate heatFrom = today.addDays(1 - kDashHeatDays);

    const DashFilter period{from, to, activity};
    const DashFilter previous{prevFrom, prevTo, activity};
    const std::vector<WeekResult> weeks = closedWeeks(db, uid, history, today, now);
    // Only the sessions of this period and the previous one are read one by one.
    const std::vector<Session> all = sessionsOf(db, uid, prevFrom, to);

    const char *grainName = grain == DashGrain::week ? "week" : grain == DashGrain::month ? "month" : "day";
    Json range{{"today", isoDay(today)},      {"from", isoDay(from)},        {"to", isoDay(to)},
               {"days", days},                {"prev_from", isoDay(prevFrom)}, {"prev_to", isoDay(prevTo)},
               {"first_day", firstDay ? Json(isoDay(*firstDay)) : Json(nullptr)},
               {"grain", grainName},          {"heat_from", isoDay(heatFrom)}};
    if (activity)
        range["activity"] = *activity;
    // Both key-figure blocks scan the same list, and the filters' dates tell the two periods
    // apart. Only the activities get a filter without the chosen activity.
    return Json{{"range", range},
                {"kpi", dashKpiOf(all, period)},
                {"prev_kpi", dashKpiOf(all, previous)},
                {"series", dashSeriesOf(all, period, grain)},
                {"hours", dashHoursOf(all, period)},
                {"weekdays", dashWeekdaysOf(all, period)},
                {"activities", dashActivitiesOf(all, DashFilter{from, to, std::nullopt})},
                {"tags", dashTagsOf(all, period)},
                {"heatmap", dashHeatmapOf(history, heatFrom, today)},
                {"records", recordsBlock(history, weeks, today)},
                {"ranking", dashRankingOf(weeks)},
                {"week", weekBlock(db, uid, history, today, now)}};
}

} // namespace kelvra::backend::focus
