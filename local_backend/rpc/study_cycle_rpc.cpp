// Study cycle: the state the cycle engine sends. This form knows the student's reminder
// preferences and no groups yet (the engine's groups, rounds and blocks come with the
// cycle itself), so a new student's cycle is empty and asks for no reminders.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"

#include <QCryptographicHash>

namespace kelvra::backend {

void registerStudyCycleRpc(ApiCatalogue &catalogue)
{
    TableSpec prefs;
    prefs.name = QStringLiteral("study_cycle_preferences");
    prefs.columns = {col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
                     col::boolean(QStringLiteral("reminder_enabled")).notNull().byDefault(true),
                     col::integer(QStringLiteral("reminder_hour")).notNull().byDefault(19),
                     col::text(QStringLiteral("reminder_mode")).notNull().byDefault("before_window")};
    prefs.primaryKey = {QStringLiteral("user_id")};
    prefs.policy = TablePolicy::ownRows();
    catalogue.addTable(prefs);

    catalogue.addProcedure(QStringLiteral("get_study_cycle_state"), {{QStringLiteral("p_known_fp"), false}},
                           [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        const auto row = call.db.one(QStringLiteral("SELECT reminder_enabled, reminder_hour, reminder_mode "
                                                    "FROM study_cycle_preferences WHERE user_id = ?"),
                                     {uid});
        Json state = Json::object();
        state["reminder_enabled"] = row ? readInt(*row, "reminder_enabled", 1) != 0 : true;
        state["reminder_hour"] = row ? readInt(*row, "reminder_hour", 19) : 19;
        state["reminder_mode"] = row ? readString(*row, "reminder_mode", QStringLiteral("before_window"))
                                     : QStringLiteral("before_window");
        state["active_groups"] = 0;
        state["pool_minutes_week"] = 0;
        state["availability"] = Json::array();
        state["groups"] = Json::array();
        state["top_priority"] = nullptr;
        state["last_activity_at"] = nullptr;
        const QString fp = QString::fromLatin1(
            QCryptographicHash::hash(toJsonBytes(state), QCryptographicHash::Sha1).toHex().left(16));
        if (readString(call.params, "p_known_fp") == fp)
            return Json{{"unchanged", true}, {"fp", fp}};
        state["fp"] = fp;
        return state;
    });
}

} // namespace kelvra::backend
