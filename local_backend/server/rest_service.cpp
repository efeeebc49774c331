/*
 * Answers REST requests on the declared tables and calls of declared procedures.
 * RestService::handle sends "rpc/" paths to handleProcedure and others to handleTable, which
 * chooses by HTTP method. A table operation parses its query, checks the table's policy against
 * the caller, builds a statement with bound values, runs it and shapes the rows for the reply.
 * Refusals are thrown from wherever they are found and become replies in handle, so the operations
 * need no error returns. The order in which values are appended must follow the order of the "?"
 * marks in the statement.
 */
#include "local_backend/server/rest_service.h"

#include "local_backend/server/server_clock.h"
#include "local_backend/server/log_categories.h"
#include "local_backend/server/read_rule.h"
#include "local_backend/server/rest_query.h"

#include <QDebug>
#include <QUuid>
#include <limits>

namespace kelvra::backend {

namespace {

// With this type in its Accept header a client asks for one bare object in place of an array; the
// reply then names the same type.
constexpr char kObjectType[] = "application/vnd.pgrst.object+json";

// What the Prefer header asks for. The initial values hold when it is absent: a write then answers
// without a body and nothing is counted.
struct Preferences {
    QString returnMode = QStringLiteral("minimal");
    // Set by any non-empty value of "count", so "planned" and "estimated" are counted exactly too.
    bool countExact = false;
    QString resolution;   // "merge-duplicates", "ignore-duplicates" or empty
    // From "missing=default": a column listed in "columns" but absent from a row takes its default
    // instead of null.
    bool missingDefault = false;
};

Preferences preferencesOf(const HttpRequest &request)
{
    Preferences p;
    // Several Prefer headers and several tokens in one header are read as a single list, in which
    // a later token overrides an earlier one with the same key. Unknown keys are ignored.
    for (const QByteArray &header : request.headerValues("prefer")) {
        for (const QByteArray &raw : header.split(',')) {
            const QString token = QString::fromUtf8(raw.trimmed());
            const qsizetype eq = token.indexOf(QLatin1Char('='));
            const QString key = eq < 0 ? token : token.left(eq).trimmed();
            const QString value = eq < 0 ? QString() : token.mid(eq + 1).trimmed();
            if (key == QLatin1String("return"))
                p.returnMode = value;
            else if (key == QLatin1String("count"))
                p.countExact = !value.isEmpty();
            else if (key == QLatin1String("resolution"))
                p.resolution = value;
            else if (key == QLatin1String("missing"))
                p.missingDefault = value == QLatin1String("default");
        }
    }
    return p;
}

// A search within the header, so the type is found among others and with parameters after it.
bool wantsObject(const HttpRequest &request)
{
    return request.header("accept").contains(kObjectType);
}

// The code is the same for everyone, but the status tells an anonymous caller that signing in may
// help (401) and a signed-in one that the right is missing (403).
[[noreturn]] void denied(const Caller &caller, const TableSpec &table)
{
    throw RestError(caller.isSignedIn() ? 403 : 401, QStringLiteral("42501"),
                    QStringLiteral("permission denied for table %1").arg(table.name));
}

// For tables that do accept such writes, but not from this caller or not with this owner; denied
// is for an operation that is closed altogether.
[[noreturn]] void policyViolation(const Caller &caller, const TableSpec &table)
{
    throw RestError(caller.isSignedIn() ? 403 : 401, QStringLiteral("42501"),
                    QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table.name));
}

QString selectList(const QStringList &cols)
{
    QStringList q;
    for (const QString &c : cols)
        q << quoteIdent(c);
    return q.join(QStringLiteral(", "));
}

// The names in cols must be declared, since the column lookup is used without a test;
// RestQuery::select meets this. A column missing from the stored row is shown as null.
Json shapeRow(const TableSpec &table, const QStringList &cols, const Json &stored)
{
    Json out = Json::object();
    for (const QString &c : cols) {
        const std::string key = c.toStdString();
        out[key] = outputValue(*table.column(c), stored.contains(key) ? stored[key] : Json(nullptr));
    }
    return out;
}

Json shapeRows(const TableSpec &table, const QStringList &cols, const Json &stored)
{
    Json out = Json::array();
    for (const Json &r : stored)
        out.push_back(shapeRow(table, cols, r));
    return out;
}

Json parseBody(const HttpRequest &request)
{
    auto body = parseJson(request.body);
    if (!body)
        throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    return *body;
}

// A write's reply: nothing, the rows, or one object when the client asked for one.
HttpResponse writeReply(const HttpRequest &request, const Preferences &prefs, int quietStatus, int fullStatus, const Json &rows)
{
    // Any mode but "representation" gets the quiet status and no body, even if the client asked
    // for an object.
    if (prefs.returnMode != QLatin1String("representation"))
        return HttpResponse::empty(quietStatus);
    if (wantsObject(request))
        return HttpResponse::json(fullStatus, rows.front(), QByteArray(kObjectType) + "; charset=utf-8");
    return HttpResponse::json(fullStatus, rows);
}

// Does nothing unless the client asked for a single object. Writes call it inside their
// transaction, so the refusal is thrown before the commit.
void requireOneRow(const HttpRequest &request, const Json &rows)
{
    if (wantsObject(request) && rows.size() != 1)
        throw RestError(406, QStringLiteral("PGRST116"), QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                        QStringLiteral("The result contains %1 rows").arg(rows.size()).toStdString());
}

// A CHECK constraint of the hosted table, as TableSpec::checkValue states it.
void checkColumnValue(const TableSpec &table, const QString &name, const Json &value)
{
    // A table without the check accepts every value. The check answers with an empty text for a
    // good value, otherwise with the reason, which goes into the error's details.
    if (!table.checkValue)
        return;
    if (const QString refusal = table.checkValue(name, value); !refusal.isEmpty())
        throw RestError(400, QStringLiteral("23514"),
                        QStringLiteral("new row for relation \"%1\" violates check constraint \"%2_check\"").arg(table.name, name),
                        refusal.toStdString());
}

// Turns the constraint failures a client can cause into Postgres's codes: a duplicate key gives
// 409, a missing value 400. The constraint name in the message is made from the table's name, not
// read from the database.
HttpResponse databaseFailure(const DatabaseError &e, const TableSpec *table)
{
    const QString name = table ? table->name : QStringLiteral("?");
    if (e.constraint() == QLatin1String("unique") || e.constraint() == QLatin1String("primarykey"))
        return HttpResponse::json(409, restErrorBody(QStringLiteral("23505"),
                                                     QStringLiteral("duplicate key value violates unique constraint \"%1_key\"").arg(name)));
    if (e.constraint() == QLatin1String("notnull"))
        return HttpResponse::json(400, restErrorBody(QStringLiteral("23502"),
                                                     QStringLiteral("null value violates not-null constraint of relation \"%1\"").arg(name)));
    // The engine's own message goes only to the log; the client gets a general text.
    qCWarning(lcBackend) << "❌ backend: database error:" << e.message();
    return HttpResponse::json(500, restErrorBody(QStringLiteral("XX000"), QStringLiteral("internal database error")));
}

} // namespace

