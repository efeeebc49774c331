// User core: the profile row every account gets at sign-up, the read-only streak row,
// the age bracket from the birth date, and the guardian status of a minor.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

namespace {

TableSpec userProfilesTable()
{
    TableSpec t;
    t.name = QStringLiteral("user_profiles");
    t.columns = {
        col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
        col::text(QStringLiteral("name")).notNull().byDefault(""),
        col::text(QStringLiteral("username")).notNull().byDefault(""),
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
    // Rows come from sign-up; the student reads and edits only their own.
    t.policy = {Access::Own, Access::None, Access::Own, Access::None};
    return t;
}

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

// The bracket of a birth month and year on a Brasília date; unknown reads as the most
// restrictive.
QString ageBracketFor(const std::optional<qint64> &month, const std::optional<qint64> &year, const QDate &today)
{
    if (!month || !year)
        return QStringLiteral("under_14");
    int age = today.year() - int(*year);
    if (today.month() < *month)
        --age;
    if (age >= 18)
        return QStringLiteral("18_plus");
    if (age >= 16)
        return QStringLiteral("16_17");
    if (age >= 14)
        return QStringLiteral("14_15");
    return QStringLiteral("under_14");
}

QString bracketOf(RpcCall &call, const QString &uid)
{
    const auto row = call.db.one(QStringLiteral("SELECT birth_month, birth_year FROM user_profiles WHERE user_id = ?"), {uid});
    const auto month = row ? optInt(*row, "birth_month") : std::nullopt;
    const auto year = row ? optInt(*row, "birth_year") : std::nullopt;
    return ageBracketFor(month, year, call.now.addSecs(-3 * 3600).date());
}

} // namespace

void registerUserCoreRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(userProfilesTable());
    catalogue.addTable(userStreaksTable());
    catalogue.addSeed({QStringLiteral("user_rows_on_signup"), 1,
                       [](Database &db, const QDateTime &) { db.execScript(QString::fromLatin1(kSignupTrigger)); }});

    catalogue.addProcedure(QStringLiteral("fn_get_age_unlocks"), {}, [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        return Json{{"bracket", bracketOf(call, uid)}, {"newly_unlocked", Json::array()}};
    });

    // No guardian links exist yet on this backend: a minor under 16 is told a link is
    // required and has no controls applied.
    catalogue.addProcedure(QStringLiteral("me_guardian_status"), {}, [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        const QString bracket = bracketOf(call, uid);
        const bool required = bracket == QLatin1String("under_14") || bracket == QLatin1String("14_15");
        return Json{{"required", required}, {"controls", nullptr}, {"link", nullptr},
                    {"invite", nullptr}, {"last_ended", nullptr}, {"usage_today_seconds", 0}};
    });
}

} // namespace kelvra::backend
