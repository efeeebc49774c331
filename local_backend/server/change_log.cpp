/*
 * Records row changes through SQLite temp triggers and hands them over in order. install makes the
 * log table, capture adds three triggers that write to it, and drain reads and empties it. install
 * has to come first, because a trigger that fires without the log table makes the write itself
 * fail. All three need the same connection, since temp tables and triggers belong to one
 * connection.
 */
#include "local_backend/server/change_log.h"

namespace kelvra::backend {

namespace {

// SQLite's functions take at most 127 arguments: a row of up to 63 columns fits one
// json_object call.
constexpr qsizetype kMaxCapturedColumns = 63;

// Trigger bodies cannot take bound parameters, so names go in as SQL literals: it's becomes
// 'it''s'.
QString quoteText(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// For alias NEW and columns id and title this gives json_object('id', NEW.id, 'title', NEW.title),
// with the column names quoted. Each column costs two arguments, so 63 columns use 126.
QString rowObject(const TableSpec &table, const QString &alias)
{
    QStringList pairs;
    for (const ColumnSpec &c : table.columns)
        pairs << quoteText(c.name) + QStringLiteral(", ") + alias + QLatin1Char('.') + quoteIdent(c.name);
    return QStringLiteral("json_object(%1)").arg(pairs.join(QStringLiteral(", ")));
}

} // namespace

void ChangeLog::install(Database &db, const ApiCatalogue &catalogue)
{
    for (const TableSpec &t : catalogue.tables()) {
        if (qsizetype(t.columns.size()) > kMaxCapturedColumns)
            throw DatabaseError(QStringLiteral("table %1 has more columns than changes can carry").arg(t.name), 0);
    }
    // temp_store is set first because changing it drops the connection's existing temp tables.
    // AUTOINCREMENT keeps seq rising after rows are deleted.
    db.execScript(QStringLiteral("PRAGMA temp_store = MEMORY;"
                                 "CREATE TEMP TABLE IF NOT EXISTS kelvra_realtime_changes ("
                                 " seq INTEGER PRIMARY KEY AUTOINCREMENT, tbl TEXT NOT NULL, kind TEXT NOT NULL,"
                                 " new_row TEXT, old_row TEXT);"
                                 "DELETE FROM temp.kelvra_realtime_changes;"));
}

void ChangeLog::capture(Database &db, const TableSpec &t)
{
    const QString name = quoteText(t.name);
    const QString newRow = rowObject(t, QStringLiteral("NEW"));
    const QString oldRow = rowObject(t, QStringLiteral("OLD"));
    const struct {
        const char *kind;
        QString newValue;
        QString oldValue;
    } triggers[] = {{"INSERT", newRow, QStringLiteral("NULL")},
                    {"UPDATE", newRow, oldRow},
                    {"DELETE", QStringLiteral("NULL"), oldRow}};
    for (const auto &trigger : triggers) {
        const QString kind = QString::fromLatin1(trigger.kind);
        const QString triggerName = quoteIdent(QStringLiteral("realtime_%1_%2").arg(t.name, kind.toLower()));
        // The drop lets capture run again for the same table. The log is named without a schema
        // because SQLite forbids qualified table names in a trigger's INSERT.
        db.execScript(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1;"
                                     "CREATE TEMP TRIGGER %1 AFTER %2 ON main.%3 BEGIN"
                                     " INSERT INTO kelvra_realtime_changes(tbl, kind, new_row, old_row)"
                                     " VALUES (%4, '%2', %5, %6); END;")
                          .arg(triggerName, kind, quoteIdent(t.name), name, trigger.newValue, trigger.oldValue));
    }
}

std::vector<CapturedChange> ChangeLog::drain(Database &db)
{
    std::vector<CapturedChange> out;
    // Rows stay in the log here, so a later call still delivers them.
    if (!db.isOpen() || db.inTransaction())
        return out;
    const Json rows = db.rows(QStringLiteral("SELECT seq, tbl, kind, new_row, old_row FROM temp.kelvra_realtime_changes ORDER BY seq"));
    if (rows.empty())
        return out;
    out.reserve(rows.size());
    for (const Json &r : rows) {
        CapturedChange c;
        c.seq = r["seq"].get<qint64>();
        c.table = QString::fromStdString(r["tbl"].get<std::string>());
        c.kind = QString::fromStdString(r["kind"].get<std::string>());
        c.newRow = r["new_row"].is_string() ? parseJson(QByteArray::fromStdString(r["new_row"].get<std::string>())).value_or(Json()) : Json();
        c.oldRow = r["old_row"].is_string() ? parseJson(QByteArray::fromStdString(r["old_row"].get<std::string>())).value_or(Json()) : Json();
        out.push_back(std::move(c));
    }
    // Rows come sorted by seq, so the last one is the cutoff: after reading 4, 5 and 6, everything
    // up to 6 goes. Deleting after the parsing keeps the rows if a conversion throws.
    db.exec(QStringLiteral("DELETE FROM temp.kelvra_realtime_changes WHERE seq <= ?"), {QVariant(out.back().seq)});
    return out;
}

} // namespace kelvra::backend
