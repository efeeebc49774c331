// Weekly missions: each student gets a fixed set of templates for each week (from Monday
// 00:00 in Brasília), drawn from a hash of the student and the week so every read of that
// week agrees; progress is counted from the server's own tables, and a completed mission
// is claimed once, its XP credited through the ledger.

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/focus_sessions.h"
#include "local_backend/rpc/profile_procedures.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/server_clock.h"

#include <QCryptographicHash>
#include <algorithm>

namespace kelvra::backend::profile {

namespace {

// Must not exceed the six types: missionSetOf resizes its list of types to this number, and
// growing it would add zeros, repeating the first type.
constexpr int kMissionsPerWeek = 4;

// One mission. The trigger chooses what missionProgress counts, and target is in that count's own
// unit, so two hours of focus is 7200 seconds. The code is stored with claims, and missionSetOf
// finds templates by their place in the table, so renaming or reordering them during a week
// changes what students see and have claimed.
struct MissionTemplate {
    const char *code;
    const char *title;       // UTF-8
    const char *description; // UTF-8
    const char *icon;
    const char *color;
    const char *trigger;
    qint64 target;
    qint64 xp;
};

// Two levels for each of the six trigger types, in type order.
constexpr MissionTemplate kMissionTemplates[] = {
    {"questoes_30", "30 questões", "Responda 30 questões nesta semana.", "quiz", "#29B6F6", "questions_answered", 30, 40},
    {"questoes_80", "80 questões", "Responda 80 questões nesta semana.", "quiz", "#29B6F6", "questions_answered", 80, 90},
    {"acertos_20", "20 acertos", "Acerte 20 questões nesta semana.", "target", "#4CAF50", "correct_answers", 20, 50},
    {"acertos_50", "50 acertos", "Acerte 50 questões nesta semana.", "target", "#4CAF50", "correct_answers", 50, 100},
    {"foco_2h", "Duas horas de foco", "Some 2 horas de foco no cronômetro.", "timer", "#7C83FF", "focus_seconds", 7200, 50},
    {"foco_5h", "Cinco horas de foco", "Some 5 horas de foco no cronômetro.", "timer", "#7C83FF", "focus_seconds", 18000, 100},
    {"dias_4", "Quatro dias ativos", "Ganhe XP em 4 dias diferentes.", "calendar", "#FFA726", "active_days", 4, 40},
    {"dias_6", "Seis dias ativos", "Ganhe XP em 6 dias diferentes.", "flame", "#FF6B35", "active_days", 6, 80},
    {"pomodoro_4", "Quatro pomodoros", "Complete 4 ciclos de pomodoro.", "repeat", "#F06292", "pomodoro_cycles", 4, 40},
    {"pomodoro_10", "Dez pomodoros", "Complete 10 ciclos de pomodoro.", "repeat", "#F06292", "pomodoro_cycles", 10, 90},
    {"simulado_1", "Um simulado", "Termine um simulado nesta semana.", "clipboard", "#ECC855", "simulations_completed", 1, 60},
    {"simulado_3", "Três simulados", "Termine três simulados nesta semana.", "clipboard", "#ECC855", "simulations_completed", 3, 120},
};

// The same week in two forms: dates for tables kept by day, and timestamp texts for those kept by
// moment. from is inside the week, to is the first moment after it.
struct MissionWeek {
    QDate monday;
    QString from; // stored-timestamp bounds of the week
    QString to;
};

// An answer given on Sunday at 23:30 in Brasília is stored as Monday 02:30 UTC, before the 03:00
// bound, and so still counts for the week that is ending.
MissionWeek missionWeekOf(const QDateTime &now)
{
    // The Monday is found from the Brasília date; taken from the UTC date, the last three hours of
    // Sunday would already belong to the next week.
    const QDate monday = focus::mondayOf(brasiliaDate(now));
    // Brasília is UTC-3 all year: the week starts at 03:00 UTC.
    return {monday, timestampText(QDateTime(monday, QTime(3, 0), Qt::UTC)),
            timestampText(QDateTime(monday.addDays(7), QTime(3, 0), Qt::UTC))};
}

// The week's templates for a student: kMissionsPerWeek of the six types, one level each.
std::vector<const MissionTemplate *> missionSetOf(const QString &uid, const QDate &monday)
{
    // Nothing about the draw is stored: the same student and Monday give the same 32 bytes, so
    // missionsBlock and claimWeeklyMission arrive at the same set on their own.
    const QByteArray digest = QCryptographicHash::hash((uid + QLatin1Char('|') + monday.toString(Qt::ISODate)).toUtf8(),
                                                       QCryptographicHash::Sha256);
    // Each number stands for a pair of neighbouring rows in kMissionTemplates. The shuffle below
    // uses digest bytes 5 down to 1: a byte of 200 at i = 5 gives 200 % 6 = 2 and swaps places 5
    // and 2.
    std::vector<int> types{0, 1, 2, 3, 4, 5};
    // A Fisher-Yates shuffle driven by the digest's bytes.
    for (int i = 5; i > 0; --i)
        std::swap(types[i], types[quint8(digest[i]) % (i + 1)]);
    // After the shuffle the first places hold a draw without repeats, so no type appears twice in
    // a week.
    types.resize(kMissionsPerWeek);
    // Puts the chosen types back in table order, which is the order missionsBlock lists them in
    // and completeDemoMission searches them.
    std::sort(types.begin(), types.end());
    std::vector<const MissionTemplate *> out;
    // Bytes 8 to 13 choose the level, apart from those used by the shuffle. For type 2 an odd byte
    // 10 gives row 2 * 2 + 1 = 5, "foco_5h". The cast to quint8 matters because a signed char
    // could give a negative remainder. The pointers refer to the constant table and stay valid.
    for (int t : types)
        out.push_back(&kMissionTemplates[t * 2 + (quint8(digest[8 + t]) % 2)]);
    return out;
}

// Counts afresh on each call and keeps no running total. The result is not capped at the target.
// An unknown trigger gives 0, so a template with a mistyped trigger could not be completed.
qint64 missionProgress(Database &db, const QString &uid, const QString &trigger, const MissionWeek &week)
{
    if (trigger == QLatin1String("questions_answered") || trigger == QLatin1String("correct_answers")) {
        // Fixed text that goes into both subqueries through %1; the student's id and the bounds
        // are bound as parameters.
        const QString right = trigger == QLatin1String("correct_answers") ? QStringLiteral(" AND is_correct <> 0") : QString();
        // Adds the attempts from both tables. It counts attempts, not different questions, so
        // answering one question twice counts as two. The three values are listed twice because
        // the placeholders are positional.
        return db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM question_attempts WHERE user_id = ? AND answered_at >= ? "
                                        "AND answered_at < ?%1) + (SELECT count(*) FROM enem_attempts WHERE user_id = ? "
                                        "AND answered_at >= ? AND answered_at < ?%1)")
                             .arg(right),
                         {uid, week.from, week.to, uid, week.from, week.to})
            .toLongLong();
    }
    // Days are compared as ISO text, which sorts in date order. Several entries on one day count
    // once, and the following Monday is left out.
    if (trigger == QLatin1String("active_days"))
        return db.scalar(QStringLiteral("SELECT count(DISTINCT day) FROM xp_ledger WHERE user_id = ? AND day >= ? AND day < ?"),
                         {uid, week.monday.toString(Qt::ISODate), week.monday.addDays(7).toString(Qt::ISODate)})
            .toLongLong();
    if (trigger == QLatin1String("focus_seconds") || trigger == QLatin1String("pomodoro_cycles")) {
        qint64 total = 0;
        // The last day passed is Sunday itself, unlike the other branches, whose upper bound is
        // the following Monday.
        for (const focus::Session &s : focus::sessionsOf(db, uid, week.monday, week.monday.addDays(6))) {
            // Breaks add neither seconds nor cycles.
            if (s.isBreak())
                continue;
            // Focus time takes work sessions of any mode, while cycles take those in pomodoro
            // mode. One pomodoro session of 1500 seconds adds 1500 to the first and 1 to the
            // second.
            total += trigger == QLatin1String("focus_seconds") ? s.seconds : (s.mode == QLatin1String("pomodoro") ? 1 : 0);
        }
        return total;
    }
    if (trigger == QLatin1String("simulations_completed"))
        return simHandedInCount(db, uid, week.from, week.to);
    return 0;
}

