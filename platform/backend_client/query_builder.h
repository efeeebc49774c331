#pragma once
// A table request built by chaining, then executed:
//   co_await client.from("olympiads").select("id,name").eq("active", true).order("name").execute();
// Reads are GET /rest/v1/<table>; insert/upsert are POST, update is PATCH, remove is
// DELETE; a select() chained to a write asks for the written rows back. Every call
// returns the builder itself, so a chain on the temporary from from() is one expression.

#include "platform/backend_client/http_transport.h"
#include "platform/backend_client/url_encoding.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>

namespace kelvra::backend_client {

class BackendClient;

struct QueryResult {
    Json data;                   // rows (array), one row (single), a row or null (maybeSingle), null (write without select)
    std::optional<qint64> count; // with count(), from the reply's Content-Range
    int status = 0;
};

enum class ResultShape { Rows, Single, MaybeSingle };

// What the builder sends, before the client adds its auth headers.
struct QueryPlan {
    QByteArray method;
    QString path;
    QueryItems query;
    QList<HttpHeader> headers;
    QByteArray body;
    ResultShape shape = ResultShape::Rows;
};

class QueryBuilder {
public:
    QueryBuilder(BackendClient *client, QString table);

    QueryBuilder &select(const QString &columns = QStringLiteral("*"));
    QueryBuilder &insert(const Json &rows);
    QueryBuilder &upsert(const Json &rows, const QString &onConflict = {}, bool ignoreDuplicates = false);
    QueryBuilder &update(const Json &values);
    QueryBuilder &remove();

    QueryBuilder &eq(const QString &column, const Json &value);
    QueryBuilder &neq(const QString &column, const Json &value);
    QueryBuilder &gt(const QString &column, const Json &value);
    QueryBuilder &gte(const QString &column, const Json &value);
    QueryBuilder &lt(const QString &column, const Json &value);
    QueryBuilder &lte(const QString &column, const Json &value);
    // null, true or false.
    QueryBuilder &is(const QString &column, const Json &value);
    QueryBuilder &in(const QString &column, const Json &values);
    QueryBuilder &notIn(const QString &column, const Json &values);

    QueryBuilder &order(const QString &column, bool ascending = true, std::optional<bool> nullsFirst = std::nullopt);
    QueryBuilder &limit(qint64 count);
    // Rows from..to, both included, counted from 0.
    QueryBuilder &range(qint64 from, qint64 to);
    // Exactly one row, else a BackendError "PGRST116".
    QueryBuilder &single();
    // At most one row: the row, or null for none; more is a BackendError "PGRST116".
    QueryBuilder &maybeSingle();
    // Ask for the exact number of matching rows.
    QueryBuilder &count();

    [[nodiscard]] QueryPlan plan() const;
    // Raises BackendError for a refusal or a network failure.
    [[nodiscard]] QCoro::Task<QueryResult> execute() const;

private:
    enum class Write { None, Insert, Upsert, Update, Delete };

    QueryBuilder &filter(const QString &column, const char *op, const QString &operand);

    QPointer<BackendClient> m_client;
    QString m_table;
    std::optional<QString> m_columns;
    Write m_write = Write::None;
    Json m_body;
    QString m_onConflict;
    bool m_ignoreDuplicates = false;
    QueryItems m_filters;
    QStringList m_order;
    std::optional<qint64> m_limit;
    std::optional<qint64> m_offset;
    ResultShape m_shape = ResultShape::Rows;
    bool m_count = false;
};

} // namespace kelvra::backend_client
