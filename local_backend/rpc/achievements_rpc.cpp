// Achievements: the catalogue and each student's progress, another student's public
// list, the trigger checks that unlock what the server's own counts reach (each unlock
// reported once, its XP credited once through the ledger), and the marking of shown
// unlock notices. Counts come from AchievementCounters, which the modules owning the data
// fill; the value a client sends with a check is never trusted.

#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/achievements_seed.h"
#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "platform/async/clock.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace kelvra::backend {

namespace {

// One catalogue row with uid's progress and the share of students holding it.
constexpr char kAchievementRowSql[] =
    "SELECT a.id, a.code, a.category, a.name, a.subtitle, a.description, a.icon, a.icon_color_hex, a.xp_reward, "
    "a.threshold, a.trigger_type, a.is_secret, a.sort_order, a.tier, a.title, "
    "(SELECT count(*) FROM user_achievements h WHERE h.achievement_id = a.id AND h.unlocked_at IS NOT NULL) AS holders, "
    "u.unlocked_at, coalesce(u.xp_granted, 0) AS xp_granted, coalesce(u.notification_shown, 0) AS notification_shown, "
    "coalesce(u.progress, 0) AS progress "
    "FROM achievements a LEFT JOIN user_achievements u ON u.achievement_id = a.id AND u.user_id = ? ";

// The counts of one request, each asked of its counter once.
class TriggerCounts {
public:
    TriggerCounts(Database &db, QString uid) : m_db(db), m_uid(std::move(uid)) {}
    std::optional<qint64> of(const QString &type)
    {
        // Tests for the key, not the value: a type without a counter is kept as an empty optional
        // and is not looked up again. A count stays as first read for the life of this object,
        // even when an unlock in the same request credits XP.
        if (!m_counts.contains(type))
            m_counts.insert(type, countAchievementTrigger(m_db, m_uid, type));
        return m_counts.value(type);
    }
    std::optional<BoardPlace> placeOf(const QString &type)
    {
        if (!m_places.contains(type))
            m_places.insert(type, placeOnBoard(m_db, m_uid, type));
        return m_places.value(type);
    }

private:
    // Held by reference, so the object must not outlive the request's database. It also belongs to
    // one student: another uid needs an object of its own.
    Database &m_db;
    QString m_uid;
    QHash<QString, std::optional<qint64>> m_counts;
    QHash<QString, std::optional<BoardPlace>> m_places;
};

qint64 studentCount(Database &db)
{
    // At least 1, because the rarity divides by it and a database without profiles would otherwise
    // divide by zero.
    return std::max<qint64>(1, db.scalar(QStringLiteral("SELECT count(*) FROM user_profiles")).toLongLong());
}

// The reply shape of one row.
Json achievementReply(const Json &row, qint64 students, TriggerCounts *counts)
{
    const qint64 requirement = readInt(row, "threshold", 1);
    // A row may exist with progress and no unlock time, so holding is decided by the time being a
    // text, not by the row being there.
    const bool unlocked = row.contains("unlocked_at") && row.at("unlocked_at").is_string();
    const QString type = readString(row, "trigger_type");
    qint64 progress = readInt(row, "progress");
    if (unlocked) {
        // A held achievement never shows less than its requirement, even if the stored progress is
        // lower: stored 4 with requirement 10 reads 10.
        progress = std::max(progress, requirement);
    } else if (counts && !isPositionTrigger(type)) {
        // The live count replaces the stored progress and is cut to the requirement: 14 of 10
        // reads 10, a negative count reads 0. Without a counter, or without counts from the
        // caller, the stored progress stands. Position types keep it too, since a lower place is
        // the better one and cannot be shown as an amount reached.
        if (const auto counted = counts->of(type))
            progress = std::clamp<qint64>(*counted, 0, requirement);
    }
    // For the nullable columns: one missing from the row is sent as null, where at() alone would
    // throw.
    const auto text = [&](const char *key) { return row.contains(key) ? row.at(key) : Json(nullptr); };
    // The rarity is a percentage of the students with a profile: 3 holders among 40 students give
    // 7.5.
    return Json{{"id", row.at("id")},
                {"code", row.at("code")},
                {"category", row.at("category")},
                {"name", row.at("name")},
                {"subtitle", text("subtitle")},
                {"description", row.at("description")},
                {"icon", row.at("icon")},
                {"icon_color_hex", row.at("icon_color_hex")},
                {"xp_reward", readInt(row, "xp_reward")},
                {"requirement_value", requirement},
                {"trigger_type", type},
                {"is_secret", readInt(row, "is_secret") != 0},
                {"sort_order", readInt(row, "sort_order")},
                {"tier", readInt(row, "tier", 1)},
                {"title", text("title")},
                {"rarity", 100.0 * double(readInt(row, "holders")) / double(students)},
                {"is_unlocked", unlocked},
                {"unlocked_at", unlocked ? row.at("unlocked_at") : Json(nullptr)},
                {"xp_granted", readInt(row, "xp_granted")},
                {"notification_shown", readInt(row, "notification_shown") != 0},
                {"progress_value", progress}};
}

Json achievementReplies(Database &db, const QString &uid, const QString &where, SqlArgs args, TriggerCounts *counts)
{
    // The uid goes first because the first placeholder of the statement is in the join, ahead of
    // those in the where text. Callers pass only the values of their own clause, in its order.
    // That clause is joined into the SQL as it is, so it must hold fixed text and placeholders,
    // never a client's value.
    args.insert(args.begin(), uid);
    const Json rows = db.rows(QLatin1String(kAchievementRowSql) + where + QStringLiteral(" ORDER BY a.sort_order, a.code"), args);
    const qint64 students = studentCount(db);
    Json out = Json::array();
    for (const Json &row : rows)
        out.push_back(achievementReply(row, students, counts));
    return out;
}


enum class UnlockKind {
    check,   // a trigger check: the reward credited once, the notice waiting to be shown
    history, // what stored history already reached: held as it stands, no reward paid on top
             // of the XP that history carries, no burst of toasts for a student's past
};

// Unlocks every achievement of type that uid's count reaches and uid does not hold yet;
// answers the ids, in catalogue order.
QStringList unlockReached(Database &db, const QDateTime &now, const QString &uid, const QString &type, TriggerCounts &counts,
                          UnlockKind kind = UnlockKind::check)
{
    const bool position = isPositionTrigger(type);
    // For a position type the 0 only stands in so that the test below passes; it is never compared
    // with a requirement. A type whose counter is not registered leaves here with no unlocks.
    const std::optional<qint64> count = position ? std::optional<qint64>(0) : counts.of(type);
    const std::optional<BoardPlace> place = position ? counts.placeOf(type) : std::nullopt;
    if (!count || (position && !place))
        return {};
    // Leaving out what is already held is what keeps a reward from being credited twice by
    // repeated checks. It also means that an achievement held through history is no candidate for
    // a later check, so its reward is not paid then either. Rows with progress but no unlock time
    // remain candidates.
    const Json candidates = db.rows(
        QStringLiteral("SELECT a.id, a.code, a.threshold, a.xp_reward FROM achievements a WHERE a.trigger_type = ? "
                       "AND NOT EXISTS (SELECT 1 FROM user_achievements u WHERE u.achievement_id = a.id AND u.user_id = ? "
                       "AND u.unlocked_at IS NOT NULL) ORDER BY a.sort_order, a.code"),
        {type, uid});
    const QString stamp = timestampText(now);
    QStringList ids;
    for (const Json &a : candidates) {
        const qint64 requirement = readInt(a, "threshold", 1);
        // One count can unlock several steps at once: a count of 10 against thresholds 5, 10 and
        // 25 unlocks the first two. Places go through placeReaches() instead, where smaller is
        // better and the size of the board matters.
        if (position ? !placeReaches(db, uid, *place, requirement) : *count < requirement)
            continue;
        const QString id = readString(a, "id");
        const qint64 xp = kind == UnlockKind::check ? readInt(a, "xp_reward") : 0;
        // The conflict branch turns a row that only held progress into an unlocked one. The
        // progress stored is the requirement, not the count, so a count of 14 for a threshold of
        // 10 is kept as 10.
        db.exec(QStringLiteral("INSERT INTO user_achievements (user_id, achievement_id, progress, unlocked_at, xp_granted, "
                               "notification_shown) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, achievement_id) "
                               "DO UPDATE SET progress = excluded.progress, unlocked_at = excluded.unlocked_at, "
                               "xp_granted = excluded.xp_granted, notification_shown = excluded.notification_shown"),
                {uid, id, requirement, stamp, xp, kind == UnlockKind::history ? 1 : 0});
        // The "achievement:" prefix has to match the one placeReaches() leaves out, or XP from
        // unlocks would count as XP earned by studying. A reward of 0 writes no ledger entry.
        if (xp > 0)
            creditXp(db, uid, xp, QStringLiteral("achievement:") + readString(a, "code"), now);
        ids << id;
    }
    return ids;
}

QStringList unlockReached(RpcCall &call, const QString &uid, const QString &type, TriggerCounts &counts)
{
    // The kind stays at its default, so unlocks made by a client's check pay their reward and
    // leave a notice to show.
    return unlockReached(call.db, call.now, uid, type, counts);
}

// Every counted target uid's counts reach is held: a reached target never reads as locked,
// whether or not a check ran since (seeded history, data no check follows). Places are
// left to their checks, which run when a ranking is fetched.
void unlockEveryReached(Database &db, const QDateTime &now, const QString &uid, TriggerCounts &counts)
{
    // The types come from the catalogue, not from the registered counters: a type that has no
    // counter is asked for and simply unlocks nothing.
    const Json types = db.rows(QStringLiteral("SELECT DISTINCT trigger_type FROM achievements WHERE trigger_type <> '' ORDER BY trigger_type"));
    for (const Json &row : types) {
        const QString type = readString(row, "trigger_type");
        if (!isPositionTrigger(type))
            (void)unlockReached(db, now, uid, type, counts, UnlockKind::history);
    }
}

Json unlockedReplies(RpcCall &call, const QString &uid, const QStringList &ids)
{
    // Without this the clause below would read "IN ()", which PostgreSQL refuses as a syntax
    // error.
    if (ids.isEmpty())
        return Json::array();
    QStringList marks;
    SqlArgs args;
    for (const QString &id : ids) {
        marks << QStringLiteral("?");
        args.push_back(id);
    }
    // Two ids give the clause "IN (?,?)". The rows come back in catalogue order, whatever the
    // order of the ids. No counts are needed: these achievements have just been unlocked, so their
    // progress reads as the requirement.
    return achievementReplies(call.db, uid, QStringLiteral("WHERE a.id IN (%1)").arg(marks.join(QLatin1Char(','))), args, nullptr);
}

Json triggerAchievementCheck(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Json &type = call.params["p_trigger_type"];
    const Json &value = call.params["p_value"];
    // The value must be an integer to be accepted (5.0 is refused), but it is not used beyond this
    // test.
    if (!type.is_string() || !value.is_number_integer())
        throw RpcError(QStringLiteral("invalid_trigger"));
    TriggerCounts counts(call.db, uid);
    return unlockedReplies(call, uid, unlockReached(call, uid, type.get<QString>(), counts));
}

Json triggerAchievementChecks(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Json &checks = call.params["p_checks"];
    if (!checks.is_array())
        throw RpcError(QStringLiteral("invalid_checks"));
    // The whole list is checked before the first unlock, so a malformed last entry refuses the
    // request before any XP is credited. The object test comes first because value() throws on
    // anything else.
    for (const Json &check : checks) {
        if (!check.is_object() || !check.value("trigger_type", Json()).is_string() || !check.value("value", Json()).is_number_integer())
            throw RpcError(QStringLiteral("invalid_checks"));
    }
    TriggerCounts counts(call.db, uid);
    QStringList ids;
    QSet<QString> done;
    for (const Json &check : checks) {
        const QString type = check.at("trigger_type").get<QString>();
        // The same type sent with the values 5 and 900 is one check, since the values play no part
        // in the count.
        if (done.contains(type))
            continue;
        done.insert(type);
        ids << unlockReached(call, uid, type, counts);
    }
    // In the order of the checks, each check's unlocks in catalogue order.
    Json byId = Json::object();
    // The replies arrive sorted over all types together, so they are keyed by id here and put back
    // in the order of the ids below. If the first check unlocked B and the second A, and A sorts
    // first in the catalogue, the query gives A, B and the answer is B, A.
    for (const Json &row : unlockedReplies(call, uid, ids))
        byId[readString(row, "id").toStdString()] = row;
    Json out = Json::array();
    for (const QString &id : ids)
        out.push_back(byId.at(id.toStdString()));
    return out;
}

Json achievementsWithProgress(RpcCall &call)
{
    const QString uid = call.requireUser();
    TriggerCounts counts(call.db, uid);
    // Runs before the replies are built, so that they show its unlocks. Both steps share the same
    // counts, so no counter runs twice for one request.
    unlockEveryReached(call.db, call.now, uid, counts);
    return achievementReplies(call.db, uid, QString(), {}, &counts);
}

// Unlocked only, newest first; nothing when that student hides achievements.
Json publicAchievements(RpcCall &call)
{
    (void)call.requireUser();
    const Json &username = call.params["p_username"];
    if (!username.is_string())
        return Json::array();
    // Case and surrounding spaces do not matter. The test for an empty username keeps a blank
    // request from matching a profile that has none. An unknown name gets the same empty list as a
    // student who hides achievements, so the answer does not tell the two apart.
    const auto owner = call.db.one(QStringLiteral("SELECT user_id FROM user_profiles WHERE username <> '' AND lower(username) = lower(?)"),
                                   {username.get<QString>().trimmed()});
    if (!owner)
        return Json::array();
    const QString ownerId = readString(*owner, "user_id");
    // The setting is read only where both the table and the column exist; the query would fail
    // otherwise. The table test has to come first.
    if (call.db.tableExists(QStringLiteral("profile_settings"))
        && call.db.columnsOf(QStringLiteral("profile_settings")).contains(QStringLiteral("show_achievements"))) {
        const QVariant shown = call.db.scalar(QStringLiteral("SELECT show_achievements FROM profile_settings WHERE user_id = ?"), {ownerId});
        // Only a stored 0 hides the list. A student without a settings row, or with a null there,
        // is shown.
        if (shown.isValid() && !shown.isNull() && shown.toLongLong() == 0)
            return Json::array();
    }
    Json rows = achievementReplies(call.db, ownerId, QStringLiteral("WHERE u.unlocked_at IS NOT NULL"), {}, nullptr);
    // The times are compared as texts, which relies on them sharing one format that sorts by time.
    // Unlocks of one check carry the same stamp, and the stable sort leaves those in catalogue
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
        return readString(a, "unlocked_at") > readString(b, "unlocked_at");
    });
    return rows;
}

