// The weekly focus boards: every ranked student's focus seconds of the ranking week
// (Sunday 00:00 Brasília on, the focus week), nationally or in one state, with the caller's own row
// wherever it falls. Breaks ("pausa", "descanso") do not count; a student hidden from
// rankings, refused by a guardian or an unlinked minor is on no board, and other
// students' rows carry only their public fields, as on the XP boards. The
// "weekly_timer_position" achievement counts the caller's national place in the last
// week that has ended.

#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/board_walk.h"
#include "local_backend/rpc/focus_sessions.h"
#include "local_backend/rpc/league_boards.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/timer_weekly_ranking.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "platform/async/clock.h"

#include <QSet>
#include <algorithm>

namespace kelvra::backend {

namespace {

constexpr qint64 kWeeklyFocusLimitDefault = 30;
constexpr qint64 kWeeklyFocusLimitMax = 100;

const QSet<QString> &weeklyFocusStates()
{
    static const QSet<QString> codes{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                     "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    return codes;
}

Json weeklyFocusRow(const Json &row, const QString &viewer)
{
    const QString uid = readString(row, "user_id");
    const auto avatarUrl = optString(row, "avatar_url");
    const auto state = optString(row, "state_code");
    return Json{{"position", readInt(row, "position")},
                {"user_id", uid},
                {"name", readInt(row, "show_name") != 0 ? readString(row, "name") : QString()},
                {"username", readString(row, "username")},
                {"avatar_url", avatarUrl ? Json(*avatarUrl) : Json(nullptr)},
                {"total_seconds", readInt(row, "seconds")},
                {"current_streak", readInt(row, "current_streak")},
                {"is_current_user", !viewer.isEmpty() && uid == viewer},
                {"state_code", state && !state->isEmpty() && readInt(row, "show_state") != 0 ? Json(*state) : Json(nullptr)},
                {"name_style", readString(row, "name_style", QStringLiteral("none"))},
                {"name_speed", readString(row, "name_speed", QStringLiteral("normal"))}};
}

// The seeded students of the boards (league_seed_days) study on most days: this week's
// and last week's sessions, drawn from the student and the day, are added up to now at
// most once an hour, so the weekly boards always have rivals.
constexpr char kWeeklyFocusSeedSetting[] = "weekly_focus_seed_topped_up";

quint32 weeklyFocusDraw(const QString &uid, const QDate &day)
{
    quint32 h = 2166136261u;
    const QString text = uid + day.toString(Qt::ISODate);
    for (const QChar c : text)
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

// The focus week that holds now: its first day and its start, 00:00 at UTC−3.
struct FocusWeek {
    QDate first;
    QDateTime start;
};

FocusWeek focusWeekOf(const QDateTime &now)
{
    const QDate first = focus::focusWeekStart(brasiliaDate(now));
    return {first, QDateTime(first, QTime(3, 0), Qt::UTC)};
}

// Each student's focus seconds per focus week (the Sunday of the Brasília day the session
// started on) and the time the week's last counted session was saved, kept in step with
// "timer_sessions" by triggers: an insert adds to its week, a change or a removal counts
// the weeks it touched again from the sessions. Breaks and empty sessions do not count.
TableSpec weeklyFocusTotalsTable()
{
    TableSpec t;
    t.name = QStringLiteral("focus_week_totals");
    t.columns = {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("week")).notNull(),
                 col::integer(QStringLiteral("seconds")).notNull().byDefault(0), col::timestamp(QStringLiteral("reached"))};
    t.primaryKey = {QStringLiteral("user_id"), QStringLiteral("week")};
    t.policy = TablePolicy::closed();
    return t;
}

constexpr char kWeeklyFocusCounts[] = "duration_seconds > 0 AND activity_type NOT IN ('pausa', 'descanso')";

// The week of a session row (NEW or OLD in a trigger); null for a start that does not parse.
QString weeklyFocusWeekOf(const char *row)
{
    return QStringLiteral("date(%1.started_at, '-3 hours', '-6 days', 'weekday 0')").arg(QLatin1String(row));
}

// Counts one student's week again from their sessions (a trigger's statements).
QString weeklyFocusRecount(const char *row)
{
    const QString week = weeklyFocusWeekOf(row);
    return QStringLiteral("DELETE FROM focus_week_totals WHERE user_id = %1.user_id AND week = %2; "
                          "INSERT INTO focus_week_totals(user_id, week, seconds, reached) "
                          "SELECT %1.user_id, %2, sum(duration_seconds), max(saved_at) FROM timer_sessions "
                          "WHERE user_id = %1.user_id AND %3 AND date(started_at, '-3 hours', '-6 days', 'weekday 0') = %2 "
                          "HAVING count(*) > 0;")
        .arg(QLatin1String(row), week, QLatin1String(kWeeklyFocusCounts));
}

void createWeeklyFocusTotals(Database &db)
{
    const QString counts = QLatin1String(kWeeklyFocusCounts);
    db.execScript(QStringLiteral(
                      "CREATE INDEX IF NOT EXISTS focus_week_totals_board ON focus_week_totals(week, seconds DESC, reached, user_id);"
                      "DROP TRIGGER IF EXISTS timer_sessions_week_add; CREATE TRIGGER timer_sessions_week_add AFTER INSERT ON timer_sessions "
                      "WHEN NEW.duration_seconds > 0 AND NEW.activity_type NOT IN ('pausa', 'descanso') AND %1 IS NOT NULL BEGIN "
                      "INSERT INTO focus_week_totals(user_id, week, seconds, reached) VALUES (NEW.user_id, %1, NEW.duration_seconds, "
                      "NEW.saved_at) ON CONFLICT(user_id, week) DO UPDATE SET seconds = seconds + excluded.seconds, "
                      "reached = max(reached, excluded.reached); END;"
                      "DROP TRIGGER IF EXISTS timer_sessions_week_remove; CREATE TRIGGER timer_sessions_week_remove AFTER DELETE ON timer_sessions BEGIN %2 END;"
                      "DROP TRIGGER IF EXISTS timer_sessions_week_change; CREATE TRIGGER timer_sessions_week_change AFTER UPDATE OF user_id, started_at, saved_at, "
                      "duration_seconds, activity_type ON timer_sessions BEGIN %2 %3 END;")
                      .arg(weeklyFocusWeekOf("NEW"), weeklyFocusRecount("OLD"), weeklyFocusRecount("NEW")));
    db.exec(QStringLiteral("DELETE FROM focus_week_totals"));
    db.exec(QStringLiteral("INSERT INTO focus_week_totals(user_id, week, seconds, reached) "
                           "SELECT user_id, date(started_at, '-3 hours', '-6 days', 'weekday 0') AS week, sum(duration_seconds), "
                           "max(saved_at) FROM timer_sessions WHERE %1 AND date(started_at, '-3 hours', '-6 days', 'weekday 0') IS NOT NULL "
                           "GROUP BY user_id, week")
                .arg(counts));
}

Json weeklyFocusRanking(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString scope = readString(call.params, "p_scope", QStringLiteral("nacional"));
    if (scope != QLatin1String("nacional") && scope != QLatin1String("estadual"))
        throw RpcError(QStringLiteral("p_scope must be nacional or estadual"), QStringLiteral("22023"));
    const Json &stateParam = call.params.value("p_state_code", Json());
    if (!stateParam.is_null() && (!stateParam.is_string() || !weeklyFocusStates().contains(stateParam.get<QString>())))
        throw RpcError(QStringLiteral("p_state_code must be a state code"), QStringLiteral("22023"));
    const qint64 limit =
        std::clamp(readInt(call.params, "p_limit", kWeeklyFocusLimitDefault), qint64(1), kWeeklyFocusLimitMax);

    weekly_focus::topUpSeededFocus(call.db, call.now);
    const FocusWeek week = focusWeekOf(call.now);
    std::optional<QString> state;
    if (scope == QLatin1String("estadual")) {
        if (stateParam.is_string()) {
            state = stateParam.get<QString>();
        } else {
            // No state asked: the caller's own, named in the reply.
            const auto me = call.db.one(QStringLiteral("SELECT state_code FROM user_profiles WHERE user_id = ?"), {uid});
            const auto own = me ? optString(*me, "state_code") : std::nullopt;
            if (own && weeklyFocusStates().contains(*own))
                state = own;
        }
    }
    Json reply;
    if (scope == QLatin1String("estadual") && !state)
        reply = Json{{"entries", Json::array()}, {"current_user", nullptr}};
    else
        reply = weekly_focus::board(call.db, week.start, state, uid, limit, call.now);
    reply["scope"] = scope;
    reply["state_code"] = state ? Json(*state) : Json(nullptr);
    reply["week_start"] = isoUtc(week.start);
    return reply;
}

} // namespace

namespace weekly_focus {

void topUpSeededFocus(Database &db, const QDateTime &now)
{
    if (!db.tableExists(QStringLiteral("league_seed_days")))
        return;
    const QString hourKey = QString::number(now.toSecsSinceEpoch() / 3600);
    if (db.setting(QString::fromLatin1(kWeeklyFocusSeedSetting)) == hourKey)
        return;
    db.setSetting(QString::fromLatin1(kWeeklyFocusSeedSetting), hourKey);
    const FocusWeek week = focusWeekOf(now);
    const QDate today = brasiliaDate(now);
    for (const Json &student : db.rows(QStringLiteral("SELECT user_id FROM league_seed_days"))) {
        const QString uid = readString(student, "user_id");
        for (QDate day = week.first.addDays(-7); day <= today; day = day.addDays(1)) {
            const quint32 draw = weeklyFocusDraw(uid, day);
            if (draw % 10 < 3) // three days in ten without study
                continue;
            const qint64 seconds = 600 + qint64(draw / 10 % 12) * 600; // 10 min to 2 h
            const QDateTime start = QDateTime(day, QTime(3, 0), Qt::UTC).addSecs(3600 * (7 + qint64(draw / 120 % 14)));
            if (start.addSecs(seconds) > now)
                continue;
            db.exec(QStringLiteral("INSERT OR IGNORE INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, "
                                   "activity_type, mode, tags, source) VALUES (?, ?, ?, ?, ?, ?, 'pomodoro', '[]', 'app')"),
                    {QStringLiteral("%1-foco-%2").arg(uid, day.toString(Qt::ISODate)), uid, timestampText(start),
                     timestampText(start.addSecs(seconds)), seconds,
                     draw % 4 == 0 ? QStringLiteral("treino") : QStringLiteral("estudo")});
        }
    }
}

Place nationalPlace(Database &db, const QDate &weekStart, const QString &uid, const QDateTime &now)
{
    const boards::BoardWalk walk = boardWalk(weekStart, std::nullopt, now);
    Place place;
    place.mark = boards::markOf(db, walk, uid);
    if (place.mark) {
        const boards::Standing standing = boards::standingOf(db, walk, *place.mark, true, false);
        place.position = standing.position;
        place.participants = standing.participants;
    } else {
        place.participants = boards::countOf(db, walk);
    }
    return place;
}

boards::BoardWalk boardWalk(const QDate &monday, const std::optional<QString> &state, const QDateTime &now)
{
    // The week's totals walked in board order: seconds down, ties to whoever saved the
    // week's last session first, then by id.
    boards::BoardWalk walk;
    walk.from = QStringLiteral("focus_week_totals m JOIN user_profiles p ON p.user_id = m.user_id "
                               "LEFT JOIN guardian_links g ON g.user_id = m.user_id");
    walk.where = QStringLiteral("m.week = ? AND m.seconds > 0 AND ") + rankedFaceSql(brasiliaDate(now));
    walk.args.push_back(monday.toString(Qt::ISODate));
    if (state) {
        walk.where += QStringLiteral(" AND p.state_code = ?");
        walk.args.push_back(*state);
    }
    walk.uid = QStringLiteral("m.user_id");
    walk.score = QStringLiteral("m.seconds");
    walk.reached = QStringLiteral("m.reached");
    return walk;
}

Json board(Database &db, const QDateTime &weekStart, const std::optional<QString> &state, const QString &viewer, qint64 limit,
           const QDateTime &now)
{
    const boards::BoardWalk walk = boardWalk(brasiliaDate(weekStart), state, now);
    const Json page = boards::pageOf(db, walk, limit, 0);
    const std::optional<boards::BoardMark> mine = boards::markOf(db, walk, viewer);
    QStringList ids;
    for (const Json &row : page)
        ids.push_back(readString(row, "user_id"));
    if (mine)
        ids.push_back(viewer);
    const QHash<QString, Json> shown = boards::publicRowsOf(db, ids, now);
    const auto rowOf = [&](const QString &uid, qint64 position, qint64 seconds) {
        Json row = shown.value(uid, Json::object());
        row["user_id"] = uid;
        row["position"] = position;
        row["seconds"] = seconds;
        return weeklyFocusRow(row, viewer);
    };
    Json entries = Json::array();
    qint64 position = 0;
    Json current = nullptr;
    for (const Json &row : page) {
        entries.push_back(rowOf(readString(row, "user_id"), ++position, readInt(row, "score")));
        if (mine && readString(row, "user_id") == viewer)
            current = entries.back();
    }
    if (mine && current.is_null())
        current = rowOf(viewer, boards::standingOf(db, walk, *mine, false, false).position, mine->score);
    return Json{{"entries", entries}, {"current_user", current}};
}

qint64 lastWeekPosition(Database &db, const QString &uid, const QDateTime &now)
{
    return lastWeekPlace(db, uid, now).first;
}

std::pair<qint64, qint64> lastWeekPlace(Database &db, const QString &uid, const QDateTime &now)
{
    const Place place = nationalPlace(db, focusWeekOf(now).first.addDays(-7), uid, now);
    if (place.position <= 0)
        return {0, 0};
    return {place.position, place.participants};
}

} // namespace weekly_focus

void registerTimerWeeklyRankingRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(weeklyFocusTotalsTable());
    catalogue.addSeed({QStringLiteral("focus_week_totals"), 1,
                       [](Database &db, const QDateTime &) { createWeeklyFocusTotals(db); }});
    catalogue.addProcedure(QStringLiteral("get_timer_weekly_ranking"),
                           {{QStringLiteral("p_scope")}, {QStringLiteral("p_state_code"), false}, {QStringLiteral("p_limit"), false}},
                           weeklyFocusRanking);
    // Counters get no call time, so they read the shared clock the server's own follows.
    addPositionCounter(QStringLiteral("weekly_timer_position"), [](Database &db, const QString &uid) {
        const auto [place, size] = weekly_focus::lastWeekPlace(db, uid, Clock::now());
        return BoardPlace{place, size};
    });
}

} // namespace kelvra::backend
