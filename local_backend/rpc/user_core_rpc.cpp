// User core: the profile row every account gets at sign-up, the streak row and the
// daily streak count, the username check, the public avatars, and the age bracket from
// the birth date with the features it opens and the student's own birth-date changes.

#include "local_backend/rpc/avatar_config_check.h"
#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/username_check.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/rest_query.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

namespace {

// The sign-up trigger inserts only user_id and the two timestamps, so each other notNull column
// needs a default. Without one, SQLite's INSERT OR IGNORE would skip the profile row without an
// error. birth_month and birth_year stay nullable because a birth date may be unknown.
TableSpec userProfilesTable()
{
    TableSpec t;
    t.name = QStringLiteral("user_profiles");
    t.columns = {
        col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
        col::text(QStringLiteral("name")).notNull().byDefault(""),
        col::text(QStringLiteral("username")).notNull().byDefault(""),
        col::text(QStringLiteral("previous_username")),
        col::timestamp(QStringLiteral("last_username_change")),
        col::text(QStringLiteral("avatar_url")),
        col::json(QStringLiteral("avatar_config")).notNull().byDefault(Json::object()),
        col::text(QStringLiteral("bio")),
        col::text(QStringLiteral("state")),
        col::text(QStringLiteral("state_code")),
        col::text(QStringLiteral("experience")),
        col::json(QStringLiteral("main_goals")).notNull().byDefault(Json::array()),
        col::text(QStringLiteral("daily_time")),
        col::integer(QStringLiteral("birth_month")),
        col::integer(QStringLiteral("birth_year")),
        col::integer(QStringLiteral("level")).notNull().byDefault(1),
        col::integer(QStringLiteral("xp")).notNull().byDefault(0),
        col::integer(QStringLiteral("current_streak")).notNull().byDefault(0),
        col::integer(QStringLiteral("longest_streak")).notNull().byDefault(0),
        col::integer(QStringLiteral("total_questions_answered")).notNull().byDefault(0),
        col::integer(QStringLiteral("correct_answers")).notNull().byDefault(0),
        col::boolean(QStringLiteral("onboarding_completed")).notNull().byDefault(false),
        col::timestamp(QStringLiteral("onboarding_completed_at")),
        col::json(QStringLiteral("user_permissions")).notNull().byDefault(Json::array({"user"})),
        col::boolean(QStringLiteral("show_in_rankings")).notNull().byDefault(true),
        col::timestamp(QStringLiteral("created_at")).autoFill(AutoValue::Now),
        col::timestamp(QStringLiteral("updated_at")).autoFill(AutoValue::Now),
    };
    t.primaryKey = {QStringLiteral("user_id")};
    // Rows come from sign-up; the student reads only their own and edits in it only what
    // the application itself writes. The numbers, the permissions and the onboarding
    // answers change through procedures that check them.
    t.policy = {Access::Own, Access::None, Access::Own, Access::None};
    // A column added here becomes directly writable by the student. xp and level stay out because
    // the level is derived from the XP and creditXp writes the two together.
    t.updatableColumns = {QStringLiteral("show_in_rankings"), QStringLiteral("avatar_config")};
    // Only avatar_config has its content judged here; for other columns the empty string means no
    // refusal.
    t.checkValue = [](const QString &column, const Json &value) {
        return column == QLatin1String("avatar_config") ? avatarConfigRefusal(value) : QString();
    };
    return t;
}

// The streak is held twice: here and in the profile's current_streak and longest_streak. Code that
// sets one has to think of the other, as setStreakRow does. A null last_activity_date means that
// no day is recorded.
TableSpec userStreaksTable()
{
    TableSpec t;
    t.name = QStringLiteral("user_streaks");
    t.columns = {
        col::text(QStringLiteral("user_id")).notNull(),
        col::integer(QStringLiteral("current_streak")).notNull().byDefault(0),
        col::integer(QStringLiteral("longest_streak")).notNull().byDefault(0),
        col::text(QStringLiteral("last_activity_date")), // a Brasília calendar date, "YYYY-MM-DD"
        col::timestamp(QStringLiteral("updated_at")).autoFill(AutoValue::Now),
    };
    t.primaryKey = {QStringLiteral("user_id")};
    t.policy = TablePolicy::ownReadOnly();
    return t;
}

// Every student account gets its profile and streak rows when it is created, as the
// hosted project's sign-up trigger does; guardian accounts get none.
constexpr char kSignupTrigger[] = R"SQL(
CREATE TRIGGER IF NOT EXISTS user_rows_on_signup AFTER INSERT ON auth_users
WHEN coalesce(json_extract(NEW.app_metadata, '$.account_kind'), '') <> 'guardian'
BEGIN
  INSERT OR IGNORE INTO user_profiles(user_id, created_at, updated_at)
    VALUES (NEW.id, NEW.created_at, NEW.created_at);
  INSERT OR IGNORE INTO user_streaks(user_id, updated_at) VALUES (NEW.id, NEW.created_at);
END;
)SQL";