// Only the caller's rows change, whatever ids are sent.
Json markNotificationsShown(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Json &ids = call.params["p_achievement_ids"];
    if (!ids.is_array())
        throw RpcError(QStringLiteral("invalid_ids"));
    for (const Json &id : ids) {
        if (!id.is_string())
            throw RpcError(QStringLiteral("invalid_ids"));
        // An id for which the caller has no row matches nothing and is no error.
        call.db.exec(QStringLiteral("UPDATE user_achievements SET notification_shown = 1 WHERE user_id = ? AND achievement_id = ?"),
                     {uid, id.get<QString>()});
    }
    return Json(nullptr);
}

} // namespace

Json achievementRowsOf(Database &db, const QString &uid)
{
    // Unlike get_achievements_with_progress, this unlocks nothing: a count of 12 for a threshold
    // of 10 shows progress 10 and still reads as locked until a check or that procedure has run.
    TriggerCounts counts(db, uid);
    return achievementReplies(db, uid, QString(), {}, &counts);
}

namespace {

// Test control: the achievements of the given codes unlocked for user_id now, without XP.
Json unlockForTests(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = readString(body, "user_id");
    if (uid.isEmpty() || !body.contains("codes") || !body["codes"].is_array())
        return Json{{"error", "user_id and codes"}};
    qint64 unlocked = 0;
    for (const Json &code : body["codes"]) {
        if (!code.is_string())
            continue;
        const auto row = db.one(QStringLiteral("SELECT id, threshold FROM achievements WHERE code = ?"), {code.get<QString>()});
        if (!row)
            continue;
        // On a row that exists, xp_granted and notification_shown are left alone, so what an
        // earlier unlock paid stays on record; only the progress and the time are set anew.
        db.exec(QStringLiteral("INSERT INTO user_achievements (user_id, achievement_id, progress, unlocked_at, xp_granted, "
                               "notification_shown) VALUES (?, ?, ?, ?, 0, 1) ON CONFLICT (user_id, achievement_id) "
                               "DO UPDATE SET progress = excluded.progress, unlocked_at = excluded.unlocked_at"),
                {uid, readString(*row, "id"), readInt(*row, "threshold", 1), timestampText(now)});
        // Counts the codes found, including achievements the student already held. Unknown codes
        // and entries that are not texts are skipped.
        ++unlocked;
    }
    return Json{{"unlocked", unlocked}};
}

} // namespace

