#pragma once
// Captures every write to the declared tables inside the writing transaction: per-table
// triggers copy each inserted, updated or deleted row into a log of the connection's own
// (a TEMP table, never in the file). A rolled-back transaction takes its log rows with it,
// so what the log holds after a commit is exactly what was committed, in commit order.

#include "local_backend/server/api_catalogue.h"

#include <vector>

namespace kelvra::backend {

struct CapturedChange {
    qint64 seq = 0;
    QString table;
    QString kind;               // "INSERT", "UPDATE" or "DELETE"
    Json newRow = Json();       // the whole row as stored; null for a deletion
    Json oldRow = Json();       // the whole previous row as stored; null for an insertion
};

class ChangeLog {
public:
    // Creates the log and the triggers of every declared table (again at every start, so
    // that they follow the declared columns). Throws DatabaseError.
    static void install(Database &db, const ApiCatalogue &catalogue);

    // The changes committed since the last call, oldest first; they leave the log. Empty
    // while a transaction is open, since its changes are not committed yet.
    [[nodiscard]] static std::vector<CapturedChange> drain(Database &db);
};

} // namespace kelvra::backend
