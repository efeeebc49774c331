#pragma once
// The SQLite engine of Database: a file or ":memory:", through SQLite's C interface, its
// compiled statements kept by their text.

#include "local_backend/server/database_engine.h"

#include <memory>

struct sqlite3;

namespace kelvra::backend {

class SqliteEngine final : public DatabaseEngine {
public:
    // Opens (creating) the file, or ":memory:"; nullptr with the reason on failure.
    static std::unique_ptr<SqliteEngine> open(const QString &file, QString *error);
    ~SqliteEngine() override;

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
    QString damage() override;
    bool isInMemory() const override { return m_inMemory; }
    QByteArray image() override;
    void restoreImage(const QByteArray &image) override;
    void releaseCache() override;

    class StatementCache;

private:
    SqliteEngine(sqlite3 *db, bool inMemory);

    sqlite3 *m_db;
    bool m_inMemory;
    std::unique_ptr<StatementCache> m_statements;
};

} // namespace kelvra::backend
