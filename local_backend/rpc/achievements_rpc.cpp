// Achievements: the catalogue and each student's progress, read as one list.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"

namespace kelvra::backend {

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
}

} // namespace kelvra::backend
