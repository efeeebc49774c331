#pragma once
// The PostgreSQL engine of Database, through libpq: one connection, the backend's SQL
// rewritten from SQLite's dialect (server/sql_dialect.h), values bound with their types,
// rows read by the column types' OIDs into the JSON SQLite's rows give.

#include "local_backend/server/database_engine.h"
#include "local_backend/server/sql_dialect.h"

#include <QHash>
#include <memory>

struct pg_conn;

namespace kelvra::backend {

// Hands this engine to Database for postgresql:// addresses (once per program; see
// Database::setServerEngine).
void usePostgresEngine();

class PostgresEngine final : public DatabaseEngine {
public:
    // Connects to the database of a postgresql:// address and installs the compatibility
    // functions it lacks; nullptr with the reason (never the password) on failure.
    static std::unique_ptr<PostgresEngine> open(const QString &address, QString *error);
    ~PostgresEngine() override;


    qint64 run(const QString &sql, const SqlArgs &args, const RowVisitor &visit) override;
    void execScript(const QString &sql) override;
    qint64 lastInsertId() override;
    void begin() override;
    void rollbackQuietly(const QString &sql) override;
    bool tableExists(const QString &name) override;
    QStringList tableNames() override;
    QStringList columnsOf(const QString &table) override;
    qint64 schemaVersion() override;
    void setSchemaVersion(qint64 version) override;

private:
    explicit PostgresEngine(pg_conn *connection);
    std::shared_ptr<const std::vector<PostgresStatement>> rewritten(const QString &sql);
    TableKeys keysOf(const QString &table);
    void installCompatibility();

    pg_conn *m_connection;
    QHash<QString, std::shared_ptr<const std::vector<PostgresStatement>>> m_rewritten;
    QHash<QString, TableKeys> m_keys;
};

} // namespace kelvra::backend
