#pragma once
// The backend's database: a SQLite file (or an in-memory database), or a PostgreSQL
// database named by a "postgresql://" address. Statements take bound values only, never
// SQL built from request text. The SQL is written once, in the dialect both engines read
// (SQLite's, with the differences the PostgreSQL engine rewrites: server/sql_dialect.h).
// Rows come back as JSON objects keyed by column name, with the same types on both
// (integers as JSON integers, reals as reals, text as strings, NULL as null).

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvra::backend {

// A failed statement. `constraint` names the kind of constraint that refused a write
// ("unique", "notnull", "check", "foreignkey", "primarykey"), empty otherwise.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString &message, int code, QString constraint = {});
    [[nodiscard]] int code() const { return m_code; }
    [[nodiscard]] const QString &constraint() const { return m_constraint; }
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
    QString m_constraint;
};

// One bound value. Booleans are stored as 0/1, JSON values as their text.
using SqlValue = QVariant;
using SqlArgs = std::vector<SqlValue>;

// The columns of a statement's rows by name: a name that occurs twice (a join's two
// "id"s) keeps its first place and takes the last such column's value.
struct RowLayout {
    std::vector<std::string> keys;
    std::vector<int> sources; // the column each key reads
};

// An engine's reading of the row in hand, by column index. The readings give nothing for
// a null or for a value of another kind.
class RowReader {
public:
    virtual ~RowReader() = default;
    [[nodiscard]] virtual Json json(int column) const = 0;
    [[nodiscard]] virtual QVariant variant(int column) const = 0;
    // Text, and bytes as Base64.
    [[nodiscard]] virtual std::optional<QString> text(int column) const = 0;
    // Integers, and reals with an integral value (as readInt of a JSON row).
    [[nodiscard]] virtual std::optional<qint64> integer(int column) const = 0;
    [[nodiscard]] virtual std::optional<double> real(int column) const = 0;
};

// One row of a statement being read, its columns read in place by name, with the values
// a JSON row would give: for loaders of thousands of rows, which then build no JSON. A
// column that is absent, null or of another type reads as the fallback.
class SqlRow {
public:
    SqlRow(const RowReader &reader, const RowLayout &layout) : m_reader(reader), m_layout(layout) {}

    [[nodiscard]] bool has(const char *column) const { return source(column) >= 0; }
    [[nodiscard]] QString text(const char *column, const QString &fallback = {}) const;
    // Integers, and reals with an integral value (as readInt of a JSON row).
    [[nodiscard]] std::optional<qint64> optInteger(const char *column) const;
    [[nodiscard]] qint64 integer(const char *column, qint64 fallback = 0) const { return optInteger(column).value_or(fallback); }
    [[nodiscard]] double real(const char *column, double fallback = 0) const;

private:
    // The column index, or -1. Loaders read columns mostly in order, so the search starts
    // after the last one found.
    [[nodiscard]] int source(const char *column) const;

    const RowReader &m_reader;
    const RowLayout &m_layout;
    mutable size_t m_next = 0;
};

class DatabaseEngine;

struct Migration {
    int version;
    const char *sql; // one or more statements
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (creating) the SQLite file, or ":memory:", or connects to the PostgreSQL
    // database of a "postgresql://" (or "postgres://") address. False with the reason on
    // failure.
    bool open(const QString &location, QString *error);
    void close();
    [[nodiscard]] bool isOpen() const { return m_engine != nullptr; }
    [[nodiscard]] bool isInMemory() const;
    [[nodiscard]] static bool isServerAddress(const QString &location);
    // The location as messages may show it: a server address without its password.
    [[nodiscard]] static QString shownLocation(const QString &location);
    // The engine of server addresses, handed over by a program that links it
    // (kelvra-backend, the backend's tests: usePostgresEngine()). The desktop program's
    // embedded backend is SQLite only, and so loads no server's client library.
    using ServerEngineOpener = std::unique_ptr<DatabaseEngine> (*)(const QString &address, QString *error);
    static void setServerEngine(ServerEngineOpener open);
    // Damage the engine finds in the stored data (SQLite's quick check of the file), in a
    // few lines; empty when it finds none. Throws DatabaseError when it cannot look.
    [[nodiscard]] QString damage();

    // The main database's whole content as bytes, and its replacement by such bytes (an
    // in-memory database only; no transaction open). Throw DatabaseError.
    [[nodiscard]] QByteArray image();
    void restoreImage(const QByteArray &image);
    // Hands back the page cache's unused pages (a pass over most of the file leaves them)
    // and the idle compiled statements; nothing while a transaction is open.
    void releaseCache();

    // Runs the migrations above the stored schema version, each in its own transaction.
    bool migrate(const std::vector<Migration> &migrations, QString *error);

    // Every statement throws DatabaseError on failure.
    void execScript(const QString &sql);
    qint64 exec(const QString &sql, const SqlArgs &args = {}); // rows changed
    [[nodiscard]] Json rows(const QString &sql, const SqlArgs &args = {}); // array of objects
    // Each row in turn, read in place (see SqlRow); the row is valid only during the call.
    void eachRow(const QString &sql, const SqlArgs &args, const std::function<void(const SqlRow &)> &visit);
    [[nodiscard]] std::optional<Json> one(const QString &sql, const SqlArgs &args = {});
    [[nodiscard]] QVariant scalar(const QString &sql, const SqlArgs &args = {});
    [[nodiscard]] qint64 lastInsertId() const;

    [[nodiscard]] bool tableExists(const QString &name);
    [[nodiscard]] QStringList tableNames();
    [[nodiscard]] QStringList columnsOf(const QString &table);

    // Small key-value store of the backend itself (signing secret, seed versions).
    [[nodiscard]] std::optional<QString> setting(const QString &key);
    void setSetting(const QString &key, const QString &value);

    // Runs body inside a transaction: committed when it returns, rolled back when it
    // throws (the exception goes on). Nested calls join the outer transaction.
    void transaction(const std::function<void()> &body);
    [[nodiscard]] bool inTransaction() const { return m_depth > 0; }
    // Called after every outermost transaction has committed (realtime publishes then).
    void setAfterCommit(std::function<void()> listener) { m_afterCommit = std::move(listener); }

private:
    std::unique_ptr<DatabaseEngine> m_engine;
    int m_depth = 0;
    std::function<void()> m_afterCommit;
};

} // namespace kelvra::backend
