// The AI host's own table: one settings row per student, reached only through the host's
// "/ai/settings" with that student's bearer (no REST access). And the tutor's demo: the
// first account of seed/google_accounts.json (the one the seeded cycle uses) gets 100 XP of
// its own in the ledger and the birth date of a 17-year-old, which its first run's
// onboarding leaves as it is; with the 615 XP its simulation demo credits when its first
// lists are read and the XP of its demo cycle's past weeks, credited when its cycle is
// first read, it is past the tutor's level once that first run is done.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/services/seed_files.h"

namespace kelvra::backend {

namespace {

constexpr char kAiDemoSchema[] = R"SQL(
CREATE TABLE IF NOT EXISTS ai_demo_accounts (email TEXT PRIMARY KEY);
CREATE TRIGGER IF NOT EXISTS ai_demo_on_profile AFTER INSERT ON user_profiles
WHEN NEW.user_id IN (SELECT u.id FROM auth_users u JOIN ai_demo_accounts d ON d.email = lower(u.email))
BEGIN
  INSERT INTO xp_ledger(id, user_id, amount, source, earned_at, day)
    VALUES (lower(hex(randomblob(16))), NEW.user_id, 100, 'demo', NEW.created_at,
            date(julianday(NEW.created_at) - 0.125));
  UPDATE user_profiles SET xp = xp + 100, level = 3,
    birth_month = 1, birth_year = CAST(strftime('%Y', NEW.created_at) AS INTEGER) - 17
    WHERE user_id = NEW.user_id;
END;
CREATE TRIGGER IF NOT EXISTS ai_demo_after_onboarding AFTER UPDATE OF onboarding_completed ON user_profiles
WHEN NEW.onboarding_completed = 1 AND OLD.onboarding_completed = 0
  AND NEW.user_id IN (SELECT u.id FROM auth_users u JOIN ai_demo_accounts d ON d.email = lower(u.email))
BEGIN
  UPDATE user_profiles SET birth_month = 1,
    birth_year = CAST(strftime('%Y', coalesce(NEW.onboarding_completed_at, NEW.updated_at)) AS INTEGER) - 17
    WHERE user_id = NEW.user_id;
END;
)SQL";

} // namespace

void registerAiHostRpc(ApiCatalogue &catalogue)
{
    TableSpec settings;
    settings.name = QStringLiteral("ai_user_settings");
    settings.columns = {col::text(QStringLiteral("user_id")).notNull(),
                        col::boolean(QStringLiteral("fl_log_enabled")).notNull().byDefault(true),
                        col::json(QStringLiteral("granted_permissions")).notNull().byDefault(Json::array()),
                        col::timestamp(QStringLiteral("updated_at")).notNull()};
    settings.primaryKey = {QStringLiteral("user_id")};
    settings.policy = TablePolicy::closed();
    catalogue.addTable(settings);

    catalogue.addSeed({QStringLiteral("ai_demo_account"), 1, [](Database &db, const QDateTime &) {
        db.execScript(QString::fromLatin1(kAiDemoSchema));
        const Json accounts = seed::json(QStringLiteral("google_accounts.json")).value("accounts", Json::array());
        if (accounts.is_array() && !accounts.empty())
            db.exec(QStringLiteral("INSERT OR IGNORE INTO ai_demo_accounts(email) VALUES (lower(?))"),
                    {readString(accounts.front(), "email")});
    }});
}

} // namespace kelvra::backend
