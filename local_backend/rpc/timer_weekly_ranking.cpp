// The weekly focus boards: every ranked student's focus seconds of the ranking week
// (Monday 00:00 Brasília on), nationally or in one state, with the caller's own row
// wherever it falls. Breaks ("pausa", "descanso") do not count; a student hidden from
// rankings, refused by a guardian or an unlinked minor is on no board, and other
// students' rows carry only their public fields, as on the XP boards. The
// "weekly_timer_position" achievement counts the caller's national place in the last
// week that has ended.

#include "local_backend/rpc/achievement_counters.h"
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

bool weeklyFocusHasStyles(Database &db)
{
    if (!db.tableExists(QStringLiteral("profile_settings")))
        return false;
    const QStringList cols = db.columnsOf(QStringLiteral("profile_settings"));
    return cols.contains(QStringLiteral("name_style")) && cols.contains(QStringLiteral("name_speed"));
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

void topUpSeededFocus(Database &db, const QDateTime &now)
{
    if (!db.tableExists(QStringLiteral("league_seed_days")))
        return;
    const QString hourKey = QString::number(now.toSecsSinceEpoch() / 3600);
    if (db.setting(QString::fromLatin1(kWeeklyFocusSeedSetting)) == hourKey)
        return;
    db.setSetting(QString::fromLatin1(kWeeklyFocusSeedSetting), hourKey);
    const leagues::RankingWeek week = leagues::rankingWeekOf(now);
    const QDate today = brasiliaDate(now);
    for (const Json &student : db.rows(QStringLiteral("SELECT user_id FROM league_seed_days"))) {
        const QString uid = readString(student, "user_id");
        for (QDate day = week.monday.addDays(-7); day <= today; day = day.addDays(1)) {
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

    topUpSeededFocus(call.db, call.now);
    const leagues::RankingWeek week = leagues::rankingWeekOf(call.now);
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

Json board(Database &db, const QDateTime &weekStart, const std::optional<QString> &state, const QString &viewer, qint64 limit,
           const QDateTime &now)
{
    SqlArgs args = publicFacesArgs(brasiliaDate(now));
    args.push_back(timestampText(weekStart));
    args.push_back(timestampText(weekStart.addDays(7)));
    QString where = QStringLiteral("1");
    if (state) {
        where = QStringLiteral("p.state_code = ?");
        args.push_back(*state);
    }
    const bool styles = weeklyFocusHasStyles(db);
    // Ties go to whoever saved the week's last session first, then by id.
    const QString sql = QStringLiteral(
        "WITH %1, totals AS (SELECT user_id, sum(duration_seconds) AS seconds, max(saved_at) AS reached FROM timer_sessions "
        "WHERE started_at >= ? AND started_at < ? AND duration_seconds > 0 AND activity_type NOT IN ('pausa', 'descanso') "
        "GROUP BY user_id), "
        "ranked AS (SELECT t.user_id, t.seconds, f.show_name, f.show_state, "
        "ROW_NUMBER() OVER (ORDER BY t.seconds DESC, t.reached ASC, t.user_id ASC) "
        "AS position FROM totals t JOIN faces f ON f.user_id = t.user_id JOIN user_profiles p ON p.user_id = t.user_id "
        "WHERE f.ranked AND %2) "
        "SELECT r.position, r.seconds, r.user_id, p.name, p.username, p.avatar_url, p.current_streak, p.state_code, "
        "r.show_name, r.show_state%3 FROM ranked r JOIN user_profiles p ON p.user_id = r.user_id"
        "%4 WHERE r.position <= ? OR r.user_id = ? ORDER BY r.position")
        .arg(publicFacesCte(db), where,
             styles ? QStringLiteral(", coalesce(s.name_style, 'none') AS name_style, coalesce(s.name_speed, 'normal') AS name_speed")
                    : QString(),
             styles ? QStringLiteral(" LEFT JOIN profile_settings s ON s.user_id = r.user_id") : QString());
    args.push_back(limit);
    args.push_back(viewer);
    Json entries = Json::array();
    Json current = nullptr;
    for (const Json &row : db.rows(sql, args)) {
        const Json out = weeklyFocusRow(row, viewer);
        if (readInt(row, "position") <= limit)
            entries.push_back(out);
        if (!viewer.isEmpty() && readString(row, "user_id") == viewer)
            current = out;
    }
    return Json{{"entries", entries}, {"current_user", current}};
}

qint64 lastWeekPosition(Database &db, const QString &uid, const QDateTime &now)
{
    const leagues::RankingWeek week = leagues::rankingWeekOf(now);
    const Json b = board(db, week.start.addDays(-7), std::nullopt, uid, 1, now);
    const Json &me = b["current_user"];
    return me.is_object() ? readInt(me, "position") : 0;
}

} // namespace weekly_focus

void registerTimerWeeklyRankingRpc(ApiCatalogue &catalogue)
{
    catalogue.addProcedure(QStringLiteral("get_timer_weekly_ranking"),
                           {{QStringLiteral("p_scope")}, {QStringLiteral("p_state_code"), false}, {QStringLiteral("p_limit"), false}},
                           weeklyFocusRanking);
    // Counters get no call time, so they read the shared clock the server's own follows.
    addAchievementCounter(QStringLiteral("weekly_timer_position"), [](Database &db, const QString &uid) {
        return weekly_focus::lastWeekPosition(db, uid, Clock::now());
    });
}

} // namespace kelvra::backend