HttpResponse RestService::handle(const HttpRequest &request, const Caller &caller, const QString &subPath)
{
    // Declared outside the try so that the handler for database errors can still name the table;
    // it is null if the failure came before the lookup.
    const TableSpec *table = nullptr;
    try {
        if (subPath.startsWith(QLatin1String("rpc/")))
            return handleProcedure(request, caller, subPath.mid(4));
        table = m_catalogue.table(subPath);
        if (!table || subPath.isEmpty())
            throw RestError(404, QStringLiteral("PGRST205"),
                            QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(subPath));
        return handleTable(request, caller, *table);
    } catch (const RestError &e) {
        return HttpResponse::json(e.status(), e.body());
    } catch (const RpcError &e) {
        // A table's own refusal (TableSpec::beforeInsert).
        return HttpResponse::json(e.status(), restErrorBody(e.code(), e.message(), e.details(), e.hint()));
    } catch (const DatabaseError &e) {
        return databaseFailure(e, table);
    }
}

HttpResponse RestService::handleTable(const HttpRequest &request, const Caller &caller, const TableSpec &table)
{
    const QByteArray &m = request.method;
    // HEAD runs the full select, so its status and Content-Range match those of a GET.
    if (m == "GET" || m == "HEAD")
        return select(request, caller, table);
    if (m == "POST")
        return insert(request, caller, table);
    if (m == "PATCH")
        return update(request, caller, table);
    if (m == "DELETE")
        return remove(request, caller, table);
    throw RestError(405, QStringLiteral("PGRST117"), QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(m)));
}

