#pragma once
// The backend's SQL is written once, in SQLite's dialect; the PostgreSQL engine reads each
// text through toPostgres first. What it rewrites, on the statement's tokens (strings,
// quoted names and comments are left as they are):
//   ?, ?N                         $1, $N
//   INSERT OR IGNORE              ... ON CONFLICT DO NOTHING
//   INSERT OR REPLACE, REPLACE    ... ON CONFLICT (key) DO UPDATE SET every other column (as
//                                 SQLite's delete and insert: unlisted ones to their
//                                 defaults, a new rowid)
//   a IS b, a IS NOT b            IS NOT DISTINCT FROM, IS DISTINCT FROM (b not NULL/TRUE/FALSE)
//   ==, GLOB, NOT GLOB            =, the compatibility operators #~# and #!~#
//   max(a, b, ...), min(...)      sqlite_max, sqlite_min (NULL when any argument is; one
//                                 argument: the aggregate)
//   json_object, json_group_array json_build_object, json_agg ('[]' for no rows)
//   group_concat, ifnull          string_agg, coalesce
//   json_each, random             sqlite_json_each, sqlite_random (compatibility functions)
//   last_insert_rowid()           lastval()
//   INTEGER, REAL, BLOB           BIGINT, DOUBLE PRECISION, BYTEA (SQLite's are 64-bit)
//   CREATE TABLE                  INTEGER PRIMARY KEY [AUTOINCREMENT] as an identity column;
//                                 a table without one gets a hidden "rowid" identity column
//                                 last, so that ORDER BY rowid keeps the insertion order
//   CREATE [TEMP] TRIGGER         a PL/pgSQL function and a row trigger calling it
//   DROP TRIGGER [temp.]name      the compatibility function sqlite_drop_trigger
//   BEGIN IMMEDIATE, PRAGMA ...   BEGIN; pragmas are the SQLite engine's own and dropped
// The functions SQLite has and PostgreSQL lacks (json_extract, json, date, datetime,
// strftime, julianday, printf, instr, hex, randomblob, unicode_lower) are installed by the
// engine under their SQLite names (server/postgres_compat.h).

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvra::backend {

// A table's primary key columns and all its columns, as the database holds them.
struct TableKeys {
    QStringList key;
    QStringList columns;
    bool hiddenRowid = false;
};
using TableKeysLookup = std::function<TableKeys(const QString &table)>;

struct PostgresStatement {
    QString text;
    // The statement names no "rowid": a hidden rowid column it reads (SELECT *) is left out.
    bool hidesRowid = true;
};

// Each statement of a script, rewritten; empty texts (pragmas) are left out. Keys are
// asked only for INSERT OR REPLACE.
[[nodiscard]] std::vector<PostgresStatement> toPostgres(const QString &sql, const TableKeysLookup &keys = {});

} // namespace kelvra::backend