// Refusals come back as ordinary replies with claimed false and an error code; they are not raised
// as errors.
Json claimWeeklyMission(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString code = readString(call.params, "p_template_code");
    // The week comes from the time of the call, so a mission left unclaimed cannot be claimed
    // after its week ends.
    const MissionWeek week = missionWeekOf(call.now);
    const MissionTemplate *mission = nullptr;
    // The search covers the student's own set, so a real template code that was not drawn for them
    // this week is answered with unknown_mission.
    for (const MissionTemplate *t : missionSetOf(uid, week.monday))
        if (code == QLatin1String(t->code))
            mission = t;
    if (!mission)
        return Json{{"claimed", false}, {"error", "unknown_mission"}};
    // Must come before the progress count, so that a demo account whose first action is a claim
    // has its prepared answers counted in this same call.
    consumeMissionsDemo(call.db, uid, call.now);
    // Gives an early answer in the ordinary repeat case, before the costlier count. It does not
    // replace the insert below, which settles simultaneous requests.
    if (call.db.one(QStringLiteral("SELECT 1 FROM profile_mission_claims WHERE user_id = ? AND week_start = ? AND code = ?"),
                    {uid, week.monday.toString(Qt::ISODate), code}))
        return Json{{"claimed", false}, {"error", "already_claimed"}};
    if (missionProgress(call.db, uid, QString::fromLatin1(mission->trigger), week) < mission->target)
        return Json{{"claimed", false}, {"error", "not_completed"}};
    // The claim row is the guard: of two requests at the same moment only the one whose
    // row went in is paid.
    if (call.db.exec(QStringLiteral("INSERT INTO profile_mission_claims(user_id, week_start, code, xp, claimed_at) "
                                    "VALUES(?, ?, ?, ?, ?) ON CONFLICT(user_id, week_start, code) DO NOTHING"),
                     {uid, week.monday.toString(Qt::ISODate), code, QVariant(mission->xp), timestampText(call.now)})
        != 1)
        return Json{{"claimed", false}, {"error", "already_claimed"}};
    // Reached only by the request that inserted the claim row. Crediting earlier would pay the
    // loser of two simultaneous requests as well.
    creditXp(call.db, uid, mission->xp, QStringLiteral("weekly_mission"), call.now);
    return Json{{"claimed", true}, {"xp_gained", mission->xp}};
}


