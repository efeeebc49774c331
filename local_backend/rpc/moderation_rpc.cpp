// Service notices and moderation: the account's suspension cases and the status the
// app reads at sign-in and whenever it checks.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

void registerModerationRpc(ApiCatalogue &catalogue)
{
    TableSpec cases;
    cases.name = QStringLiteral("account_suspensions");
    cases.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("code")).notNull().byDefault(""),
        col::timestamp(QStringLiteral("starts_at")).notNull().autoFill(AutoValue::Now),
        col::timestamp(QStringLiteral("ends_at")), // null: permanent
        col::text(QStringLiteral("public_message")).notNull().byDefault(""),
        col::json(QStringLiteral("reasons")).notNull().byDefault(Json::array()),
        col::boolean(QStringLiteral("username_reset")).notNull().byDefault(false),
        col::timestamp(QStringLiteral("lifted_at")),
    };
    cases.primaryKey = {QStringLiteral("id")};
    cases.policy = TablePolicy::closed(); // written by moderators, read through the procedure
    catalogue.addTable(cases);

    catalogue.addProcedure(QStringLiteral("me_account_status"), {}, [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        const QString now = timestampText(call.now);
        const auto active = call.db.one(
            QStringLiteral("SELECT code, starts_at, ends_at, public_message, reasons, username_reset FROM account_suspensions "
                           "WHERE user_id = ? AND lifted_at IS NULL AND starts_at <= ? AND (ends_at IS NULL OR ends_at > ?) "
                           "ORDER BY starts_at DESC LIMIT 1"),
            {uid, now, now});
        Json reply{{"now", isoUtc(call.now)}, {"suspended", active.has_value()}, {"case", nullptr},
                   {"appeal", nullptr}, {"returned", nullptr}, {"warning", nullptr}};
        if (active) {
            Json c = *active;
            c["reasons"] = parseJson(readString(*active, "reasons")).value_or(Json::array());
            c["username_reset"] = readInt(*active, "username_reset") != 0;
            reply["case"] = c;
        }
        return reply;
    });
}

} // namespace kelvra::backend