// The first change needs no wait. Filling in a birth date that was unknown counts as a change too,
// because updateBirthDate adds to the count on each success.
constexpr int kFreeBirthDateChanges = 1;
// Counted from last_changed_at, so each successful change starts the wait again.
constexpr int kBirthDateCooldownDays = 35;
// Compared with the age ageOn gives: 11 is refused, 12 is accepted.
constexpr int kMinimumAge = 12;
constexpr int kOldestAge = 120;

// Holds one row per student with the bracket last told to them. ageUnlocks compares the present
// bracket with it to find what is new.
TableSpec ageReportsTable()
{
    TableSpec t;
    t.name = QStringLiteral("age_reports");
    t.columns = {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("bracket")).notNull(),
                 col::timestamp(QStringLiteral("reported_at")).autoFill(AutoValue::Now)};
    t.primaryKey = {QStringLiteral("user_id")};
    t.policy = TablePolicy::closed();
    return t;
}

// Holds one row per student, written by the first successful updateBirthDate. A student without a
// row has changed nothing yet, which allowanceOf reads as a full allowance.
TableSpec birthDateChangesTable()
{
    TableSpec t;
    t.name = QStringLiteral("birth_date_changes");
    t.columns = {col::text(QStringLiteral("user_id")).notNull(),
                 col::integer(QStringLiteral("change_count")).notNull().byDefault(0),
                 col::timestamp(QStringLiteral("last_changed_at"))};
    t.primaryKey = {QStringLiteral("user_id")};
    t.policy = TablePolicy::closed();
    return t;
}

// The keys a move from one bracket up to another opens.
Json unlockedBetween(int fromRank, int toRank)
{
    // Each threshold is tested on its own, so a jump over a bracket loses nothing: rank 0 to 2
    // gives both keys, 1 to 2 gives only "public_name", and an equal or lower target gives an
    // empty list.
    Json keys = Json::array();
    if (fromRank < 1 && toRank >= 1)
        keys.push_back("ai_chat");
    if (fromRank < 2 && toRank >= 2)
        keys.push_back("public_name");
    return keys;
}

// The bracket now, and what it opened since the last one reported to this student. The
// first report of a known birth date opens nothing: the student never had those
// features taken away, so there is nothing to celebrate.
Json ageUnlocks(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString bracket = bracketOf(call.db, uid, call.now);
    Json unlocked = Json::array();
    // While the birth date is unknown, no report is read or stored. Otherwise the bracket of an
    // unknown date would become the baseline, and entering a date later would look like a move up.
    if (birthDateOf(call.db, uid).known()) {
        // The old report has to be read before the upsert below overwrites it, since the unlocked
        // keys come from the difference between the two.
        const auto last = call.db.one(QStringLiteral("SELECT bracket FROM age_reports WHERE user_id = ?"), {uid});
        if (last)
            unlocked = unlockedBetween(bracketRank(readString(*last, "bracket")), bracketRank(bracket));
        // Storing the new bracket makes the keys appear once: a second call finds the same bracket
        // and answers an empty list. A lower bracket is stored as well, so a later rise reports
        // its keys again. An unchanged bracket is not rewritten, which leaves reported_at at the
        // time it was first reported.
        if (!last || readString(*last, "bracket") != bracket)
            call.db.exec(QStringLiteral("INSERT INTO age_reports(user_id, bracket, reported_at) VALUES (?, ?, ?) "
                                        "ON CONFLICT(user_id) DO UPDATE SET bracket = excluded.bracket, "
                                        "reported_at = excluded.reported_at"),
                         {uid, bracket, timestampText(call.now)});
    }
    return Json{{"bracket", bracket}, {"newly_unlocked", unlocked}};
}

