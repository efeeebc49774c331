// The demo guardian of a data file: Cláudia Ribeiro, who signs in at the guardian entry
// with her address and the code the mail folder receives, linked to two minors (one of
// 12–13, one of 14–15) with two weeks of use, the link's history, an adult who follows
// the younger one, and a link that ended a few days ago.

#include "local_backend/rpc/guardian_accounts.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "platform/async/clock.h"

#include <QDate>

namespace kelvra::backend {

namespace {

constexpr char kDemoGuardianEmail[] = "responsavel.demo@kelvra.test";
constexpr char kDemoGuardianName[] = "Cláudia Ribeiro";

struct DemoProfile {
    const char *id;
    const char *name;
    const char *username;
    int age; // on the seed's day, counted from January
};

constexpr DemoProfile kDemoTeens[] = {{"seed-responsavel-1", "Lucas Ribeiro", "lucas.ribeiro", 13},
                                      {"seed-responsavel-2", "Helena Ribeiro", "helena.ribeiro", 15}};
constexpr DemoProfile kDemoFormerTeen{"seed-responsavel-3", "Bruna Ribeiro", "bruna.ribeiro", 16};
constexpr DemoProfile kDemoAdult{"seed-responsavel-adulto", "Rafael Teixeira", "rafael.teixeira", 34};

bool guardianSeedIsPersistent(Database &db)
{
    for (const Json &row : db.rows(QStringLiteral("PRAGMA database_list")))
        if (readString(row, "name") == QLatin1String("main"))
            return !readString(row, "file").isEmpty();
    return false;
}

void demoProfile(Database &db, const DemoProfile &p, const QDate &today, const QDateTime &now)
{
    db.exec(QStringLiteral("INSERT OR IGNORE INTO user_profiles(user_id, name, username, avatar_config, onboarding_completed, "
                           "show_in_rankings, birth_month, birth_year, created_at, updated_at) VALUES (?, ?, ?, ?, 1, 1, 1, ?, ?, ?)"),
            {QString::fromLatin1(p.id), QString::fromUtf8(p.name), QString::fromLatin1(p.username),
             toJsonText(Json{{"style", "lorelei"}, {"seed", p.username}}), today.year() - p.age, timestampText(now.addDays(-120)),
             timestampText(now.addDays(-120))});
}

void runGuardianDemoSeed(Database &db, const QDateTime &now)
{
    const QDate today = brasiliaDate(now);
    const auto guardianId = guardian::ensureGuardianAccount(db, QString::fromLatin1(kDemoGuardianEmail),
                                                            QString::fromUtf8(kDemoGuardianName), now);
    if (!guardianId)
        return; // the address became a student's: no demo
    for (const DemoProfile &p : {kDemoTeens[0], kDemoTeens[1], kDemoFormerTeen, kDemoAdult})
        demoProfile(db, p, today, now);

    const Json younger{{"rankings", false}, {"profile_details", false}, {"ai", false}, {"reminders", true}, {"daily_limit_minutes", 120}};
    // The tutor starts closed for the older one too, so a guardian trying the demo can open it.
    const Json older{{"rankings", true}, {"profile_details", false}, {"ai", false}, {"reminders", true}, {"daily_limit_minutes", nullptr}};
    const Json controls[] = {younger, older};
    for (int i = 0; i < 2; ++i) {
        const QString teen = QString::fromLatin1(kDemoTeens[i].id);
        const QDateTime since = now.addDays(-40 + 10 * i);
        const qint64 made = db.exec(QStringLiteral("INSERT OR IGNORE INTO guardian_links(user_id, guardian_name, guardian_email, guardian_id, "
                                                   "terms_version, controls, since, controls_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                    {teen, QString::fromUtf8(kDemoGuardianName), QString::fromLatin1(kDemoGuardianEmail), *guardianId,
                                     QString::fromLatin1(guardian::kTermsVersion), toJsonText(controls[i]), timestampText(since),
                                     timestampText(since.addDays(3))});
        if (made > 0) {
            guardian::logLinkEvent(db, teen, *guardianId, QStringLiteral("linked"), Json::object(), QStringLiteral("guardian"), since);
            for (auto it = controls[i].begin(); it != controls[i].end(); ++it) {
                if (it.value() != Json(false))
                    guardian::logLinkEvent(db, teen, *guardianId, QStringLiteral("controls_changed"),
                                           Json{{std::string(it.key() == "daily_limit_minutes" ? "" : "allow_") + it.key(), it.value()}},
                                           QStringLiteral("guardian"), since.addDays(3));
            }
        }
        // Two weeks of use ending today: more at weekends, a little less for the younger.
        for (int d = 0; d < 14; ++d) {
            const QDate day = today.addDays(-d);
            const int weekend = day.dayOfWeek() >= 6 ? 1 : 0;
            const qint64 seconds = 60 * (35 + 17 * ((day.day() * 7 + i * 5) % 6) + 40 * weekend - 10 * (1 - i));
            db.exec(QStringLiteral("INSERT OR IGNORE INTO usage_days(user_id, day, seconds) VALUES (?, ?, ?)"),
                    {teen, day.toString(Qt::ISODate), d == 0 ? seconds / 3 : seconds});
        }
    }
    // An adult who follows the younger teen.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO user_follows(follower_id, following_id, created_at) VALUES (?, ?, ?)"),
            {QString::fromLatin1(kDemoAdult.id), QString::fromLatin1(kDemoTeens[0].id), timestampText(now.addDays(-12))});
    // The oldest reached 16 a few days ago: the link ended by the birth date.
    const QString former = QString::fromLatin1(kDemoFormerTeen.id);
    if (!db.one(QStringLiteral("SELECT 1 FROM guardian_link_history WHERE teen_id = ?"), {former})) {
        db.exec(QStringLiteral("INSERT INTO guardian_link_history(id, teen_id, guardian_id, reason, ended_at) "
                               "VALUES (lower(hex(randomblob(16))), ?, ?, 'birth_date', ?)"),
                {former, *guardianId, timestampText(now.addDays(-5))});
        db.exec(QStringLiteral("INSERT OR IGNORE INTO guardian_link_endings(user_id, reason, ended_at) VALUES (?, 'birth_date', ?)"),
                {former, timestampText(now.addDays(-5))});
    }
}

// {"user_id", "days"?, "follows"?, "rooms"?}: a year of use, people who follow the teen
// (half of them adults) and rooms shared with others, for the detail's benchmark.
Json guardianDetailFixture(Database &db, const Json &body, const QDateTime &now)
{
    const QString teen = requiredUserId(body);
    const QDate today = brasiliaDate(now);
    const int days = int(readInt(body, "days", 365));
    const int follows = int(readInt(body, "follows", 300));
    const int rooms = int(readInt(body, "rooms", 100));
    for (int d = 0; d < days; ++d)
        db.exec(QStringLiteral("INSERT OR REPLACE INTO usage_days(user_id, day, seconds) VALUES (?, ?, ?)"),
                {teen, today.addDays(-d).toString(Qt::ISODate), 600 + (d * 37) % 3000});
    const auto person = [&](const QString &id, int i) {
        db.exec(QStringLiteral("INSERT OR IGNORE INTO user_profiles(user_id, name, username, birth_month, birth_year, created_at, updated_at) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {id, QStringLiteral("Pessoa %1").arg(i), QStringLiteral("pessoa.%1").arg(id.right(8)), 1 + i % 12,
                 i % 2 == 0 ? 1990 : 2012, timestampText(now), timestampText(now)});
    };
    for (int i = 0; i < follows; ++i) {
        const QString id = QStringLiteral("fixture-follow-%1").arg(i, 4, 10, QLatin1Char('0'));
        person(id, i);
        db.exec(QStringLiteral("INSERT OR IGNORE INTO user_follows(follower_id, following_id, created_at) VALUES (?, ?, ?)"),
                {id, teen, timestampText(now.addDays(-(i % 120)))});
    }
    if (db.tableExists(QStringLiteral("simulation_room_members"))) {
        for (int r = 0; r < rooms; ++r) {
            const QString room = QStringLiteral("fixture-room-%1").arg(r, 4, 10, QLatin1Char('0'));
            const QString other = QStringLiteral("fixture-roommate-%1").arg(r % 40, 4, 10, QLatin1Char('0'));
            person(other, r);
            const QString joined = timestampText(now.addDays(-(r % 80)));
            for (const QString &member : {teen, other})
                db.exec(QStringLiteral("INSERT OR IGNORE INTO simulation_room_members(id, room_id, user_id, status, joined_at) "
                                       "VALUES (lower(hex(randomblob(16))), ?, ?, 'finished', ?)"),
                        {room, member, joined});
        }
    }
    return Json{{"days", days}, {"follows", follows}, {"rooms", rooms}};
}

} // namespace

void registerGuardianDemoSeed(ApiCatalogue &catalogue)
{
    // The step's version is the day number, so each start on a new day brings the two
    // weeks of use up to today.
    const int dayNumber = int(QDate(2024, 1, 1).daysTo(brasiliaDate(Clock::now())));
    catalogue.addSeed({QStringLiteral("guardian_demo"), std::max(1, dayNumber), [](Database &db, const QDateTime &now) {
                           if (guardianSeedIsPersistent(db))
                               runGuardianDemoSeed(db, now);
                       }});
    catalogue.addTestControl(QStringLiteral("guardian_seed"), [](Database &db, const Json &, const QDateTime &now) -> Json {
        runGuardianDemoSeed(db, now);
        const auto row = db.one(QStringLiteral("SELECT user_id FROM guardian_accounts WHERE email = ?"),
                                {QString::fromLatin1(kDemoGuardianEmail)});
        return Json{{"guardian_id", row ? readString(*row, "user_id") : QString()}, {"email", kDemoGuardianEmail}};
    });
    catalogue.addTestControl(QStringLiteral("guardian_detail_fixture"), guardianDetailFixture);
}

} // namespace kelvra::backend
