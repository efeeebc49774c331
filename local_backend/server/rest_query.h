#pragma once
// PostgREST's query language for one declared table: select lists, column filters,
// logic trees, ordering and paging, turned into SQL fragments whose identifiers come
// only from the table's declaration and whose values are all bound.

#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/http_message.h"

#include <QList>
#include <QPair>
#include <optional>
#include <stdexcept>

namespace kelvra::backend {

// A refusal in PostgREST's error form: {"code","details","hint","message"}.
class RestError : public std::runtime_error {
public:
    RestError(int status, QString code, QString message, Json details = nullptr, Json hint = nullptr);
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] Json body() const;

private:
    int m_status;
    QString m_code;
    QString m_message;
    Json m_details;
    Json m_hint;
};

[[nodiscard]] Json restErrorBody(const QString &code, const QString &message, const Json &details = nullptr,
                                 const Json &hint = nullptr);

struct SqlFragment {
    QString sql;
    SqlArgs args;
    [[nodiscard]] bool isEmpty() const { return sql.isEmpty(); }
};

struct RestQuery {
    QStringList select;               // the columns to return, in order
    SqlFragment where;                // empty: every row
    QString orderBy;                  // empty: no order
    std::optional<qint64> limit;
    std::optional<qint64> offset;
    std::optional<QStringList> columns;  // the "columns" parameter of inserts
    QStringList onConflict;

    [[nodiscard]] static RestQuery parse(const TableSpec &table, const QList<QPair<QString, QString>> &items);
};

// A filter value (text from the query) bound for a column of the given type.
[[nodiscard]] SqlValue filterValue(const TableSpec &table, const ColumnSpec &column, const QString &text);
// A body value bound for a column; null stays null.
[[nodiscard]] SqlValue bodyValue(const TableSpec &table, const ColumnSpec &column, const Json &value);
// A stored value as the column's JSON type.
[[nodiscard]] Json outputValue(const ColumnSpec &column, const Json &stored);

} // namespace kelvra::backend