// The defaults describe a student with no row in birth_date_changes: no changes, the free one
// still left and no wait.
struct ChangeAllowance {
    qint64 changeCount = 0;
    qint64 freeLeft = kFreeBirthDateChanges;
    qint64 cooldownDays = 0; // whole days, rounded up, until a change is allowed again
};

ChangeAllowance allowanceOf(RpcCall &call, const QString &uid)
{
    ChangeAllowance a;
    const auto row = call.db.one(QStringLiteral("SELECT change_count, last_changed_at FROM birth_date_changes WHERE user_id = ?"),
                                 {uid});
    if (!row)
        return a;
    a.changeCount = readInt(*row, "change_count");
    // The count keeps growing after the free change is used, so the difference is held at zero: a
    // count of 3 gives max(0, 1 - 3) = 0.
    a.freeLeft = std::max<qint64>(0, kFreeBirthDateChanges - a.changeCount);
    const QDateTime last = parseTimestamp(readString(*row, "last_changed_at"));
    // The wait applies only once the free changes are gone and a valid last change is on record;
    // otherwise cooldownDays keeps its 0.
    if (a.freeLeft == 0 && last.isValid()) {
        const qint64 left = last.addDays(kBirthDateCooldownDays).toSecsSinceEpoch() - call.now.toSecsSinceEpoch();
        // Rounding up keeps a wait from reading as 0 while seconds remain, which matters because
        // updateBirthDate refuses on cooldownDays > 0. One second left gives (1 + 86399) / 86400 =
        // 1 and 86401 seconds give 2; at exactly 35 days nothing is left and the change is
        // allowed.
        a.cooldownDays = left > 0 ? (left + 86399) / 86400 : 0;
    }
    return a;
}

// Takes the allowance from the same allowanceOf that updateBirthDate obeys, so the wait shown to
// the student is the wait enforced. Month and year are answered separately, each null when it is
// not stored.
Json birthDateInfo(RpcCall &call)
{
    const QString uid = call.requireUser();
    const BirthDate birth = birthDateOf(call.db, uid);
    const ChangeAllowance a = allowanceOf(call, uid);
    return Json{{"bracket", bracketOf(call.db, uid, call.now)},
                {"birth_month", birth.month ? Json(*birth.month) : Json(nullptr)},
                {"birth_year", birth.year ? Json(*birth.year) : Json(nullptr)},
                {"change_count", a.changeCount},
                {"free_changes_left", a.freeLeft},
                {"cooldown_days_remaining", a.cooldownDays}};
}

// A refusal is a normal answer with success false, not a thrown error. Both number fields are
// present in each refusal, and are null unless the caller passes them, as the cooldown does.
Json birthDateRefusal(const char *code, std::optional<qint64> daysRemaining = std::nullopt,
                      std::optional<qint64> freeLeft = std::nullopt)
{
    return Json{{"success", false}, {"error_code", code},
                {"days_remaining", daysRemaining ? Json(*daysRemaining) : Json(nullptr)},
                {"free_changes_left", freeLeft ? Json(*freeLeft) : Json(nullptr)}};
}