namespace {

// Each student holds what the stored history reaches, dated at the account's start; answers
// the students seen.
qint64 holdWhatHistoriesReach(Database &db, const QDateTime &now)
{
    const Json students = db.rows(QStringLiteral("SELECT user_id, created_at FROM user_profiles ORDER BY user_id"));
    for (const Json &row : students) {
        const QString uid = readString(row, "user_id");
        const QDateTime since = parseTimestamp(readString(row, "created_at"));
        TriggerCounts counts(db, uid);
        // An account start that cannot be read, or that is not before now, falls back to now, so
        // no unlock is dated in the future. Running the pass again leaves held achievements and
        // their dates as they are.
        unlockEveryReached(db, since.isValid() && since < now ? since : now, uid, counts);
    }
    return qint64(students.size());
}

} // namespace

void registerAchievementHoldings(ApiCatalogue &catalogue)
{
    // After every step that writes students' history (registered last), so the seed shows
    // no reached target locked and rarity counts real holders; again on each new day, for
    // what the daily seeds added.
    const int dayNumber = int(QDate(2024, 1, 1).daysTo(brasiliaDate(Clock::now())));
    // The version is the number of days since the start of 2024 by Brasília's date: 1 March 2024
    // gives 31 + 29 = 60. It is at least 1, also when the clock stands at or before that first
    // day. It is worked out at registration, so a running backend keeps its number past midnight.
    catalogue.addSeed({QStringLiteral("achievements_held_by_students"), std::max(1, dayNumber),
                       [](Database &db, const QDateTime &now) { (void)holdWhatHistoriesReach(db, now); }});
    // Runs the same pass on demand, for tests that write history after the seeds; it answers the
    // students seen, not the unlocks made.
    catalogue.addTestControl(QStringLiteral("achievement_holdings"), [](Database &db, const Json &, const QDateTime &now) -> Json {
        return Json{{"students", holdWhatHistoriesReach(db, now)}};
    });
}

