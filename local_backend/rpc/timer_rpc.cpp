// The focus timer's backend: the sessions table, the weekly goal and bonus, and the focus
// aggregates ("get_focus_cockpit", "set_weekly_timer_goal", "get_focus_dashboard")
// computed from the sessions on Brasília study days, and the advanced analytics
// ("get_timer_pro_analytics"). Students read, upsert and delete only their own sessions:
// an upsert merges on the id, a row naming another student or an id another student
// owns is refused with nothing overwritten, and every write passes the session rules
// and credits its first write once (timer_session_rules.h). The test control
// "timer_session" stores a row without rules or credit, for fixtures ("timer_sessions"
// many at once).

#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/focus_demo_seed.h"
#include "local_backend/rpc/focus_goal.h"
#include "local_backend/rpc/focus_replies.h"
#include "local_backend/rpc/focus_fixture.h"
#include "local_backend/rpc/timer_analytics.h"
#include "local_backend/rpc/timer_session_rules.h"
#include "local_backend/rpc/timer_weekly_ranking.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QUuid>

namespace kelvra::backend {

namespace {

TableSpec timerSessionsTable()
{
    TableSpec t;
    t.name = QString::fromLatin1(focus::kSessionsTable);
    t.columns = {
        col::text(QStringLiteral("id")).notNull(),
        col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
        col::timestamp(QStringLiteral("started_at")).notNull(),
        col::timestamp(QStringLiteral("saved_at")).notNull(),
        col::integer(QStringLiteral("duration_seconds")).notNull(),
        col::text(QStringLiteral("activity_type")).notNull().byDefault("estudo"),
        col::text(QStringLiteral("mode")).notNull().byDefault("stopwatch"),
        col::json(QStringLiteral("tags")).notNull().byDefault(Json::array()),
        col::text(QStringLiteral("notes")),
        col::integer(QStringLiteral("pomodoro_session_number")),
        col::text(QStringLiteral("study_group_topic_id")),
        col::text(QStringLiteral("study_cycle_block_id")),
        col::text(QStringLiteral("source")).notNull().byDefault("app"),
    };
    t.primaryKey = {QStringLiteral("id")};
    // Written by upserts only (merged on the id, own rows): a REST update would pass by the
    // session rules.
    t.policy = {Access::Own, Access::Own, Access::None, Access::Own};
    t.beforeInsert = focus::checkAndCreditSession;
    return t;
}

TableSpec focusClosedTable(const char *name, std::vector<ColumnSpec> columns, QStringList key)
{
    TableSpec t;
    t.name = QString::fromLatin1(name);
    t.columns = std::move(columns);
    t.primaryKey = std::move(key);
    t.policy = TablePolicy::closed();
    return t;
}

// timer_sessions_week covers the weekly focus sums: a board reads the week's rows from the index alone.
constexpr char kTimerIndexes[] = R"SQL(
CREATE INDEX IF NOT EXISTS timer_sessions_user_start ON timer_sessions(user_id, started_at);
CREATE INDEX IF NOT EXISTS timer_sessions_start ON timer_sessions(started_at);
CREATE INDEX IF NOT EXISTS timer_sessions_week ON timer_sessions(started_at, user_id, duration_seconds, activity_type, saved_at);
)SQL";

// Test control: one session row as an upload would store it. Body: "user_id", "started_at"
// (ISO-8601), "duration_seconds", and optionally "id", "activity_type", "mode", "tags",
// "notes", "pomodoro_session_number", "study_group_topic_id", "study_cycle_block_id",
// "source" ("app" unless given).
Json insertTimerSession(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    const QDateTime start = parseTimestamp(readString(body, "started_at"));
    if (!start.isValid())
        throw RpcError(QStringLiteral("started_at is not a time"));
    const qint64 seconds = readInt(body, "duration_seconds", -1);
    if (seconds < 0)
        throw RpcError(QStringLiteral("duration_seconds is missing"));
    QString id = readString(body, "id");
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Json tags = body.value("tags", Json::array());
    auto optionalText = [&](const char *key) -> QVariant {
        const auto v = optString(body, key);
        return v ? QVariant(*v) : QVariant();
    };
    const auto pomodoro = optInt(body, "pomodoro_session_number");
    db.exec(QStringLiteral("INSERT INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, activity_type, mode, "
                           "tags, notes, pomodoro_session_number, study_group_topic_id, study_cycle_block_id, source) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT(id) DO UPDATE SET started_at = excluded.started_at, "
                           "duration_seconds = excluded.duration_seconds, activity_type = excluded.activity_type, "
                           "mode = excluded.mode, tags = excluded.tags"),
            {id, uid, timestampText(start), timestampText(start.addSecs(seconds).isValid() ? start.addSecs(seconds) : now),
             seconds, readString(body, "activity_type", QStringLiteral("estudo")),
             readString(body, "mode", QStringLiteral("stopwatch")), toJsonText(tags.is_array() ? tags : Json::array()),
             optionalText("notes"), pomodoro ? QVariant(*pomodoro) : QVariant(), optionalText("study_group_topic_id"),
             optionalText("study_cycle_block_id"), readString(body, "source", QStringLiteral("app"))});
    return Json{{"id", id}};
}

// Test control: many session rows of one student in one transaction. Body: "user_id" and
// "rows", each as the body of "timer_session" without the user.
Json insertTimerSessions(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    const Json rows = body.value("rows", Json::array());
    if (!rows.is_array())
        throw RpcError(QStringLiteral("rows is not a list"));
    db.transaction([&] {
        for (const Json &row : rows) {
            Json one = row.is_object() ? row : Json::object();
            one["user_id"] = uid;
            (void)insertTimerSession(db, one, now);
        }
    });
    return Json{{"count", rows.size()}};
}

} // namespace