// Refusals in this order: a supervised account, a date that cannot be a birth date, a
// child under the minimum age, a date that would lower the bracket, then the free
// changes and the cooldown after them.
Json updateBirthDate(RpcCall &call)
{
    if (!call.caller.isSignedIn())
        return birthDateRefusal("not_authenticated");
    const QString uid = call.caller.userId;
    // Tested before the parameters are read, so a supervised student gets this answer whatever
    // date they send.
    if (hasGuardianLink(call.db, uid))
        return birthDateRefusal("guardian_supervised");
    const auto month = optInt(call.params, "p_month");
    const auto year = optInt(call.params, "p_year");
    const QDate today = brasiliaDate(call.now);
    // The order matters: the missing values are caught before they are dereferenced, and the
    // ranges before the casts to int and the QDate. With only a month known, its first day is
    // compared, so on 10 June the current month passes this test and July of the same year does
    // not.
    if (!month || !year || *month < 1 || *month > 12 || *year > today.year() || *year < today.year() - kOldestAge
        || QDate(int(*year), int(*month), 1) > today)
        return birthDateRefusal("implausible_date");
    if (ageOn(int(*month), int(*year), today) < kMinimumAge)
        return birthDateRefusal("age_below_minimum");
    // Both brackets are worked out for the same moment, one from the stored date and one from the
    // proposed date, so only the dates can make them differ.
    const QString current = bracketOf(call.db, uid, call.now);
    const QString next = ageBracketFor(month, year, today);
    // The bracket given to an unknown birth date is no barrier, so a first date may lead to a
    // lower one. A date that keeps the bracket passes, but still uses up a change.
    if (birthDateOf(call.db, uid).known() && bracketRank(next) < bracketRank(current))
        return birthDateRefusal("downgrade_not_allowed");
    // Nothing has been written up to here, so a refused attempt neither uses the free change nor
    // restarts the wait.
    const ChangeAllowance a = allowanceOf(call, uid);
    if (a.cooldownDays > 0)
        return birthDateRefusal("cooldown", a.cooldownDays, a.freeLeft);
    call.db.exec(QStringLiteral("UPDATE user_profiles SET birth_month = ?, birth_year = ?, updated_at = ? WHERE user_id = ?"),
                 {*month, *year, timestampText(call.now), uid});
    // This goes with the profile update above: without it the free change would never be used up
    // and no wait would begin. The first change inserts a count of 1; later ones add to it and
    // move the date.
    call.db.exec(QStringLiteral("INSERT INTO birth_date_changes(user_id, change_count, last_changed_at) VALUES (?, 1, ?) "
                                "ON CONFLICT(user_id) DO UPDATE SET change_count = change_count + 1, "
                                "last_changed_at = excluded.last_changed_at"),
                 {uid, timestampText(call.now)});
    // The allowance was read before the write, so this change is subtracted here: 1 becomes 0, and
    // a later change stays at 0 instead of -1. The new wait is not part of this answer;
    // birthDateInfo reports it.
    return Json{{"success", true}, {"bracket", next},
                {"free_changes_left", std::max<qint64>(0, a.freeLeft - 1)}, {"days_remaining", nullptr}};
}

// Each id costs a query of its own in publicAvatars. A list of 200 is served, and one of 201 is
// refused whole, not cut short.
constexpr int kMaxAvatarIds = 200;

Json usernameVerdict(bool available, const char *reason)
{
    return Json{{"available", available}, {"reason", reason ? Json(reason) : Json(nullptr)}};
}

Json checkUsername(RpcCall &call)
{
    if (!call.caller.isSignedIn())
        return usernameVerdict(false, "not_authenticated");
    // The name is normalized first because judgeUsername expects lowercase text. The caller's id
    // goes along so that their own current name is answered as available.
    switch (judgeUsername(call.db, normalizedUsername(readString(call.params, "p_username")), call.caller.userId)) {
    case UsernameJudgement::invalid:
        return usernameVerdict(false, "invalid_format");
    case UsernameJudgement::reserved:
        return usernameVerdict(false, "reserved");
    case UsernameJudgement::taken:
        return usernameVerdict(false, "taken");
    case UsernameJudgement::free:
        break;
    }
    return usernameVerdict(true, nullptr);
}