// The demo account (the first Google test account) waits in profile_demo_pending from its
// sign-up; its first own showcase read or claim gives it XP on each day of the week so far
// and the answers (or focus sessions) that complete one of its missions, so its week pulse
// shows and a claim can be tried at once.
constexpr char kMissionsDemoTrigger[] = R"SQL(
CREATE TRIGGER IF NOT EXISTS profile_missions_demo_on_signup AFTER INSERT ON auth_users
WHEN lower(NEW.email) IN (SELECT email FROM study_cycle_demo_accounts)
BEGIN
  INSERT OR IGNORE INTO profile_demo_pending(user_id) VALUES (NEW.id);
END;
)SQL";

// One amount for each day from Monday to Sunday, so a demo account first used on a Wednesday gets
// 60 + 85 + 40 = 185 XP.
constexpr qint64 kDemoDayXp[] = {60, 85, 40, 120, 75, 95, 50};
// 25 minutes, the length of each demo focus session.
constexpr qint64 kDemoFocusSeconds = 1500;

// Writes the rows that one mission counts, trying questions first and focus second. A set has four
// of the six types, and only two types are neither, so at least one of the two searches finds a
// mission.
void completeDemoMission(Database &db, const QString &uid, const MissionWeek &week, const QDateTime &now)
{
    const std::vector<const MissionTemplate *> set = missionSetOf(uid, week.monday);
    // Returns the first mission of the set that has any of the given triggers. The set is in table
    // order, so questions_answered wins over correct_answers when both were drawn, whatever the
    // order of the arguments.
    const auto pick = [&](std::initializer_list<const char *> triggers) -> const MissionTemplate * {
        for (const MissionTemplate *t : set)
            for (const char *trigger : triggers)
                if (qstrcmp(t->trigger, trigger) == 0)
                    return t;
        return nullptr;
    };
    if (const MissionTemplate *t = pick({"questions_answered", "correct_answers"})) {
        // Asks for no more questions than the target needs, and only those with a known correct
        // alternative, since that is what the answers will use.
        const Json questions = db.rows(QStringLiteral("SELECT id, correct_alternative_id FROM questions WHERE correct_alternative_id "
                                                      "IS NOT NULL ORDER BY id LIMIT ?"),
                                       {QVariant(t->target)});
        // Without this return the remainder below would divide by zero.
        if (questions.empty())
            return;
        for (qint64 i = 0; i < t->target; ++i) {
            // Goes round again when there are fewer questions than needed: with 12 questions,
            // answer 12 uses question 0 once more. Repeats still count, because progress counts
            // attempts.
            const Json &q = questions[size_t(i) % questions.size()];
            // The answers are marked correct, so they serve either question trigger. They carry no
            // XP of their own, as consumeMissionsDemo credits the days separately. Their times run
            // back from now, a minute apart.
            db.exec(QStringLiteral("INSERT INTO question_attempts(id, user_id, question_id, alternative_id, is_correct, time_spent, "
                                   "xp_earned, reply, answered_at, attempt_id) VALUES(lower(hex(randomblob(16))), ?, ?, ?, 1, 40, 0, "
                                   "'{}', ?, NULL)"),
                    {uid, readString(q, "id"), readString(q, "correct_alternative_id"), timestampText(now.addSecs(-60 * (i + 1)))});
        }
        return;
    }
    if (const MissionTemplate *t = pick({"focus_seconds", "pomodoro_cycles"})) {
        const bool pomodoro = qstrcmp(t->trigger, "pomodoro_cycles") == 0;
        // Seconds are divided by the session length and rounded up: 7200 gives (7200 + 1499) /
        // 1500 = 5 sessions, or 7500 seconds, while 18000 gives exactly 12. For cycles the target
        // is already the number of sessions.
        const qint64 sessions = pomodoro ? t->target : (t->target + kDemoFocusSeconds - 1) / kDemoFocusSeconds;
        for (qint64 i = 0; i < sessions; ++i) {
            // Steps of 1560 seconds leave a minute between sessions: the latest ends 60 seconds
            // before now, and the one before it ends 60 seconds before that one starts, so none
            // overlap.
            const QDateTime start = now.addSecs(-(kDemoFocusSeconds + 60) * (i + 1));
            // Saved in pomodoro mode for both triggers, since the focus count accepts any mode and
            // the cycle count needs this one.
            db.exec(QStringLiteral("INSERT INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, activity_type, mode, "
                                   "tags, notes, pomodoro_session_number, source) VALUES(lower(hex(randomblob(16))), ?, ?, ?, ?, "
                                   "'estudo', 'pomodoro', '[]', NULL, ?, 'timer')"),
                    {uid, timestampText(start), timestampText(start.addSecs(kDemoFocusSeconds)), QVariant(kDemoFocusSeconds),
                     QVariant(i + 1)});
        }
    }
}

} // namespace

