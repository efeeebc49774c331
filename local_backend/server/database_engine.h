#pragma once
// What Database asks of an engine (SQLite, PostgreSQL): run one statement with its bound
// values, run a script, and the few things whose SQL differs between the two (the schema
// version, the table list, a table's columns). Transactions, migrations and the settings
// are Database's own, written once over these.

#include "local_backend/server/database.h"

#include <cmath>
#include <functional>

namespace kelvra::backend {

// Each row of a statement in turn; the layout and the reader are valid during the call.
using RowVisitor = std::function<void(const RowLayout &, const RowReader &)>;

// A real read as an integer when it holds one exactly (as readInt of a JSON row).
[[nodiscard]] inline std::optional<qint64> integralReal(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
        return qint64(d);
    return std::nullopt;
}

class DatabaseEngine {
public:
    virtual ~DatabaseEngine() = default;

    // Runs one statement, handing each row it gives to visit (may be empty); answers the
    // rows it changed. Throws DatabaseError.
    virtual qint64 run(const QString &sql, const SqlArgs &args, const RowVisitor &visit) = 0;
    // One or more statements without values.
    virtual void execScript(const QString &sql) = 0;
    [[nodiscard]] virtual qint64 lastInsertId() = 0;

    // The outermost transaction; savepoints and their ends are the same text on both.
    virtual void begin() = 0;
    // Undoes what failed without throwing again (the failure that led here goes on).
    virtual void rollbackQuietly(const QString &sql) = 0;

    [[nodiscard]] virtual bool tableExists(const QString &name) = 0;
    [[nodiscard]] virtual QStringList tableNames() = 0;
    [[nodiscard]] virtual QStringList columnsOf(const QString &table) = 0;
    [[nodiscard]] virtual qint64 schemaVersion() = 0;
    virtual void setSchemaVersion(qint64 version) = 0;

    [[nodiscard]] virtual QString damage() { return {}; }
    [[nodiscard]] virtual bool isInMemory() const { return false; }
    [[nodiscard]] virtual QByteArray image();
    virtual void restoreImage(const QByteArray &image);
    virtual void releaseCache() {}
};

} // namespace kelvra::backend
