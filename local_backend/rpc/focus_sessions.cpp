/*
 * Turns timer_sessions rows into session lists, daily sums, weekly totals and a ranked standing.
 * Times travel as UTC seconds: timestampSecs reads the stored text, studyDayOf shifts it to a
 * Brasília day, and focusWeekStart picks the Sunday that keys the week. historyOf has SQLite do
 * the same shift and sum, so its '-3 hours' must agree with kBrasiliaOffsetSecs. weekTotals takes
 * the caller's own weeks in the shape FocusHistory::weeks returns, and standingOf ranks a map of
 * sums per user.
 */
#include "local_backend/rpc/focus_sessions.h"

#include "local_backend/server/server_clock.h"

#include <QDateTime>
#include <algorithm>

namespace kelvra::backend::focus {

namespace {
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
qint64 civilDays(int y, int m, int d)
{
    // Years run from March here, so the leap day is the last day of a year and January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first: -1 gives era -1, not 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // March counts as month 0, and (153 * month + 2) / 5 gives the days before it: 31 for April
    // (155 / 5).
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01: era 4, year 369 of the era, day 306, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Gives -1 as soon as a character is not an ASCII digit. The caller makes sure that the text
// reaches at + count.
int fixedDigits(const QString &t, int at, int count)
{
    int v = 0;
    for (int i = at; i < at + count; ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

const QDate kUnixEpochDay(1970, 1, 1);
} // namespace

// The SQL in historyOf and weekTotals spells out the same two names, so a new kind of break has to
// be added there too.
bool isBreakActivity(const QString &activity)
{
    return activity == QLatin1String("pausa") || activity == QLatin1String("descanso");
}

bool Session::isBreak() const
{
    return isBreakActivity(activity);
}

qint64 timestampSecs(const QString &text)
{
    // The stored form is fixed width; anything else goes through the general reader.
    if (text.size() >= 19 && text[4] == QLatin1Char('-') && text[10] == QLatin1Char('T')
        && (text.endsWith(QLatin1String("+00:00")) || text.endsWith(QLatin1Char('Z')))) {
        // Whatever follows the seconds is ignored, so 10:00:00.900 counts as 10:00:00.
        const int y = fixedDigits(text, 0, 4), mo = fixedDigits(text, 5, 2), d = fixedDigits(text, 8, 2);
        const int h = fixedDigits(text, 11, 2), mi = fixedDigits(text, 14, 2), s = fixedDigits(text, 17, 2);
        // A field that is not a number is -1 and sends the text to the general reader.
        if (y >= 0 && mo >= 1 && d >= 1 && h >= 0 && mi >= 0 && s >= 0)
            return civilDays(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    }
    const QDateTime t = parseTimestamp(text);
    return t.isValid() ? t.toSecsSinceEpoch() : 0;
}

QDate studyDayOf(qint64 utcSecs)
{
    const qint64 local = utcSecs + kBrasiliaOffsetSecs;
    qint64 days = local / 86400;
    // Division rounds toward zero, so a time before the epoch needs one day less: second 0 is
    // -10800 local, which is 1969-12-31 and not 1970-01-01.
    if (local % 86400 < 0)
        --days;
    return kUnixEpochDay.addDays(days);
}

// The inverse of studyDayOf for a day's first second: subtracting the negative offset puts
// 1970-01-01 at 10800, which is 03:00 UTC.
qint64 dayStartSecs(const QDate &day)
{
    return kUnixEpochDay.daysTo(day) * 86400 - kBrasiliaOffsetSecs;
}

QDate mondayOf(const QDate &day)
{
    return day.addDays(1 - day.dayOfWeek());
}

// Qt numbers Monday 1 to Sunday 7, and the remainder makes Sunday 0. Sunday 2026-03-01 therefore
// starts its own week, while mondayOf gives 2026-02-23 for it.
QDate focusWeekStart(const QDate &day)
{
    return day.addDays(-(day.dayOfWeek() % 7));
}

QString isoDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// Breaks are included, unlike in the sums below; a reader that wants focus only has to test
// isBreak.
std::vector<Session> sessionsOf(Database &db, const QString &uid, const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    QString sql = QStringLiteral("SELECT id, started_at, duration_seconds, activity_type, mode, tags FROM timer_sessions "
                                 "WHERE user_id = ?");
    SqlArgs args{uid};
    if (from) {
        sql += QStringLiteral(" AND started_at >= ?");
        args.push_back(timestampText(QDateTime::fromSecsSinceEpoch(dayStartSecs(*from), Qt::UTC)));
    }
    // The bound is the start of the following day and is exclusive, so the whole last day counts:
    // 2026-03-01 becomes before 2026-03-02 03:00 UTC.
    if (to) {
        sql += QStringLiteral(" AND started_at < ?");
        args.push_back(timestampText(QDateTime::fromSecsSinceEpoch(dayStartSecs(to->addDays(1)), Qt::UTC)));
    }
    sql += QStringLiteral(" ORDER BY started_at, id");
    const Json rows = db.rows(sql, args);
    std::vector<Session> out;
    out.reserve(rows.size());
    for (const Json &row : rows) {
        Session s;
        s.id = readString(row, "id");
        s.startSecs = timestampSecs(readString(row, "started_at"));
        s.seconds = int(std::max<qint64>(0, readInt(row, "duration_seconds")));
        s.activity = readString(row, "activity_type");
        s.mode = readString(row, "mode");
        const Json &tags = row.value("tags", Json());
        // Tags are stored as JSON text. The usual empty list skips the parser, and text that does
        // not parse to an array leaves the session without tags.
        if (tags.is_string() && tags.get_ref<const std::string &>() != "[]") {
            const Json parsed = parseJson(tags.get<QString>()).value_or(Json());
            if (parsed.is_array())
                for (const Json &tag : parsed)
                    if (tag.is_string())
                        s.tags << tag.get<QString>();
        }
        s.day = studyDayOf(s.startSecs);
        out.push_back(std::move(s));
    }
    return out;
}

std::optional<QDate> FocusHistory::firstDay() const
{
    return days.isEmpty() ? std::nullopt : std::optional<QDate>(days.firstKey());
}

QHash<QDate, qint64> FocusHistory::weeks() const
{
    QHash<QDate, qint64> out;
    for (auto it = days.constBegin(); it != days.constEnd(); ++it)
        out[focusWeekStart(it.key())] += it.value();
    return out;
}

FocusHistory historyOf(Database &db, const QString &uid)
{
    FocusHistory h;
    const Json rows = db.rows(QStringLiteral("SELECT date(started_at, '-3 hours') AS d, SUM(duration_seconds) AS s, COUNT(*) AS n "
                                             "FROM timer_sessions WHERE user_id = ? AND duration_seconds > 0 "
                                             "AND activity_type NOT IN ('pausa', 'descanso') GROUP BY d"),
                              {uid});
    for (const Json &row : rows) {
        const QDate day = QDate::fromString(readString(row, "d"), Qt::ISODate);
        // A group without a readable day is left out of both the days and the session count.
        if (!day.isValid())
            continue;
        h.days.insert(day, readInt(row, "s"));
        h.sessions += int(readInt(row, "n"));
    }
    // The daily sums lose single sessions, so the longest one needs its own query; of equal
    // lengths the earliest wins.
    if (const auto longest = db.one(QStringLiteral("SELECT started_at, duration_seconds FROM timer_sessions WHERE user_id = ? "
                                                   "AND activity_type NOT IN ('pausa', 'descanso') "
                                                   "ORDER BY duration_seconds DESC, started_at LIMIT 1"),
                                    {uid})) {
        h.longestSeconds = readInt(*longest, "duration_seconds");
        h.longestStartSecs = timestampSecs(readString(*longest, "started_at"));
    }
    return h;
}

// A guardian link hides its student unless the rankings control is true: a missing control reads
// as 0. Students without a link depend on show_in_rankings alone.
QSet<QString> hiddenFromRankings(Database &db)
{
    QSet<QString> hidden;
    const Json rows = db.rows(QStringLiteral(
        "SELECT user_id FROM user_profiles WHERE show_in_rankings = 0 "
        "UNION SELECT user_id FROM guardian_links WHERE coalesce(CAST(json_extract(controls, '$.rankings') AS INTEGER), 0) <> 1"));
    for (const Json &row : rows)
        hidden.insert(readString(row, "user_id"));
    return hidden;
}

// Both bounds should be first days of focus weeks, since they are compared with Sunday keys. From
// Monday 2026-03-02, the caller's week keyed 2026-03-01 would drop out, while others' sessions
// would still be added to it.
WeekTotals weekTotals(Database &db, const QString &caller, const QHash<QDate, qint64> &ownWeeks, const QDate &firstMonday,
                      const QDate &endMonday)
{
    WeekTotals totals;
    if (firstMonday >= endMonday)
        return totals;
    // The caller comes from ownWeeks and is excluded from the query, so is not counted twice and
    // appears even when hidden from others.
    for (auto it = ownWeeks.constBegin(); it != ownWeeks.constEnd(); ++it)
        if (it.key() >= firstMonday && it.key() < endMonday)
            totals[it.key()][caller] = it.value();
    const QSet<QString> hidden = hiddenFromRankings(db);
    const Json rows = db.rows(
        QStringLiteral("SELECT user_id, started_at, duration_seconds FROM timer_sessions "
                       "WHERE started_at >= ? AND started_at < ? AND user_id <> ? "
                       "AND activity_type NOT IN ('pausa', 'descanso')"),
        {timestampText(QDateTime::fromSecsSinceEpoch(dayStartSecs(firstMonday), Qt::UTC)),
         timestampText(QDateTime::fromSecsSinceEpoch(dayStartSecs(endMonday), Qt::UTC)), caller});
    for (const Json &row : rows) {
        const QString uid = readString(row, "user_id");
        if (hidden.contains(uid))
            continue;
        const qint64 seconds = readInt(row, "duration_seconds");
        if (seconds <= 0)
            continue;
        totals[focusWeekStart(studyDayOf(timestampSecs(readString(row, "started_at"))))][uid] += seconds;
    }
    return totals;
}

// Users without focus time take no place. The id breaks ties because QHash has no fixed order: a
// 600, b 900, c 600 gives b, a, c. An absent uid leaves position and seconds at their defaults.
Standing standingOf(const QHash<QString, qint64> &totals, const QString &uid)
{
    Standing s;
    for (auto it = totals.constBegin(); it != totals.constEnd(); ++it)
        if (it.value() > 0)
            s.order.emplace_back(it.key(), it.value());
    std::sort(s.order.begin(), s.order.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    s.participants = int(s.order.size());
    for (int i = 0; i < s.participants; ++i)
        if (s.order[size_t(i)].first == uid) {
            s.position = i + 1;
            s.seconds = s.order[size_t(i)].second;
        }
    return s;
}

} // namespace kelvra::backend::focus