// Does nothing for accounts without a pending row, so it can be called on every claim.
void consumeMissionsDemo(Database &db, const QString &uid, const QDateTime &now)
{
    // Deleting the row is both the test and the guard: the call that removes it goes on, and a
    // later one finds nothing and returns, so the demo data is given once.
    if (db.exec(QStringLiteral("DELETE FROM profile_demo_pending WHERE user_id = ?"), {uid}) < 1)
        return;
    const MissionWeek week = missionWeekOf(now);
    const QDate today = brasiliaDate(now);
    // Today is included, so on a Monday the loop runs once and on a Sunday seven times.
    for (QDate day = week.monday; day <= today; day = day.addDays(1)) {
        // Midday in Brasília, or now on a morning of today.
        const QDateTime at = std::min(QDateTime(day, QTime(15, 0), Qt::UTC), now);
        creditXp(db, uid, kDemoDayXp[week.monday.daysTo(day) % 7], QStringLiteral("demo_week"), at);
    }
    completeDemoMission(db, uid, week, now);
}

// Reads and writes nothing else: it does not call consumeMissionsDemo, so demo data shows here
// only if that has already run.
Json missionsBlock(Database &db, const QString &uid, const QDateTime &now)
{
    const MissionWeek week = missionWeekOf(now);
    Json list = Json::array();
    for (const MissionTemplate *t : missionSetOf(uid, week.monday)) {
        // Capped for display: 95 answers towards 80 are shown as 80. The completion test still
        // holds, because a capped value equals the target.
        const qint64 progress = std::min(t->target, missionProgress(db, uid, QString::fromLatin1(t->trigger), week));
        const auto claim = db.one(QStringLiteral("SELECT claimed_at FROM profile_mission_claims WHERE user_id = ? AND week_start = ? "
                                                 "AND code = ?"),
                                  {uid, week.monday.toString(Qt::ISODate), QString::fromLatin1(t->code)});
        // completed_at holds the time of the claim, so a mission that is finished but not yet
        // claimed has is_completed true and completed_at null.
        list.push_back(Json{{"code", t->code},
                            {"title", QString::fromUtf8(t->title)},
                            {"description", QString::fromUtf8(t->description)},
                            {"icon", t->icon},
                            {"icon_color_hex", t->color},
                            {"trigger_type", t->trigger},
                            {"target_value", t->target},
                            {"progress", progress},
                            {"xp_reward", t->xp},
                            {"is_completed", progress >= t->target},
                            {"is_claimed", claim.has_value()},
                            {"completed_at", claim ? Json(readString(*claim, "claimed_at")) : Json(nullptr)}});
    }
    // week_end is the Sunday, the last day inside the week, not the following Monday used as the
    // bound in the queries.
    return Json{{"week_start", week.monday.toString(Qt::ISODate)},
                {"week_end", week.monday.addDays(6).toString(Qt::ISODate)},
                {"missions", list}};
}

