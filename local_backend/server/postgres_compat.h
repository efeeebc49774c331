#pragma once
// The functions and operators of SQLite's that the backend's SQL calls and PostgreSQL
// lacks, as SQL the PostgreSQL engine installs in the schema kelvra_sqlite (on the search
// path after the database's own) when it opens a database whose copy is older.

#include <QString>

namespace kelvra::backend::postgres_compat {

// Raise it when the script changes: every process then installs the new one once.
inline constexpr int kVersion = 1;
inline constexpr char kSchema[] = "kelvra_sqlite";

// The whole script, its statements separated by lines holding ";;" alone.
[[nodiscard]] QString script();

} // namespace kelvra::backend::postgres_compat
