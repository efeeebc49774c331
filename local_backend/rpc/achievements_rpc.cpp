// Achievements: the catalogue and each student's progress, read as one list, and the
// check that unlocks the achievements a reached level earns (each reported once).

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

namespace {

constexpr char kAchievementColumns[] =
    "a.id, a.code, a.name, a.description, a.category, a.trigger_type, a.threshold, a.xp_reward, a.sort_order";

struct LevelAchievement {
    const char *code;
    const char *name;
    const char *description;
    int level;
};

constexpr LevelAchievement kLevelAchievements[] = {
    {"nivel_2", "Primeiros Passos", "Alcance o nível 2.", 2},
    {"nivel_5", "Estudante Dedicado", "Alcance o nível 5.", 5},
    {"nivel_10", "Mente Afiada", "Alcance o nível 10.", 10},
    {"nivel_20", "Rumo ao Pódio", "Alcance o nível 20.", 20},
    {"nivel_40", "Lenda do Estudo", "Alcance o nível 40.", 40},
};

void seedLevelAchievements(Database &db)
{
    int order = 100;
    for (const LevelAchievement &a : kLevelAchievements) {
        const QString code = QString::fromLatin1(a.code);
        db.exec(QStringLiteral("INSERT OR REPLACE INTO achievements (id, code, name, description, category, trigger_type, "
                               "threshold, xp_reward, sort_order) VALUES (?, ?, ?, ?, 'nivel', 'level_reached', ?, 0, ?)"),
                {code, code, QString::fromUtf8(a.name), QString::fromUtf8(a.description), a.level, order++});
    }
}

// Unlocks what a reached level earns and answers the newly unlocked achievements; other
// trigger types belong to their features and answer nothing new here.
Json triggerAchievementCheck(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Json &type = call.params["p_trigger_type"];
    const Json &value = call.params["p_value"];
    if (!type.is_string() || !value.is_number_integer())
        throw RpcError(QStringLiteral("invalid_trigger"));
    if (type.get<std::string>() != "level_reached")
        return Json::array();
    const qint64 level = value.get<qint64>();
    Json fresh = call.db.rows(
        QStringLiteral("SELECT %1 FROM achievements a WHERE a.trigger_type = 'level_reached' AND a.threshold <= ? "
                       "AND NOT EXISTS (SELECT 1 FROM user_achievements u WHERE u.achievement_id = a.id AND u.user_id = ? "
                       "AND u.unlocked_at IS NOT NULL) ORDER BY a.sort_order, a.code")
            .arg(QLatin1String(kAchievementColumns)),
        {level, uid});
    const QString stamp = timestampText(call.now);
    for (Json &row : fresh) {
        const QString id = readString(row, "id");
        const qint64 threshold = readInt(row, "threshold");
        call.db.exec(QStringLiteral("INSERT INTO user_achievements (user_id, achievement_id, progress, unlocked_at, "
                                    "notification_shown) VALUES (?, ?, ?, ?, 0) ON CONFLICT (user_id, achievement_id) "
                                    "DO UPDATE SET progress = excluded.progress, unlocked_at = excluded.unlocked_at"),
                     {uid, id, threshold, stamp});
        row["progress"] = threshold;
        row["unlocked_at"] = stamp.toStdString();
        row["is_unlocked"] = true;
        row["notification_shown"] = false;
    }
    return fresh;
}

} // namespace

void registerAchievementsRpc(ApiCatalogue &catalogue)
{
    TableSpec achievements;
    achievements.name = QStringLiteral("achievements");
    achievements.columns = {
        col::text(QStringLiteral("id")).notNull(),
        col::text(QStringLiteral("code")).notNull(),
        col::text(QStringLiteral("name")).notNull(),
        col::text(QStringLiteral("description")).notNull().byDefault(""),
        col::text(QStringLiteral("category")).notNull().byDefault(""),
        col::text(QStringLiteral("trigger_type")).notNull().byDefault(""),
        col::integer(QStringLiteral("threshold")).notNull().byDefault(1),
        col::integer(QStringLiteral("xp_reward")).notNull().byDefault(0),
        col::integer(QStringLiteral("sort_order")).notNull().byDefault(0),
    };
    achievements.primaryKey = {QStringLiteral("id")};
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
    };
    progress.primaryKey = {QStringLiteral("user_id"), QStringLiteral("achievement_id")};
    progress.policy = TablePolicy::ownReadOnly();
    catalogue.addTable(progress);

    catalogue.addProcedure(QStringLiteral("get_achievements_with_progress"), {}, [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        Json rows = call.db.rows(
            QStringLiteral("SELECT a.id, a.code, a.name, a.description, a.category, a.trigger_type, a.threshold, a.xp_reward, "
                           "a.sort_order, coalesce(u.progress, 0) AS progress, u.unlocked_at, "
                           "u.unlocked_at IS NOT NULL AS is_unlocked, coalesce(u.notification_shown, 0) AS notification_shown "
                           "FROM achievements a LEFT JOIN user_achievements u ON u.achievement_id = a.id AND u.user_id = ? "
                           "ORDER BY a.sort_order, a.code"),
            {uid});
        for (Json &row : rows) {
            row["is_unlocked"] = readInt(row, "is_unlocked") != 0;
            row["notification_shown"] = readInt(row, "notification_shown") != 0;
        }
        return rows;
    });

    catalogue.addSeed({QStringLiteral("level_achievements"), 1, [](Database &db, const QDateTime &) { seedLevelAchievements(db); }});
    catalogue.addProcedure(QStringLiteral("trigger_achievement_check"),
                           {{QStringLiteral("p_trigger_type")}, {QStringLiteral("p_value")}}, triggerAchievementCheck);
}

} // namespace kelvra::backend
