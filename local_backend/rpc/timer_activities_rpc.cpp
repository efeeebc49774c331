// Focus timer: the student's timer activities. Each student reads, stores and deletes only
// their own rows, whatever filters a request carries. A built-in key may be stored to
// change its label, icon and colour in place; besides the four built-ins a student keeps
// at most two activities of their own, counted here, never left to the client.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"

#include <QRegularExpression>

namespace kelvra::backend {

namespace {

constexpr int kOwnActivitiesAllowed = 2; // six in all with the four built-ins
const QStringList kBuiltinActivityKeys{QStringLiteral("estudo"), QStringLiteral("treino"), QStringLiteral("descanso"),
                                       QStringLiteral("pausa")};

QString activityColourRefusal(const QString &column, const Json &value)
{
    if (column != QLatin1String("color_hex") || value.is_null())
        return {};
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!value.is_string() || !hex.match(QString::fromStdString(value.get<std::string>())).hasMatch())
        return QStringLiteral("color_hex deve ter a forma #RRGGBB");
    return {};
}

// A new own key beyond the allowance is refused; a key already stored (an edit) and a
// built-in override always pass.
void checkActivityAllowance(Database &db, const Caller &, const Json &row, const QDateTime &)
{
    const QString key = readString(row, "key");
    const QString uid = readString(row, "user_id");
    if (kBuiltinActivityKeys.contains(key))
        return;
    if (db.one(QStringLiteral("SELECT 1 FROM user_activities WHERE user_id = ? AND key = ?"), {uid, key}))
        return;
    const qint64 own = db.scalar(QStringLiteral("SELECT count(*) FROM user_activities WHERE user_id = ? "
                                                "AND key NOT IN ('estudo', 'treino', 'descanso', 'pausa')"),
                                 {uid})
                           .toLongLong();
    if (own >= kOwnActivitiesAllowed)
        throw RpcError(QStringLiteral("Você já tem 6 atividades, o máximo. Exclua uma para criar outra."));
}

TableSpec userActivitiesTable()
{
    TableSpec t;
    t.name = QStringLiteral("user_activities");
    t.columns = {
        col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
        col::text(QStringLiteral("key")).notNull(),
        col::text(QStringLiteral("label")).notNull(),
        col::text(QStringLiteral("icon_name")).notNull(),
        col::text(QStringLiteral("color_hex")).notNull().byDefault("#9D6EAD"),
        col::boolean(QStringLiteral("is_builtin")).notNull().byDefault(false),
        col::integer(QStringLiteral("display_order")).notNull().byDefault(0),
        col::timestamp(QStringLiteral("created_at")).autoFill(AutoValue::Now),
    };
    t.primaryKey = {QStringLiteral("user_id"), QStringLiteral("key")};
    t.policy = TablePolicy::ownRows();
    // The key names the row: changing it in place would dodge the allowance.
    t.updatableColumns = {QStringLiteral("label"), QStringLiteral("icon_name"), QStringLiteral("color_hex"),
                          QStringLiteral("is_builtin"), QStringLiteral("display_order")};
    t.checkValue = activityColourRefusal;
    t.beforeInsert = checkActivityAllowance;
    return t;
}

} // namespace

void registerTimerActivitiesRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(userActivitiesTable());
}

} // namespace kelvra::backend
