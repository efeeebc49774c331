/*
 * Builds one JSON reply of study figures from a student's stored sessions, reading the database
 * and writing nothing. The parameters are checked first, then rowsOf runs a single query, and one
 * pass over its rows fills totals by day, weekday, hour and tag. The rest derives from those
 * totals: the length of the period, the best weekday and hour, and the score. Breaks feed just the
 * break totals and never count as focus. Days are study days in Brasília time, and a session
 * belongs to the day it starts on.
 */
#include "local_backend/rpc/timer_analytics.h"

#include "local_backend/rpc/focus_sessions.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace kelvra::backend::focus {

namespace {

constexpr qint64 kDeepFocusDaySeconds = 1'500; // 25 minutes of focus in a day
// A cycle is counted at the session whose number is a multiple of this, so numbers 4 and 8 count
// and 5 to 7 do not.
constexpr int kPomodorosPerCycle = 4;
const QString kCalendarZone = QStringLiteral("America/Sao_Paulo");

// One session reduced to what the sums need. rowsOf fills it by position, so the order of the
// fields must match the initialiser there.
struct AnalyticsRow {
    qint64 start = 0;
    qint64 seconds = 0;
    QString activity;
    bool pomodoro = false;
    std::optional<qint64> pomodoroNumber;
    QStringList tags;
};

// A missing or null bound leaves that side open. A value that is not a string or does not parse is
// refused with the same error as a reversed range.
std::optional<QDateTime> boundParam(const Json &params, const char *key)
{
    const Json &v = params.value(key, Json());
    if (v.is_null())
        return std::nullopt;
    const QDateTime t = v.is_string() ? parseTimestamp(v.get<QString>()) : QDateTime();
    if (!t.isValid())
        throw RpcError(QStringLiteral("invalid_range"));
    return t;
}

// Bounds apply to the start alone: a session that begins before the end bound counts in full even
// if it runs past it. Arguments are pushed in the order their placeholders are appended, and the
// two must stay in step.
std::vector<AnalyticsRow> rowsOf(Database &db, const QString &uid, const std::optional<QDateTime> &from,
                                 const std::optional<QDateTime> &to)
{
    QString sql = QStringLiteral("SELECT started_at, duration_seconds, activity_type, mode, tags, pomodoro_session_number "
                                 "FROM timer_sessions WHERE user_id = ?");
    SqlArgs args{uid};
    if (from) {
        sql += QStringLiteral(" AND started_at >= ?");
        args.push_back(timestampText(*from));
    }
    if (to) {
        sql += QStringLiteral(" AND started_at < ?");
        args.push_back(timestampText(*to));
    }
    std::vector<AnalyticsRow> out;
    for (const Json &r : db.rows(sql + QStringLiteral(" ORDER BY started_at"), args)) {
        AnalyticsRow row{timestampSecs(readString(r, "started_at")), readInt(r, "duration_seconds"), readString(r, "activity_type"),
                         readString(r, "mode") == QLatin1String("pomodoro"), optInt(r, "pomodoro_session_number"), {}};
        const Json &tags = r.value("tags", Json());
        // Tags may arrive as JSON text or already parsed. Text that does not parse becomes null,
        // so the session stays in the figures without tags.
        const Json parsed = tags.is_string() ? parseJson(tags.get<QString>()).value_or(Json()) : tags;
        if (parsed.is_array()) {
            for (const Json &t : parsed) {
                if (t.is_string())
                    row.tags << t.get<QString>();
            }
        }
        out.push_back(std::move(row));
    }
    return out;
}

// Rounds to the nearest whole, so 2 of 3 gives 67, and returns 0 when there is nothing to divide
// by. The result can pass 100; callers that need a ceiling apply it themselves.
qint64 percent(qint64 part, qint64 whole)
{
    return whole > 0 ? qint64(std::llround(100.0 * double(part) / double(whole))) : 0;
}

} // namespace

