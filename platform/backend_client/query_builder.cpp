/*
 * Collects the parts of a table request in member fields and turns them into an HTTP request
 * description. The chained calls only record: filters and order terms add up, while the write
 * kind, columns, limits and result shape keep the latest setting. plan() reads those fields
 * without changing them and derives method, query items, headers and body. execute() passes that
 * plan to the client, or returns a failing task when the client is gone.
 */
#include "platform/backend_client/query_builder.h"

#include "platform/backend_client/backend_client.h"
#include "platform/backend_client/backend_error.h"

namespace kelvra::backend_client {

QueryBuilder::QueryBuilder(BackendClient *client, QString table)
    : m_client(client)
    , m_table(std::move(table))
{
}

QueryBuilder &QueryBuilder::select(const QString &columns)
{
    // Whether m_columns has a value matters to plan(): without one a read asks for every column,
    // and a write asks for no rows back.
    m_columns = UrlEncoding::compactColumns(columns);
    return *this;
}

QueryBuilder &QueryBuilder::insert(const Json &rows)
{
    m_write = Write::Insert;
    m_body = rows;
    return *this;
}

QueryBuilder &QueryBuilder::upsert(const Json &rows, const QString &onConflict, bool ignoreDuplicates)
{
    // The write kind and the body are single fields, so the last of insert, upsert, update and
    // remove in a chain decides both.
    m_write = Write::Upsert;
    m_body = rows;
    m_onConflict = UrlEncoding::compactColumns(onConflict);
    m_ignoreDuplicates = ignoreDuplicates;
    return *this;
}

QueryBuilder &QueryBuilder::update(const Json &values)
{
    m_write = Write::Update;
    m_body = values;
    return *this;
}

QueryBuilder &QueryBuilder::remove()
{
    m_write = Write::Delete;
    m_body = Json();
    return *this;
}

QueryBuilder &QueryBuilder::filter(const QString &column, const char *op, const QString &operand)
{
    // Operator and operand are joined by a dot: "gt" with operand "5" gives the value "gt.5".
    // Filters are appended, so two on the same column, such as gte and lt for an interval, both go
    // out.
    m_filters.append({column, QLatin1String(op) + QLatin1Char('.') + operand});
    return *this;
}

QueryBuilder &QueryBuilder::eq(const QString &column, const Json &value)
{
    return filter(column, "eq", UrlEncoding::filterValue(value));
}

QueryBuilder &QueryBuilder::neq(const QString &column, const Json &value)
{
    return filter(column, "neq", UrlEncoding::filterValue(value));
}

QueryBuilder &QueryBuilder::gt(const QString &column, const Json &value)
{
    return filter(column, "gt", UrlEncoding::filterValue(value));
}

QueryBuilder &QueryBuilder::gte(const QString &column, const Json &value)
{
    return filter(column, "gte", UrlEncoding::filterValue(value));
}

QueryBuilder &QueryBuilder::lt(const QString &column, const Json &value)
{
    return filter(column, "lt", UrlEncoding::filterValue(value));
}

QueryBuilder &QueryBuilder::lte(const QString &column, const Json &value)
{
    return filter(column, "lte", UrlEncoding::filterValue(value));
}

QueryBuilder &QueryBuilder::is(const QString &column, const Json &value)
{
    return filter(column, "is", UrlEncoding::filterValue(value));
}

QueryBuilder &QueryBuilder::in(const QString &column, const Json &values)
{
    return filter(column, "in", UrlEncoding::inList(values));
}

QueryBuilder &QueryBuilder::notIn(const QString &column, const Json &values)
{
    // The negation is part of the operator text, so the value starts with "not.in." followed by
    // the list.
    return filter(column, "not.in", UrlEncoding::inList(values));
}

QueryBuilder &QueryBuilder::order(const QString &column, bool ascending, std::optional<bool> nullsFirst)
{
    // order("name", false, true) gives "name.desc.nullsfirst". Without nullsFirst nothing is said
    // about nulls and the server's default holds. Further calls add lower-ranking terms.
    QString term = column + (ascending ? QLatin1String(".asc") : QLatin1String(".desc"));
    if (nullsFirst)
        term += *nullsFirst ? QLatin1String(".nullsfirst") : QLatin1String(".nullslast");
    m_order << term;
    return *this;
}

QueryBuilder &QueryBuilder::limit(qint64 count)
{
    // Also drops the offset of an earlier range(), so the count starts at the first row again.
    m_limit = count;
    m_offset.reset();
    return *this;
}

QueryBuilder &QueryBuilder::range(qint64 from, qint64 to)
{
    m_offset = from;
    // Both ends count: range(10, 19) gives offset 10 and limit 10. A reversed range such as (5, 3)
    // would give -1 and is raised to 0, which asks for no rows.
    m_limit = qMax<qint64>(0, to - from + 1);
    return *this;
}

QueryBuilder &QueryBuilder::single()
{
    m_shape = ResultShape::Single;
    return *this;
}

QueryBuilder &QueryBuilder::maybeSingle()
{
    m_shape = ResultShape::MaybeSingle;
    return *this;
}

QueryBuilder &QueryBuilder::count()
{
    m_count = true;
    return *this;
}

QueryPlan QueryBuilder::plan() const
{
    QueryPlan plan;
    plan.path = QStringLiteral("/rest/v1/") + m_table;
    plan.shape = m_shape;
    QStringList prefer;

    switch (m_write) {
    case Write::None:
        plan.method = QByteArrayLiteral("GET");
        break;
    case Write::Insert:
    case Write::Upsert:
        plan.method = QByteArrayLiteral("POST");
        break;
    case Write::Update:
        plan.method = QByteArrayLiteral("PATCH");
        break;
    case Write::Delete:
        plan.method = QByteArrayLiteral("DELETE");
        break;
    }

    if (m_write == Write::None) {
        plan.query.append({QStringLiteral("select"), m_columns.value_or(QStringLiteral("*"))});
    } else {
        // Preferences are gathered in a list because the server gets them in one header: an upsert
        // without select() and with count() sends
        // "resolution=merge-duplicates,return=minimal,count=exact".
        if (m_write == Write::Upsert) {
            prefer << (m_ignoreDuplicates ? QStringLiteral("resolution=ignore-duplicates")
                                          : QStringLiteral("resolution=merge-duplicates"));
            if (!m_onConflict.isEmpty())
                plan.query.append({QStringLiteral("on_conflict"), m_onConflict});
        }
        if (m_columns) {
            prefer << QStringLiteral("return=representation");
            plan.query.append({QStringLiteral("select"), *m_columns});
        } else {
            prefer << QStringLiteral("return=minimal");
        }
        // A delete has no body; the filters alone choose its rows.
        if (m_write != Write::Delete)
            plan.body = toJsonBytes(m_body);
    }

    plan.query.append(m_filters);
    if (!m_order.isEmpty())
        plan.query.append({QStringLiteral("order"), m_order.join(QLatin1Char(','))});
    if (m_limit)
        plan.query.append({QStringLiteral("limit"), QString::number(*m_limit)});
    if (m_offset)
        plan.query.append({QStringLiteral("offset"), QString::number(*m_offset)});

    if (m_count)
        prefer << QStringLiteral("count=exact");
    if (!prefer.isEmpty())
        plan.headers.append({QByteArrayLiteral("Prefer"), prefer.join(QLatin1Char(',')).toLatin1()});
    // Zero rows is no error for maybeSingle, so only single() asks the server for one object.
    if (m_shape == ResultShape::Single)
        plan.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/vnd.pgrst.object+json")});
    // Reads and deletes leave the body empty, so they carry no content type.
    if (!plan.body.isEmpty())
        plan.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    return plan;
}

namespace {
// The co_return after the throw is never reached, but it makes this function a coroutine. The
// error is therefore stored in the task and raised where the caller awaits it, like other failures
// of a query, instead of escaping from the call to execute().
QCoro::Task<QueryResult> clientGoneTask()
{
    throw BackendError(QStringLiteral("client_gone"), QStringLiteral("the backend client no longer exists"), {}, {},
                       -1);
    co_return QueryResult{};
}
} // namespace

QCoro::Task<QueryResult> QueryBuilder::execute() const
{
    // The QPointer turns null when the client is destroyed, so a builder kept longer than its
    // client ends here.
    if (!m_client)
        return clientGoneTask();
    return m_client->executeQuery(plan());
}

} // namespace kelvra::backend_client
