#pragma once
// Who may read a table's rows, as one rule for every way out: a REST select adds the
// condition to its query, and realtime asks it of each changed row before delivering it.

#include "local_backend/server/api_catalogue.h"

#include <QList>
#include <QSet>
#include <optional>

namespace kelvra::backend {

struct RowCondition {
    QString sql; // empty: every row
    SqlArgs args;
};

// The condition that narrows a read of table to what caller may see; nullopt when the
// table cannot be read at all.
[[nodiscard]] std::optional<RowCondition> readCondition(const TableSpec &table, const Caller &caller);

// Whether caller may read row, given as stored (the row a change carried, which may no
// longer be in the table).
[[nodiscard]] bool mayReadRow(Database &db, const TableSpec &table, const Caller &caller, const Json &storedRow);

// The user ids (empty for nobody) of those among callers who may read row: one question
// for every subscriber of a change.
[[nodiscard]] QSet<QString> readersOf(Database &db, const TableSpec &table, const QList<Caller> &callers, const Json &storedRow);

} // namespace kelvra::backend