HttpResponse RestService::select(const HttpRequest &request, const Caller &caller, const TableSpec &table)
{
    const RestQuery q = RestQuery::parse(table, request.query.queryItems(QUrl::FullyDecoded));
    const Preferences prefs = preferencesOf(request);
    QStringList where;
    // A copy that grows along with the list of conditions: the client's filter first, then the
    // read rule, matching the order of their marks.
    SqlArgs args = q.where.args;
    if (!q.where.isEmpty())
        where << q.where.sql;
    const auto readable = readCondition(table, caller);
    // No value at all means that the caller may not read the table. An empty condition means the
    // opposite: every row is open to them.
    if (!readable)
        denied(caller, table);
    if (!readable->sql.isEmpty()) {
        where << readable->sql;
        args.insert(args.end(), readable->args.begin(), readable->args.end());
    }
    // The page and the count share this text, so the total covers the same rows the caller may
    // page through.
    const QString whereSql = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));

    std::optional<qint64> limit = q.limit;
    std::optional<qint64> offset = q.offset;
    const QByteArray range = request.header("range").trimmed();
    // The Range header is read only when the query has neither limit nor offset. "10-19" gives
    // offset 10 and limit 19 - 10 + 1 = 10; "10-" gives the offset alone; an "items=" in front is
    // allowed.
    if (!range.isEmpty() && !limit && !offset) {
        const QByteArray spec = range.startsWith("items=") ? range.mid(6) : range;
        const qsizetype dash = spec.indexOf('-');
        bool okFirst = false;
        bool okLast = true;
        const qint64 first = spec.left(dash).toLongLong(&okFirst);
        const QByteArray lastText = spec.mid(dash + 1);
        const qint64 last = lastText.isEmpty() ? -1 : lastText.toLongLong(&okLast);
        // Refuses a text without a dash, bounds that are not numbers, and a range that runs
        // backwards such as "9-5". "5-5" is valid and asks for one row.
        if (dash < 0 || !okFirst || !okLast || first < 0 || (!lastText.isEmpty() && last < first))
            throw RestError(416, QStringLiteral("PGRST103"), QStringLiteral("Requested range not satisfiable"));
        offset = first;
        if (last >= 0)
            limit = last - first + 1;
    }

    QString sql = QStringLiteral("SELECT %1 FROM %2%3").arg(selectList(q.select), quoteIdent(table.name), whereSql);
    // The client's order replaces the table's own, which applies only when none was asked for.
    if (!q.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + q.orderBy;
    else if (!table.storedOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + table.storedOrder;
    // Kept apart from args because the count below has no marks for limit and offset.
    SqlArgs pageArgs = args;
    if (limit || offset) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        // An offset alone takes every row after it: the largest count, read alike by both
        // engines (SQLite's -1 for no limit is not PostgreSQL's).
        pageArgs.push_back(QVariant(limit.value_or(std::numeric_limits<qint64>::max())));
        pageArgs.push_back(QVariant(offset.value_or(0)));
    }
    const Json rows = shapeRows(table, q.select, m_db.rows(sql, pageArgs));

    // Counting takes a second statement over all matching rows, so it runs only on request.
    std::optional<qint64> total;
    if (prefs.countExact)
        total = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1%2").arg(quoteIdent(table.name), whereSql), args).toLongLong();
    const qint64 first = offset.value_or(0);
    const QString totalText = total ? QString::number(*total) : QStringLiteral("*");
    const QString contentRange = rows.empty() ? QStringLiteral("*/") + totalText
                                              : QStringLiteral("%1-%2/%3").arg(first).arg(first + qint64(rows.size()) - 1).arg(totalText);
    // A page past the end is an error only when the total is known: offset 50 of 42 rows is
    // refused. Offset 0 and a result with no rows at all simply give an empty page.
    if (total && rows.empty() && first > 0 && first >= *total && *total > 0)
        throw RestError(416, QStringLiteral("PGRST103"), QStringLiteral("Requested range not satisfiable"),
                        QStringLiteral("An offset of %1 was requested, but there are only %2 rows.").arg(first).arg(*total).toStdString());

    HttpResponse response;
    if (wantsObject(request)) {
        // Must come before front(), which needs at least one row.
        requireOneRow(request, rows);
        response = HttpResponse::json(200, rows.front(), QByteArray(kObjectType) + "; charset=utf-8");
    } else {
        // 206 says that more rows match than were sent, as with 10 of 42. Without a count this
        // can't be known and the status is 200.
        const bool partial = total && qint64(rows.size()) < *total;
        response = HttpResponse::json(partial ? 206 : 200, rows);
    }
    response.setHeader("Content-Range", contentRange.toUtf8());
    return response;
}