void registerAchievementsRpc(ApiCatalogue &catalogue)
{
    catalogue.addTestControl(QStringLiteral("user_achievements"), unlockForTests);
    TableSpec achievements;
    achievements.name = QStringLiteral("achievements");
    achievements.columns = {
        col::text(QStringLiteral("id")).notNull(),
        col::text(QStringLiteral("code")).notNull(),
        col::text(QStringLiteral("name")).notNull(),
        col::text(QStringLiteral("description")).notNull().byDefault(""),
        col::text(QStringLiteral("category")).notNull().byDefault(""),
        col::text(QStringLiteral("trigger_type")).notNull().byDefault(""),
        col::integer(QStringLiteral("threshold")).notNull().byDefault(1), // the requirement value
        col::integer(QStringLiteral("xp_reward")).notNull().byDefault(0),
        col::integer(QStringLiteral("sort_order")).notNull().byDefault(0),
        col::text(QStringLiteral("subtitle")),
        col::text(QStringLiteral("icon")).notNull().byDefault("emoji_events"),
        col::text(QStringLiteral("icon_color_hex")).notNull().byDefault("#ECC855"),
        col::integer(QStringLiteral("tier")).notNull().byDefault(1),
        col::text(QStringLiteral("title")),
        col::boolean(QStringLiteral("is_secret")).notNull().byDefault(false),
    };
    achievements.primaryKey = {QStringLiteral("id")};
    // A code must stay unique because it names the ledger source of the reward and is what the
    // test control looks achievements up by.
    achievements.uniqueKeys = {{QStringLiteral("code")}};
    achievements.policy = TablePolicy::publicRead();
    catalogue.addTable(achievements);

    TableSpec progress;
    progress.name = QStringLiteral("user_achievements");
    progress.columns = {
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("achievement_id")).notNull(),
        col::integer(QStringLiteral("progress")).notNull().byDefault(0),
        col::timestamp(QStringLiteral("unlocked_at")),
        col::boolean(QStringLiteral("notification_shown")).notNull().byDefault(false),
        col::integer(QStringLiteral("xp_granted")).notNull().byDefault(0),
    };
    // Both upserts into this table name exactly these two columns as their conflict target, so
    // they fail without this key.
    progress.primaryKey = {QStringLiteral("user_id"), QStringLiteral("achievement_id")};
    progress.policy = TablePolicy::ownReadOnly();
    catalogue.addTable(progress);

    // The pass over students' histories finds its trigger types in this catalogue and would unlock
    // nothing on an empty one, so this step has to run before it.
    catalogue.addSeed({QStringLiteral("achievement_catalogue"), kAchievementSeedVersion,
                       [](Database &db, const QDateTime &) { seedAchievementCatalogue(db); }});
    catalogue.addProcedure(QStringLiteral("get_achievements_with_progress"), {}, achievementsWithProgress);
    // The parameter names declared here and below are the keys the procedures read from
    // call.params; rename them in both places together.
    catalogue.addProcedure(QStringLiteral("get_public_achievements_for_user"), {{QStringLiteral("p_username")}}, publicAchievements);
    catalogue.addProcedure(QStringLiteral("trigger_achievement_checks"), {{QStringLiteral("p_checks")}}, triggerAchievementChecks);
    catalogue.addProcedure(QStringLiteral("trigger_achievement_check"),
                           {{QStringLiteral("p_trigger_type")}, {QStringLiteral("p_value")}}, triggerAchievementCheck);
    catalogue.addProcedure(QStringLiteral("mark_achievement_notifications_shown"), {{QStringLiteral("p_achievement_ids")}},
                           markNotificationsShown);
}

} // namespace kelvra::backend