// The focus achievements' counts, from the student's own saved sessions: the longest focus
// session, the focus seconds in all, Pomodoro focus sessions, breaks, and the sessions of
// the tag used most often.
static void registerFocusAchievementCounters()
{
    static const QString focusOnly = QStringLiteral("user_id = ? AND activity_type NOT IN ('pausa', 'descanso')");
    const auto count = [](QString sql) {
        return [sql = std::move(sql)](Database &db, const QString &uid) { return db.scalar(sql, {uid}).toLongLong(); };
    };
    addAchievementCounter(QStringLiteral("focus_session_seconds"),
                          count(QStringLiteral("SELECT coalesce(max(duration_seconds), 0) FROM timer_sessions WHERE ") + focusOnly));
    addAchievementCounter(QStringLiteral("focus_total_seconds"),
                          count(QStringLiteral("SELECT coalesce(sum(duration_seconds), 0) FROM timer_sessions WHERE ") + focusOnly));
    addAchievementCounter(QStringLiteral("pomodoro_cycles"),
                          count(QStringLiteral("SELECT count(*) FROM timer_sessions WHERE pomodoro_session_number IS NOT NULL AND ")
                                + focusOnly));
    addAchievementCounter(QStringLiteral("rest_sessions"),
                          count(QStringLiteral("SELECT count(*) FROM timer_sessions WHERE user_id = ? AND "
                                               "activity_type IN ('pausa', 'descanso')")));
    addAchievementCounter(QStringLiteral("tag_max_repeat"),
                          count(QStringLiteral("SELECT coalesce(max(n), 0) FROM (SELECT count(DISTINCT s.id) AS n FROM timer_sessions s, "
                                               "json_each(s.tags) t WHERE s.user_id = ? AND s.activity_type NOT IN ('pausa', 'descanso') "
                                               "GROUP BY trim(t.value))")));
}

void registerTimerRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(timerSessionsTable());
    catalogue.addTable(focusClosedTable("focus_weekly_goals",
                                   {col::text(QStringLiteral("user_id")).notNull(),
                                    col::integer(QStringLiteral("goal_minutes")).notNull().byDefault(0)},
                                   {QStringLiteral("user_id")}));
    catalogue.addTable(focusClosedTable("focus_week_bonuses",
                                   {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("week_start")).notNull(),
                                    col::integer(QStringLiteral("goal_minutes")).notNull(),
                                    col::integer(QStringLiteral("xp")).notNull(), col::timestamp(QStringLiteral("paid_at"))},
                                   {QStringLiteral("user_id"), QStringLiteral("week_start")}));
    catalogue.addSeed({QStringLiteral("timer_sessions_indexes"), 1,
                       [](Database &db, const QDateTime &) { db.execScript(QString::fromLatin1(kTimerIndexes)); }});
    focus::registerFocusFixture(catalogue);
    focus::registerFocusDemoSeed(catalogue);

    catalogue.addProcedure(QStringLiteral("get_focus_cockpit"), {}, [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        return focus::cockpitReply(call.db, uid, call.now);
    });
    catalogue.addProcedure(QStringLiteral("set_weekly_timer_goal"), {{QStringLiteral("p_minutes")}}, [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        const Json &minutes = call.params.value("p_minutes", Json());
        if (!minutes.is_number_integer() || minutes.get<qint64>() < 0 || minutes.get<qint64>() > focus::kMaxGoalMinutes)
            throw RpcError(QStringLiteral("invalid_minutes"));
        focus::setWeeklyGoal(call.db, uid, minutes.get<qint64>());
        return Json(nullptr);
    });
    catalogue.addProcedure(QStringLiteral("get_focus_dashboard"),
                           {{QStringLiteral("p_from"), false},
                            {QStringLiteral("p_to")},
                            {QStringLiteral("p_activity"), false},
                            {QStringLiteral("p_grain"), false}},
                           [](RpcCall &call) -> Json {
                               const QString uid = call.requireUser();
                               return focus::dashboardReply(call.db, uid, call.params, call.now);
                           });
    focus::registerTimerSessionCredits(catalogue);
    catalogue.addProcedure(QStringLiteral("get_timer_pro_analytics"),
                           {{QStringLiteral("p_start"), false},
                            {QStringLiteral("p_end"), false},
                            {QStringLiteral("p_activity"), false},
                            {QStringLiteral("p_tz"), false}},
                           [](RpcCall &call) -> Json {
                               const QString uid = call.requireUser();
                               return focus::proAnalyticsReply(call.db, uid, call.params, call.now);
                           });
    catalogue.addTestControl(QStringLiteral("timer_session"), insertTimerSession);
    catalogue.addTestControl(QStringLiteral("timer_sessions"), insertTimerSessions);
    registerFocusAchievementCounters();
    registerTimerWeeklyRankingRpc(catalogue);
}

} // namespace kelvra::backend
