/*
 * Turns a table's select policy and a caller into a query condition or a yes/no answer.
 * readCondition builds the WHERE text with its bound values, while mayReadRow and readersOf put
 * the same policy to a row handed over as JSON, without looking it up in the table. For those two
 * only the Rule policy needs a statement; the others are settled from the caller and the row
 * alone. In each statement built here the arguments must follow the order in which their
 * placeholders stand in the text.
 */
#include "local_backend/server/read_rule.h"

namespace kelvra::backend {

namespace {

// Nobody is bound as an empty variant, so that a comparison with the caller's id matches no row.
QVariant callerValue(const Caller &caller)
{
    return caller.isSignedIn() ? QVariant(caller.userId) : QVariant();
}

// Integers are tested before numbers because is_number holds for both and would turn them into
// doubles. True becomes 1 and false 0; null, arrays and objects become an empty value.
SqlValue sqlValueOf(const Json &stored)
{
    if (stored.is_string())
        return QString::fromStdString(stored.get<std::string>());
    if (stored.is_number_integer())
        return QVariant(stored.get<qint64>());
    if (stored.is_number())
        return QVariant(stored.get<double>());
    if (stored.is_boolean())
        return QVariant(qint64(stored.get<bool>() ? 1 : 0));
    return {};
}

} // namespace

std::optional<RowCondition> readCondition(const TableSpec &table, const Caller &caller)
{
    switch (table.policy.select) {
    case Access::None:
        return std::nullopt;
    case Access::Public:
        return RowCondition{};
    case Access::Own:
        // As a row policy does: rows of others are simply not there.
        return RowCondition{quoteIdent(table.ownerColumn) + QStringLiteral(" = ?"), {callerValue(caller)}};
    case Access::Rule: {
        RowCondition c{QLatin1Char('(') + table.readRule + QLatin1Char(')'), {}};
        // Each placeholder takes the caller's id: a rule with two "?" yields two equal arguments.
        const auto placeholders = table.readRule.count(QLatin1Char('?'));
        for (qsizetype i = 0; i < placeholders; ++i)
            c.args.push_back(callerValue(caller));
        return c;
    }
    }
    return std::nullopt;
}

bool mayReadRow(Database &db, const TableSpec &table, const Caller &caller, const Json &storedRow)
{
    switch (table.policy.select) {
    case Access::None:
        return false;
    case Access::Public:
        return true;
    case Access::Own: {
        const Json owner = storedRow.value(table.ownerColumn.toStdString(), Json());
        return caller.isSignedIn() && owner.is_string() && QString::fromStdString(owner.get<std::string>()) == caller.userId;
    }
    case Access::Rule:
        break;
    }
    // The rule is asked of the row as a one-row table under the table's own name, so that
    // its references to <table>.<column> read the row's values.
    QStringList values;
    SqlArgs args;
    for (const ColumnSpec &c : table.columns) {
        values << QStringLiteral("? AS ") + quoteIdent(c.name);
        args.push_back(sqlValueOf(storedRow.value(c.name.toStdString(), Json())));
    }
    const auto condition = readCondition(table, caller);
    // The column values come first, as the inner SELECT precedes the WHERE: three columns and a
    // rule with one "?" give four arguments, the caller's id last.
    args.insert(args.end(), condition->args.begin(), condition->args.end());
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT %1) AS %2 WHERE %3")
                            .arg(values.join(QStringLiteral(", ")), quoteIdent(table.name), condition->sql);
    return db.scalar(sql, args).isValid();
}

QSet<QString> readersOf(Database &db, const TableSpec &table, const QList<Caller> &callers, const Json &storedRow)
{
    QSet<QString> out;
    // These policies run no statement, so asking caller by caller costs no query.
    if (table.policy.select != Access::Rule) {
        for (const Caller &c : callers) {
            if (mayReadRow(db, table, c, storedRow))
                out.insert(c.userId);
        }
        return out;
    }
    // Without candidates the UNION ALL below would be an empty subquery, which is not valid SQL.
    if (callers.isEmpty())
        return out;
    // The rule's "?" (each the caller's id) read the candidates' ids instead, so that all
    // of them are asked in one statement.
    QStringList candidates;
    SqlArgs args;
    for (const Caller &c : callers) {
        candidates << QStringLiteral("SELECT ? AS uid");
        args.push_back(callerValue(c));
    }
    QStringList values;
    for (const ColumnSpec &c : table.columns) {
        values << QStringLiteral("? AS ") + quoteIdent(c.name);
        args.push_back(sqlValueOf(storedRow.value(c.name.toStdString(), Json())));
    }
    QString rule = table.readRule;
    // The rule no longer holds placeholders after this, so the candidates' ids and then the column
    // values are all there is to bind.
    rule.replace(QLatin1Char('?'), QStringLiteral("kelvra_candidates.uid"));
    const QString sql = QStringLiteral("SELECT kelvra_candidates.uid AS uid FROM (%1) AS kelvra_candidates, (SELECT %2) AS %3 WHERE (%4)")
                            .arg(candidates.join(QStringLiteral(" UNION ALL ")), values.join(QStringLiteral(", ")),
                                 quoteIdent(table.name), rule);
    // A NULL uid is the candidate who is not signed in, returned as the empty id.
    for (const Json &r : db.rows(sql, args))
        out.insert(r["uid"].is_string() ? QString::fromStdString(r["uid"].get<std::string>()) : QString());
    return out;
}

} // namespace kelvra::backend
