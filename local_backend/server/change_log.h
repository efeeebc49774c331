#pragma once
// Captures every write to a followed table inside the writing transaction: per-table
// triggers copy each inserted, updated or deleted row into a log of the connection's own
// (a TEMP table, never in the file). A rolled-back transaction takes its log rows with it,
// so what the log holds after a commit is exactly what was committed, in commit order.
// A table's triggers are made when it is first followed: a change nobody follows is
// published to no one, and three triggers for each of the hundred-odd tables cost more
// than the rest of a start.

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
    // Creates the (empty) log, at every start; checks that every declared table's rows fit
    // a change. Throws DatabaseError.
    static void install(Database &db, const ApiCatalogue &catalogue);
    // Starts capturing table's writes (its triggers made again, so that they follow the
    // declared columns). Throws DatabaseError.
    static void capture(Database &db, const TableSpec &table);

    // The changes committed since the last call, oldest first; they leave the log. Empty
    // while a transaction is open, since its changes are not committed yet.
    [[nodiscard]] static std::vector<CapturedChange> drain(Database &db);
};

} // namespace kelvra::backend
