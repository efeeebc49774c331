// The AI host's own table: one settings row per student, reached only through the host's
// "/ai/settings" with that student's bearer (no REST access).

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"

namespace kelvra::backend {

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
}

} // namespace kelvra::backend