// Only the two columns every signed-in student may see of another.
Json publicAvatars(RpcCall &call)
{
    (void)call.requireUser();
    // An absent parameter becomes null, which is not an array, so it gets the same 22023 error as
    // a wrong type.
    const Json ids = call.params.value("p_user_ids", Json());
    if (!ids.is_array())
        throw RpcError(QStringLiteral("p_user_ids must be a list of user ids"), QStringLiteral("22023"));
    if (ids.size() > kMaxAvatarIds)
        throw RpcError(QStringLiteral("at most %1 user ids per call").arg(kMaxAvatarIds), QStringLiteral("22023"));
    Json out = Json::array();
    for (const Json &id : ids) {
        // One element of the wrong type fails the whole call, even after earlier ids were found.
        if (!id.is_string())
            throw RpcError(QStringLiteral("p_user_ids must be a list of user ids"), QStringLiteral("22023"));
        const auto row = call.db.one(QStringLiteral("SELECT avatar_config FROM user_profiles WHERE user_id = ?"),
                                     {id.get<QString>()});
        // Unknown ids are left out, so the answer can be shorter than the list; match entries by
        // user_id, not by position. An id sent twice appears twice.
        if (!row)
            continue;
        // A stored value that does not parse or is not an object is answered as null, so the
        // student stays in the list.
        const auto config = parseJson(readString(*row, "avatar_config"));
        out.push_back(Json{{"user_id", id}, {"avatar_config", config && config->is_object() ? *config : Json(nullptr)}});
    }
    return out;
}

// Test control: the streak row as given (a missing date clears it).
Json setStreakRow(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    const qint64 current = readInt(body, "current_streak");
    const auto last = optString(body, "last_activity_date");
    // The upsert works with or without an existing row. A missing longest_streak takes the value
    // of current_streak.
    db.exec(QStringLiteral("INSERT INTO user_streaks(user_id, current_streak, longest_streak, last_activity_date, updated_at) "
                           "VALUES (?, ?, ?, ?, ?) ON CONFLICT(user_id) DO UPDATE SET current_streak = excluded.current_streak, "
                           "longest_streak = excluded.longest_streak, last_activity_date = excluded.last_activity_date, "
                           "updated_at = excluded.updated_at"),
            {uid, current, readInt(body, "longest_streak", current), last ? QVariant(*last) : QVariant(),
             timestampText(now)});
    // The profile's longest streak can only rise here, while the streak row takes the value as
    // given: with 10 in the profile and only a current streak of 3 sent, the streak row gets 3 and
    // the profile keeps 10.
    db.exec(QStringLiteral("UPDATE user_profiles SET current_streak = ?, longest_streak = max(longest_streak, ?) WHERE user_id = ?"),
            {current, readInt(body, "longest_streak", current), uid});
    return nullptr;
}