// The order of the three key columns does not matter to the claim, but its insert names exactly
// this set in ON CONFLICT, so the key and that statement must change together.
void registerProfileMissions(ApiCatalogue &catalogue)
{
    TableSpec claims;
    claims.name = QStringLiteral("profile_mission_claims");
    claims.columns = {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("week_start")).notNull(),
                      col::text(QStringLiteral("code")).notNull(), col::integer(QStringLiteral("xp")).notNull(),
                      col::timestamp(QStringLiteral("claimed_at")).notNull()};
    claims.primaryKey = {QStringLiteral("user_id"), QStringLiteral("week_start"), QStringLiteral("code")};
    claims.policy = TablePolicy::closed();
    catalogue.addTable(claims);
    // A queue with one row per waiting account. The key lets the trigger's INSERT OR IGNORE pass
    // quietly over an account that is already in it.
    TableSpec pending;
    pending.name = QStringLiteral("profile_demo_pending");
    pending.columns = {col::text(QStringLiteral("user_id")).notNull()};
    pending.primaryKey = {QStringLiteral("user_id")};
    pending.policy = TablePolicy::closed();
    catalogue.addTable(pending);
    // Installs the sign-up trigger, which fills profile_demo_pending. It lowers the new account's
    // email but not the listed ones, so study_cycle_demo_accounts must hold them in lower case to
    // match. Accounts inserted before the trigger exists are not queued by it.
    catalogue.addSeed({QStringLiteral("profile_missions_demo"), 1,
                       [](Database &db, const QDateTime &) { db.execScript(QString::fromLatin1(kMissionsDemoTrigger)); }});
    catalogue.addProcedure(QStringLiteral("claim_weekly_mission"), {{QStringLiteral("p_template_code")}}, claimWeeklyMission);
}

} // namespace kelvra::backend::profile
