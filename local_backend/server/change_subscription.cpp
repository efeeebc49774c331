/*
 * Turns one entry sent by a client into a checked subscription, then tests stored rows against it.
 * parseChangeSubscription checks event, schema, table, read policy and filter in that order and
 * returns the first refusal as text. matches and toJson rely on the table pointer it fills in,
 * which comes from the catalogue and must stay valid while the subscription is used. The id is
 * left at 0 for the caller to set.
 */
#include "local_backend/server/change_subscription.h"


namespace kelvra::backend {

namespace {

// The text a filter value is compared with: the stored value as its column types it.
std::optional<QString> comparable(const ColumnSpec &column, const Json &stored)
{
    // A stored null equals no filter value, so "eq.null" matches only the text "null".
    if (stored.is_null())
        return std::nullopt;
    // This must come before the integer case: a stored 1 would otherwise read "1" and miss the
    // filter "eq.true".
    if (column.type == ColumnType::Boolean && stored.is_number())
        return stored.get<qint64>() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    if (stored.is_string())
        return QString::fromStdString(stored.get<std::string>());
    if (stored.is_number_integer())
        return QString::number(stored.get<qint64>());
    // 17 significant digits let a double survive the trip through text: 0.1 is written
    // 0.10000000000000001 and reads back as the same number.
    if (stored.is_number())
        return QString::number(stored.get<double>(), 'g', 17);
    return std::nullopt;
}

} // namespace

bool ChangeSubscription::matches(const Json &storedRow) const
{
    if (filterColumn.isEmpty())
        return true;
    const ColumnSpec *column = table->column(filterColumn);
    // The null row of a change, such as the new row of a deletion, never passes a filter.
    if (!column || !storedRow.is_object())
        return false;
    const auto value = comparable(*column, storedRow.value(filterColumn.toStdString(), Json()));
    if (!value)
        return false;
    // Real columns compare as numbers, so "eq.1.50" matches a stored 1.5, and a value that is no
    // number matches nothing. Other types compare as exact text: "eq.07" does not match the
    // integer 7.
    if (column->type == ColumnType::Real) {
        bool ok = false;
        const double wanted = filterValue.toDouble(&ok);
        return ok && wanted == value->toDouble();
    }
    return *value == filterValue;
}

Json ChangeSubscription::toJson() const
{
    Json out{{"id", id}, {"event", event.toStdString()}, {"schema", schema.toStdString()}, {"table", table->name.toStdString()}};
    if (!filter.isEmpty())
        out["filter"] = filter.toStdString();
    return out;
}

std::variant<ChangeSubscription, QString> parseChangeSubscription(const Json &entry, const ApiCatalogue &catalogue)
{
    if (!entry.is_object())
        return QStringLiteral("each postgres_changes entry must be an object");
    ChangeSubscription s;
    s.event = readString(entry, "event").toUpper();
    if (s.event != QLatin1String("*") && s.event != QLatin1String("INSERT") && s.event != QLatin1String("UPDATE")
        && s.event != QLatin1String("DELETE"))
        return QStringLiteral("invalid event: %1").arg(readString(entry, "event"));
    s.schema = readString(entry, "schema", QStringLiteral("public"));
    if (s.schema != QLatin1String("public"))
        return QStringLiteral("unknown schema: %1").arg(s.schema);
    const QString tableName = readString(entry, "table");
    s.table = catalogue.table(tableName);
    if (!s.table)
        return QStringLiteral("unknown table: public.%1").arg(tableName);
    // A change carries whole rows, so a table that nobody may select from cannot be followed
    // either.
    if (s.table->policy.select == Access::None)
        return QStringLiteral("permission denied for table %1").arg(tableName);
    // A null filter counts as none, but an empty string is refused below because it has no column.
    if (entry.contains("filter") && !entry["filter"].is_null()) {
        if (!entry["filter"].is_string())
            return QStringLiteral("invalid filter");
        s.filter = readString(entry, "filter");
        // Only the first "=" splits, so "title=eq.a=b" gives column title and, once "eq." is cut
        // off, the value "a=b".
        const qsizetype eq = s.filter.indexOf(QLatin1Char('='));
        const QString column = eq < 0 ? QString() : s.filter.left(eq);
        const QString condition = eq < 0 ? QString() : s.filter.mid(eq + 1);
        if (column.isEmpty() || !condition.startsWith(QLatin1String("eq.")))
            return QStringLiteral("invalid filter: %1 (only column=eq.value is supported)").arg(s.filter);
        const ColumnSpec *c = s.table->column(column);
        if (!c)
            return QStringLiteral("invalid filter: unknown column %1 of %2").arg(column, tableName);
        if (c->type == ColumnType::Json)
            return QStringLiteral("invalid filter: column %1 cannot be filtered").arg(column);
        s.filterColumn = column;
        s.filterValue = condition.mid(3);
    }
    return s;
}

} // namespace kelvra::backend