// Test control: any columns of the profile row as given ("xp" alone also sets the level
// it gives), for states the student cannot write; {"remove": true} deletes the row.
Json setProfileColumns(Database &db, const Json &body, const QDateTime &now, const TableSpec &table)
{
    const QString uid = requiredUserId(body);
    // Removal ignores the other members of the body and leaves the student's streak row in place.
    if (readBool(body, "remove")) {
        db.exec(QStringLiteral("DELETE FROM user_profiles WHERE user_id = ?"), {uid});
        return nullptr;
    }
    Json values = body;
    // user_id selects the row in the WHERE clause, so it must not become one of the assigned
    // columns.
    values.erase("user_id");
    // A level that is given wins over the derived one, so a test can set a level and XP that do
    // not match.
    if (values.contains("xp") && !values.contains("level") && values["xp"].is_number_integer())
        values["level"] = levelForXp(values["xp"].get<qint64>());
    // Replaces any updated_at sent in the body. It also keeps the SET list from being empty when
    // the body holds nothing but user_id.
    values["updated_at"] = timestampText(now);
    QStringList sets;
    SqlArgs args;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString name = QString::fromStdString(it.key());
        // Column names become part of the SQL text, so only names found in the table's spec go
        // further; the values are bound as arguments.
        const ColumnSpec *c = table.column(name);
        if (!c)
            throw RpcError(QStringLiteral("Coluna desconhecida: %1").arg(name));
        sets << quoteIdent(name) + QStringLiteral(" = ?");
        // Names and arguments grow in step, so each placeholder meets its own value; the uid is
        // added after the loop for the last one, in the WHERE clause.
        args.push_back(bodyValue(table, *c, it.value()));
    }
    args.push_back(uid);
    // This changes an existing row and never creates one, so a profile removed earlier through
    // this control answers 404.
    if (db.exec(QStringLiteral("UPDATE user_profiles SET %1 WHERE user_id = ?").arg(sets.join(QStringLiteral(", "))), args) == 0)
        throw RpcError(QStringLiteral("Perfil não encontrado."), QStringLiteral("P0001"), 404);
    return nullptr;
}

} // namespace

void registerUserCoreRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(userProfilesTable());
    catalogue.addTable(userStreaksTable());
    // An aggregate answers a row even when nothing matches, and coalesce turns its null into 0, so
    // an account without a profile counts as level 0.
    addAchievementCounter(QStringLiteral("level_reached"), [](Database &db, const QString &uid) {
        return db.scalar(QStringLiteral("SELECT coalesce(max(level), 0) FROM user_profiles WHERE user_id = ?"), {uid}).toLongLong();
    });
    // Counts the running streak from user_streaks, neither the longest one nor the profile's copy,
    // so the number can fall again.
    addAchievementCounter(QStringLiteral("streak_days"), [](Database &db, const QString &uid) {
        return db.scalar(QStringLiteral("SELECT coalesce(max(current_streak), 0) FROM user_streaks WHERE user_id = ?"), {uid}).toLongLong();
    });
    // CREATE TRIGGER needs auth_users to exist already. Because of IF NOT EXISTS, changed trigger
    // SQL has no effect on a database that already has the trigger, unless the old one is dropped
    // first.
    catalogue.addSeed({QStringLiteral("user_rows_on_signup"), 1,
                       [](Database &db, const QDateTime &) { db.execScript(QString::fromLatin1(kSignupTrigger)); }});

    // Without a session the answer says so, as the hosted function does, instead of a 401.
    catalogue.addProcedure(QStringLiteral("check_username_available"), {{QStringLiteral("p_username")}}, checkUsername);

    // Takes no parameters: the moment comes from the call's own clock, so the client cannot choose
    // the day.
    catalogue.addProcedure(QStringLiteral("update_daily_streak"), {}, [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        return applyDailyStreak(call.db, uid, call.now);
    });

    catalogue.addProcedure(QStringLiteral("get_public_avatars"), {{QStringLiteral("p_user_ids")}}, publicAvatars);

    catalogue.addTestControl(QStringLiteral("user_streak"), setStreakRow);
    // The lambda owns its copy of the spec, which therefore outlives this function and is not
    // rebuilt on each call.
    catalogue.addTestControl(QStringLiteral("user_profile"), [profiles = userProfilesTable()](Database &db, const Json &body,
                                                                                               const QDateTime &now) {
        return setProfileColumns(db, body, now, profiles);
    });

    catalogue.addTable(ageReportsTable());
    catalogue.addTable(birthDateChangesTable());
    catalogue.addProcedure(QStringLiteral("fn_get_age_unlocks"), {}, ageUnlocks);
    catalogue.addProcedure(QStringLiteral("fn_my_age_bracket"), {}, birthDateInfo);
    // The names must match those updateBirthDate reads with optInt.
    catalogue.addProcedure(QStringLiteral("update_birth_date"), {{QStringLiteral("p_month")}, {QStringLiteral("p_year")}},
                           updateBirthDate);
}

} // namespace kelvra::backend