HttpResponse RestService::insert(const HttpRequest &request, const Caller &caller, const TableSpec &table)
{
    const RestQuery q = RestQuery::parse(table, request.query.queryItems(QUrl::FullyDecoded));
    const Preferences prefs = preferencesOf(request);
    if (q.limit || q.offset)
        throw RestError(400, QStringLiteral("PGRST100"), QStringLiteral("limit and offset are not accepted on inserts"));
    if (table.policy.insert == Access::None)
        denied(caller, table);
    // A row in such a table must belong to its writer, so an anonymous caller is refused before
    // the body is even parsed.
    if (table.policy.insert == Access::Own && !caller.isSignedIn())
        policyViolation(caller, table);

    Json body = parseBody(request);
    // A single object is treated as a list of one, so the code below deals with one shape.
    if (body.is_object())
        body = Json::array({body});
    if (!body.is_array())
        throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    // All rows are looked at before anything is written. An undeclared key is refused even if the
    // "columns" parameter would leave it out. Only values the client sent are checked here, not
    // the defaults filled in later.
    for (const Json &row : body) {
        if (!row.is_object())
            throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
        for (auto it = row.begin(); it != row.end(); ++it) {
            const QString name = QString::fromStdString(it.key());
            if (!table.column(name))
                throw RestError(400, QStringLiteral("PGRST204"),
                                QStringLiteral("Could not find the '%1' column of '%2' in the schema cache")
                                    .arg(name, table.name));
            checkColumnValue(table, name, it.value());
        }
    }

    // The written columns: the "columns" parameter, else the keys of the first object
    // (every other object must have the same keys).
    QStringList given;
    if (q.columns) {
        given = *q.columns;
    } else if (!body.empty()) {
        for (auto it = body.front().begin(); it != body.front().end(); ++it)
            given << QString::fromStdString(it.key());
        for (const Json &row : body) {
            // The same number of keys, with each key of the first object present, means the same
            // set of keys in any order.
            if (row.size() != size_t(given.size()))
                throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
            for (const QString &k : given) {
                if (!row.contains(k.toStdString()))
                    throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
            }
        }
    }

    // Any resolution makes this an upsert, but only "merge-duplicates" changes an existing row;
    // otherwise that row is left as it is.
    const bool upsert = !prefs.resolution.isEmpty();
    const bool merge = prefs.resolution == QLatin1String("merge-duplicates");
    // The columns that decide whether two rows collide: those of on_conflict, else the primary
    // key. ON CONFLICT works only on a unique key, so others are refused here before the database
    // has to.
    QStringList conflict = q.onConflict.isEmpty() ? table.primaryKey : q.onConflict;
    if (upsert && (conflict.isEmpty() || !table.isUniqueKey(conflict)))
        throw RestError(400, QStringLiteral("42P10"),
                        QStringLiteral("there is no unique or exclusion constraint matching the ON CONFLICT specification"));

    // Read once, so all rows of one request carry the same time, and beforeInsert is given it too.
    const QDateTime now = m_clock.now();
    QStringList allColumns;
    for (const ColumnSpec &c : table.columns)
        allColumns << c.name;

    // One statement serves every row: it names all declared columns in their declared order, and
    // the loop below must bind exactly one value for each. A table of three columns gives VALUES
    // (?,?,?).
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdent(table.name), selectList(allColumns), QStringList(allColumns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    bool guardOwner = false;
    if (upsert) {
        QStringList sets;
        // Only columns the client gave are overwritten, and not the key itself, so a default
        // filled in for an omitted column doesn't wipe the stored value. With id and name given
        // and id as the key, this yields "name" = excluded."name", excluded being the row that
        // could not be inserted.
        if (merge) {
            for (const QString &c : given) {
                if (!conflict.contains(c))
                    sets << QStringLiteral("%1 = excluded.%1").arg(quoteIdent(c));
            }
        }
        sql += QStringLiteral(" ON CONFLICT (%1) ").arg(selectList(conflict));
        // Nothing to overwrite: duplicates are to be ignored, or the client gave only key columns.
        // The existing row stays and RETURNING leaves it out of the reply.
        if (sets.isEmpty()) {
            sql += QStringLiteral("DO NOTHING");
        } else {
            sql += QStringLiteral("DO UPDATE SET ") + sets.join(QStringLiteral(", "));
            if (table.policy.insert == Access::Own || table.policy.update == Access::Own) {
                // The existing row is updated only when it is the caller's own.
                sql += QStringLiteral(" WHERE %1.%2 = ?").arg(quoteIdent(table.name), quoteIdent(table.ownerColumn));
                // The condition adds one mark after those of VALUES; the loop below binds the
                // caller's id to it.
                guardOwner = true;
            } else if (table.policy.update == Access::None) {
                // Refused before anything is written, whether or not a row would really collide.
                denied(caller, table);
            }
        }
    }
    sql += QStringLiteral(" RETURNING ") + selectList(q.select);

    Json written = Json::array();
    // The whole body goes through one transaction, so a refusal at a later row is thrown while the
    // earlier ones are still uncommitted.
    m_db.transaction([&] {
        for (const Json &row : body) {
            SqlArgs args;
            for (const ColumnSpec &c : table.columns) {
                const std::string key = c.name.toStdString();
                Json value = nullptr;
                // With columns=a,b and the row {"a":1,"c":2}, a is bound to 1, b to null (or to
                // its default under "missing=default"), and c, which is not listed, to its
                // default; the 2 is not used.
                bool fromDefault = true;
                if (given.contains(c.name) && row.contains(key)) {
                    value = row[key];
                    fromDefault = false;
                } else if (given.contains(c.name) && !prefs.missingDefault) {
                    fromDefault = false; // listed but absent: null, as PostgREST does
                }
                SqlValue bound;
                if (fromDefault) {
                    switch (c.autoValue) {
                    case AutoValue::Uuid:
                        // Made anew for each row, unlike the time.
                        bound = QUuid::createUuid().toString(QUuid::WithoutBraces);
                        break;
                    case AutoValue::Now:
                        bound = timestampText(now);
                        break;
                    case AutoValue::CallerId:
                        // An anonymous caller gives null, which the test below refuses if the
                        // column may not be null.
                        bound = caller.isSignedIn() ? QVariant(caller.userId) : QVariant();
                        break;
                    case AutoValue::None:
                        // The declared default takes the same conversion as a client's value and
                        // so is stored in the same form.
                        bound = bodyValue(table, c, c.defaultValue);
                        break;
                    }
                } else {
                    bound = bodyValue(table, c, value);
                }
                // Tested here so that the error can name the column; databaseFailure names only
                // the table.
                if (!c.nullable && bound.isNull())
                    throw RestError(400, QStringLiteral("23502"),
                                    QStringLiteral("null value in column \"%1\" of relation \"%2\" violates not-null constraint").arg(c.name, table.name));
                // Looks at the final value, sent or filled in. A row that leaves out its owner
                // column passes only if the default yields the caller's id.
                if (table.policy.insert == Access::Own && c.name == table.ownerColumn && bound.toString() != caller.userId)
                    policyViolation(caller, table);
                args.push_back(bound);
            }
            // Comes after all column values, because its mark stands last in the statement.
            if (guardOwner)
                args.push_back(caller.userId);
            // The table's own check runs inside the transaction, just before its row is written.
            // It sees the object as sent, without defaults, but with the owner set to the caller
            // whatever the client wrote there.
            if (table.beforeInsert) {
                Json sent = row;
                sent[table.ownerColumn.toStdString()] = caller.userId;
                table.beforeInsert(m_db, caller, sent, now);
            }
            const Json returned = m_db.rows(sql, args);
            // In a guarded merge, no returned row means that the new row met an existing one of
            // another owner, which the WHERE kept from being updated. Without this test the reply
            // would look like a success.
            if (returned.empty() && merge && guardOwner)
                policyViolation(caller, table);
            for (const Json &r : returned)
                written.push_back(shapeRow(table, q.select, r));
        }
        // The number of rows matters only when they are sent back; a quiet reply holds no object.
        if (prefs.returnMode == QLatin1String("representation"))
            requireOneRow(request, written);
    });
    return writeReply(request, prefs, 201, 201, written);
}

HttpResponse RestService::update(const HttpRequest &request, const Caller &caller, const TableSpec &table)
{
    const RestQuery q = RestQuery::parse(table, request.query.queryItems(QUrl::FullyDecoded));
    const Preferences prefs = preferencesOf(request);
    if (q.limit || q.offset)
        throw RestError(400, QStringLiteral("PGRST100"), QStringLiteral("limit and offset are not accepted on updates"));
    if (table.policy.update == Access::None)
        denied(caller, table);
    const Json body = parseBody(request);
    if (!body.is_object())
        throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));

    // sets and args grow together, and the values of the WHERE part are appended afterwards, as
    // their marks come later in the statement.
    QStringList sets;
    SqlArgs args;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QString name = QString::fromStdString(it.key());
        const ColumnSpec *c = table.column(name);
        if (!c)
            throw RestError(400, QStringLiteral("PGRST204"),
                            QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(name, table.name));
        const SqlValue v = bodyValue(table, *c, it.value());
        if (!c->nullable && v.isNull())
            throw RestError(400, QStringLiteral("23502"),
                            QStringLiteral("null value in column \"%1\" of relation \"%2\" violates not-null constraint").arg(name, table.name));
        // Keeps a row from being handed to another user; writing the caller's own id is allowed.
        if (table.policy.update == Access::Own && name == table.ownerColumn && v.toString() != caller.userId)
            policyViolation(caller, table);
        // An empty list of updatable columns means there is no limit by column. Otherwise a single
        // column outside it refuses the whole request.
        if (!table.updatableColumns.isEmpty() && !table.updatableColumns.contains(name))
            throw RestError(caller.isSignedIn() ? 403 : 401, QStringLiteral("42501"),
                            QStringLiteral("permission denied for column %1 of table %2").arg(name, table.name));
        checkColumnValue(table, name, it.value());
        sets << quoteIdent(name) + QStringLiteral(" = ?");
        args.push_back(v);
    }
    if (sets.isEmpty())
        return writeReply(request, prefs, 204, 200, Json::array());

    QStringList where;
    if (!q.where.isEmpty()) {
        where << q.where.sql;
        args.insert(args.end(), q.where.args.begin(), q.where.args.end());
    }
    // The owner condition narrows the client's filter instead of raising an error: rows of others
    // are passed over, and the reply just doesn't contain them. Without a filter the update
    // reaches all rows the policy leaves.
    if (table.policy.update == Access::Own) {
        where << quoteIdent(table.ownerColumn) + QStringLiteral(" = ?");
        // For an anonymous caller null is bound; "=" with null is never true, so no row matches.
        args.push_back(caller.isSignedIn() ? QVariant(caller.userId) : QVariant());
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoteIdent(table.name), sets.join(QStringLiteral(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" RETURNING ") + selectList(q.select);
    Json written;
    // If the client wants one object and the filter hit two rows, the refusal is thrown in here,
    // before the change is committed.
    m_db.transaction([&] {
        written = shapeRows(table, q.select, m_db.rows(sql, args));
        if (prefs.returnMode == QLatin1String("representation"))
            requireOneRow(request, written);
    });
    return writeReply(request, prefs, 204, 200, written);
}

HttpResponse RestService::remove(const HttpRequest &request, const Caller &caller, const TableSpec &table)
{
    const RestQuery q = RestQuery::parse(table, request.query.queryItems(QUrl::FullyDecoded));
    const Preferences prefs = preferencesOf(request);
    // Refused rather than ignored: a client that sent limit=1 would otherwise lose every matching
    // row.
    if (q.limit || q.offset)
        throw RestError(400, QStringLiteral("PGRST100"), QStringLiteral("limit and offset are not accepted on deletes"));
    if (table.policy.remove == Access::None)
        denied(caller, table);
    QStringList where;
    SqlArgs args;
    // The filter's values come first and the owner's id last, in the order of their marks. With no
    // filter, every row the policy leaves is deleted.
    if (!q.where.isEmpty()) {
        where << q.where.sql;
        args = q.where.args;
    }
    // As with updates, rows of other owners are passed over silently, and an anonymous caller
    // matches none.
    if (table.policy.remove == Access::Own) {
        where << quoteIdent(table.ownerColumn) + QStringLiteral(" = ?");
        args.push_back(caller.isSignedIn() ? QVariant(caller.userId) : QVariant());
    }
    QString sql = QStringLiteral("DELETE FROM %1").arg(quoteIdent(table.name));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Returns the rows as they were when deleted, which is the last chance to show them to the
    // client.
    sql += QStringLiteral(" RETURNING ") + selectList(q.select);
    Json written;
    m_db.transaction([&] {
        written = shapeRows(table, q.select, m_db.rows(sql, args));
        if (prefs.returnMode == QLatin1String("representation"))
            requireOneRow(request, written);
    });
    return writeReply(request, prefs, 204, 200, written);
}

HttpResponse RestService::handleProcedure(const HttpRequest &request, const Caller &caller, const QString &name)
{
    const ProcedureSpec *proc = m_catalogue.procedure(name);
    // An unknown name gives 404 whatever the method; only a declared procedure answers 405.
    if (request.method != "POST") {
        if (!proc)
            throw RestError(404, QStringLiteral("PGRST202"),
                            QStringLiteral("Could not find the function public.%1 without parameters in the schema cache").arg(name));
        throw RestError(405, QStringLiteral("PGRST101"), QStringLiteral("Only POST is accepted for the function public.%1").arg(name));
    }
    Json params = Json::object();
    // A blank body counts as a call without parameters, which parseBody would refuse as invalid
    // JSON.
    if (!request.body.trimmed().isEmpty()) {
        params = parseBody(request);
        if (!params.is_object())
            throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    }
    QStringList given;
    for (auto it = params.begin(); it != params.end(); ++it)
        given << QString::fromStdString(it.key());
    given.sort();
    // Builds the error but leaves the throwing to its callers. When the name exists and only the
    // parameters do not fit, the hint lists the declared ones.
    auto notFound = [&] {
        const QString signature = given.isEmpty() ? QStringLiteral("without parameters")
                                                  : QStringLiteral("with parameters ") + given.join(QStringLiteral(", "));
        Json hint = nullptr;
        if (proc) {
            QStringList declared;
            for (const RpcParam &p : proc->params)
                declared << p.name;
            hint = QStringLiteral("Perhaps you meant to call the function public.%1(%2)").arg(name, declared.join(QStringLiteral(", "))).toStdString();
        }
        return RestError(404, QStringLiteral("PGRST202"),
                         QStringLiteral("Could not find the function public.%1 %2 in the schema cache").arg(name, signature), nullptr, hint);
    };
    if (!proc)
        throw notFound();
    // As with Postgres function resolution: every key must be a parameter, and every
    // required parameter must be there.
    for (const QString &key : given) {
        if (std::none_of(proc->params.begin(), proc->params.end(), [&](const RpcParam &p) { return p.name == key; }))
            throw notFound();
    }
    for (const RpcParam &p : proc->params) {
        if (p.required && !given.contains(p.name))
            throw notFound();
    }

    Json result;
    try {
        // The handler runs wholly inside one transaction and is given the same database to work
        // on, so an exception from it leaves before the commit.
        m_db.transaction([&] {
            RpcCall call{name, params, caller, m_db, m_clock.now(), m_baseUrl, request.peerAddress};
            result = proc->handler(call);
        });
    } catch (const RpcError &e) {
        return HttpResponse::json(e.status(), restErrorBody(e.code(), e.message(), e.details(), e.hint()));
    } catch (const RestError &) {
        // RestError is also a std::exception and would end as a 500 in the last handler; passed
        // on, it reaches handle, which replies with its own status.
        throw;
    } catch (const DatabaseError &e) {
        // Unlike in table writes, a broken constraint is not turned into a 409 or 400 here: a
        // procedure has to report such cases itself through RpcError.
        qCWarning(lcBackend) << "❌ backend: procedure" << name << "failed:" << e.message();
        return HttpResponse::json(500, restErrorBody(QStringLiteral("XX000"), QStringLiteral("internal error in %1").arg(name)));
    } catch (const std::exception &e) {
        qCWarning(lcBackend) << "❌ backend: procedure" << name << "failed:" << e.what();
        return HttpResponse::json(500, restErrorBody(QStringLiteral("XX000"), QStringLiteral("internal error in %1").arg(name)));
    }
    // A procedure with nothing to return answers 204 without a body, not the JSON text "null".
    if (result.is_null())
        return HttpResponse::empty(204);
    return HttpResponse::json(200, result);
}

} // namespace kelvra::backend