Json proAnalyticsReply(Database &db, const QString &uid, const Json &params, const QDateTime &now)
{
    const Json &tz = params.value("p_tz", Json());
    // The zone is checked and then dropped: the calculations below use the fixed Brasília offset.
    if (!tz.is_null() && (!tz.is_string() || tz.get<QString>() != kCalendarZone))
        throw RpcError(QStringLiteral("invalid_tz"));
    const Json &activityParam = params.value("p_activity", Json());
    if (!activityParam.is_null() && !activityParam.is_string())
        throw RpcError(QStringLiteral("invalid_activity"));
    const std::optional<QString> activity =
        activityParam.is_string() ? std::optional<QString>(activityParam.get<QString>()) : std::nullopt;
    const auto from = boundParam(params, "p_start");
    const auto to = boundParam(params, "p_end");
    // Equal bounds are accepted and simply match no session.
    if (from && to && *from > *to)
        throw RpcError(QStringLiteral("invalid_range"));

    const std::vector<AnalyticsRow> rows = rowsOf(db, uid, from, to);
    QMap<QDate, qint64> dayFocus;
    QMap<QDate, int> daySessions;
    qint64 hours[24] = {};
    // Indexed by QDate::dayOfWeek, 1 to 7; slot 0 stays unused.
    qint64 weekdays[8] = {};
    qint64 focusSeconds = 0, workSessions = 0, workSeconds = 0, breakSeconds = 0, breakSessions = 0, cycles = 0;
    struct TagTotal {
        qint64 seconds = 0;
        qint64 sessions = 0;
    };
    QMap<QString, TagTotal> tagTotals;
    for (const AnalyticsRow &r : rows) {
        const bool isBreak = isBreakActivity(r.activity);
        // Counted before the activity filter, so the break totals cover all Pomodoro breaks in the
        // range even when one activity is asked for. A filter that names a break activity leaves
        // the focus figures at zero.
        if (isBreak && r.pomodoro) {
            breakSeconds += r.seconds;
            ++breakSessions;
        }
        if (isBreak || (activity && r.activity != *activity))
            continue;
        const QDate day = studyDayOf(r.start);
        dayFocus[day] += r.seconds;
        ++daySessions[day];
        weekdays[day.dayOfWeek()] += r.seconds;
        focusSeconds += r.seconds;
        // Spreads the session over the local clock hours it touches. A start at 10:50 lasting 1800
        // s puts 600 s in hour 10 and 1200 s in hour 11. The distance to the next hour is at least
        // 1 s, so the loop always advances, and the extra modulo keeps the index within 0 to 23.
        for (qint64 at = r.start + kBrasiliaOffsetSecs, left = r.seconds; left > 0;) {
            const qint64 part = std::min(left, 3600 - ((at % 3600) + 3600) % 3600);
            hours[((at / 3600) % 24 + 24) % 24] += part;
            at += part;
            left -= part;
        }
        if (r.pomodoro) {
            ++workSessions;
            workSeconds += r.seconds;
            // The test for a positive number matters because 0 is also a multiple of 4.
            if (r.pomodoroNumber && *r.pomodoroNumber > 0 && *r.pomodoroNumber % kPomodorosPerCycle == 0)
                ++cycles;
        }
        // A session with several tags gives its whole time to each, so tag totals can add up to
        // more than the focus time.
        for (const QString &tag : r.tags) {
            TagTotal &t = tagTotals[tag];
            t.seconds += r.seconds;
            ++t.sessions;
        }
    }

    const QDate today = studyDayOf(now.toSecsSinceEpoch());
    // Without a start bound the period opens on the first day with focus; with no such day it has
    // no length.
    std::optional<QDate> first = from ? std::optional<QDate>(studyDayOf(from->toSecsSinceEpoch()))
                                      : (dayFocus.isEmpty() ? std::nullopt : std::optional<QDate>(dayFocus.firstKey()));
    // The end bound is exclusive, so one second is taken off: an end at midnight closes the period
    // on the day before.
    const QDate last = to ? studyDayOf(to->toSecsSinceEpoch() - 1) : today;
    // Both end days count, so the 1st to the 7th is 7 days.
    const qint64 periodDays = first && *first <= last ? first->daysTo(last) + 1 : 0;
    const qint64 activeDays = dayFocus.size();
    qint64 deepDays = 0, sessions = 0;
    for (auto it = dayFocus.cbegin(); it != dayFocus.cend(); ++it) {
        if (*it >= kDeepFocusDaySeconds)
            ++deepDays;
        sessions += daySessions.value(it.key());
    }

    int bestWeekday = 0;
    for (int d = 1; d <= 7; ++d) {
        // The strict comparison keeps the earlier weekday on a tie, and without focus the result
        // stays 0.
        if (weekdays[d] > 0 && (bestWeekday == 0 || weekdays[d] > weekdays[bestWeekday]))
            bestWeekday = d;
    }
    int bestHour = 0, peakStart = 0;
    qint64 peakSeconds = 0;
    for (int h = 0; h < 24; ++h) {
        if (hours[h] > hours[bestHour])
            bestHour = h;
        // The window wraps, pairing hour 23 with hour 0. If all focus lies in hour 10, the windows
        // from 9 and from 10 are equal, and the tie rule moves the start to 10.
        const qint64 window = hours[h] + hours[(h + 1) % 24];
        // On a tie the window that opens with focus.
        if (window > peakSeconds || (window == peakSeconds && window > 0 && hours[h] > hours[peakStart])) {
            peakSeconds = window;
            peakStart = h;
        }
    }

    const qint64 consistency = std::min<qint64>(100, percent(activeDays, periodDays));
    const qint64 deepShare = percent(deepDays, activeDays);
    const qint64 averageSession = sessions > 0 ? focusSeconds / sessions : 0;
    // Half consistency, a quarter days of deep focus, a quarter sessions near 50 minutes.
    const qint64 lengthShare = std::min<qint64>(100, percent(averageSession, 3000));
    // Adding 2 before dividing by 4 rounds to the nearest whole. Consistency 50, deep share 40 and
    // an average of 1500 s (length share 50) give (100 + 40 + 50 + 2) / 4 = 48.
    const qint64 focusScore = activeDays > 0 ? std::min<qint64>(100, (2 * consistency + deepShare + lengthShare + 2) / 4) : 0;

    Json reply{
        {"focus_score", focusScore},
        {"consistency_score", consistency},
        {"period_days", periodDays},
        {"active_days", activeDays},
        {"deep_focus_days", deepDays},
        {"best_weekday", bestWeekday},
        {"best_weekday_minutes", bestWeekday ? weekdays[bestWeekday] / 60 : 0},
        {"best_hour", bestHour},
        {"best_hour_minutes", hours[bestHour] / 60},
        {"active_day_ratio", periodDays > 0 ? double(activeDays) / double(periodDays) : 0.0},
        {"average_sessions_per_active_day", activeDays > 0 ? double(sessions) / double(activeDays) : 0.0},
        {"total_minutes", focusSeconds / 60},
        {"peak_window",
         Json{{"start_hour", peakSeconds > 0 ? peakStart : 0},
              {"end_hour", peakSeconds > 0 ? (peakStart + 2) % 24 : 0},
              {"minutes", peakSeconds / 60}}},
        {"pomodoro",
         Json{{"work_sessions", workSessions},
              {"completed_cycles", cycles},
              {"break_ratio", percent(breakSeconds, workSeconds)},
              {"work_minutes", workSeconds / 60},
              {"break_minutes", breakSeconds / 60},
              {"break_sessions", breakSessions}}},
    };
    // The tag with the most focus; ties by name.
    QString bestTag;
    // QMap walks its keys in order, so replacing the best only on a strictly larger total is what
    // settles ties by name.
    for (auto it = tagTotals.cbegin(); it != tagTotals.cend(); ++it) {
        if (bestTag.isEmpty() || it->seconds > tagTotals.value(bestTag).seconds)
            bestTag = it.key();
    }
    if (!bestTag.isEmpty()) {
        const TagTotal t = tagTotals.value(bestTag);
        reply["best_tag"] = Json{{"tag", bestTag},
                                 {"avg_minutes", t.seconds / t.sessions / 60},
                                 {"session_count", t.sessions},
                                 {"total_minutes", t.seconds / 60}};
    }
    return reply;
}

} // namespace kelvra::backend::focus
