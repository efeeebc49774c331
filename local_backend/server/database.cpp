/*
 * Puts one interface over two database engines. open() picks SQLite or the registered server
 * engine by the location's prefix, and the calls that need an engine throw when there is none.
 * Statements go through the engine's run() or execScript(), and row callbacks turn what it reads
 * into JSON, a single value or a row read in place. m_depth counts the open transaction levels: it
 * decides between a real transaction and a savepoint, and holds back images and the cache release
 * while one is open.
 */
#include "local_backend/server/database.h"

#include "local_backend/server/sqlite_engine.h"

#include <QUrl>
#include <QUrlQuery>

namespace kelvra::backend {

namespace {
// SQLite's code for a call the engine cannot serve, which both engines give for it.
constexpr int kMisuse = 21;

void requireOpen(const std::unique_ptr<DatabaseEngine> &engine)
{
    if (!engine)
        throw DatabaseError(QStringLiteral("the database is not open"), kMisuse);
}
} // namespace

// toStdString() gives UTF-8, which message() reads back with fromUtf8(), so text outside ASCII
// survives the trip through what().
DatabaseError::DatabaseError(const QString &message, int code, QString constraint)
    : std::runtime_error(message.toStdString()), m_code(code), m_constraint(std::move(constraint))
{
}

// An engine that cannot give its content as bytes inherits this, so its caller gets an error and
// not an empty array that could pass for an image.
QByteArray DatabaseEngine::image()
{
    throw DatabaseError(QStringLiteral("image: not an idle in-memory database"), kMisuse);
}

void DatabaseEngine::restoreImage(const QByteArray &)
{
    throw DatabaseError(QStringLiteral("restore: not an idle in-memory database"), kMisuse);
}

Database::Database() = default;

Database::~Database()
{
    close();
}

// The prefixes are matched case-sensitively, and whatever does not match is taken by open() as a
// SQLite location.
bool Database::isServerAddress(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

namespace {
// The pointer is a local static, set to null on first use, so it can be registered before any
// Database exists and is shared by all of them.
Database::ServerEngineOpener &serverEngine()
{
    static Database::ServerEngineOpener open = nullptr;
    return open;
}
} // namespace

void Database::setServerEngine(ServerEngineOpener open)
{
    serverEngine() = open;
}

QString Database::shownLocation(const QString &location)
{
    if (!isServerAddress(location))
        return location;
    QUrl url(location);
    if (!url.isValid())
        return QStringLiteral("postgresql://…");
    url.setPassword(QString());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString();
}

bool Database::open(const QString &location, QString *error)
{
    // The old engine goes first, so a failed open leaves the database closed and not on its former
    // location.
    close();
    if (!isServerAddress(location)) {
        m_engine = SqliteEngine::open(location, error);
    } else if (serverEngine()) {
        m_engine = serverEngine()(location, error);
    } else if (error) {
        *error = QStringLiteral("this program has no PostgreSQL engine: %1").arg(shownLocation(location));
    }
    return m_engine != nullptr;
}

void Database::close()
{
    m_engine.reset();
    // A new engine starts with no transaction, so the next transaction() must be an outermost one.
    m_depth = 0;
}

bool Database::isInMemory() const
{
    return m_engine && m_engine->isInMemory();
}

QString Database::damage()
{
    requireOpen(m_engine);
    return m_engine->damage();
}

void Database::releaseCache()
{
    if (m_engine && m_depth == 0)
        m_engine->releaseCache();
}

QByteArray Database::image()
{
    requireOpen(m_engine);
    if (inTransaction())
        throw DatabaseError(QStringLiteral("image: not an idle in-memory database"), kMisuse);
    return m_engine->image();
}

void Database::restoreImage(const QByteArray &image)
{
    requireOpen(m_engine);
    if (inTransaction())
        throw DatabaseError(QStringLiteral("restore: not an idle in-memory database"), kMisuse);
    m_engine->restoreImage(image);
}

bool Database::migrate(const std::vector<Migration> &migrations, QString *error)
{
    try {
        requireOpen(m_engine);
        // Read once, before the loop: with version 3 stored, a list of 1 to 5 runs 4 and 5, in
        // list order. If 5 fails, 4 stays committed and the next call starts from there.
        const qint64 current = m_engine->schemaVersion();
        for (const Migration &m : migrations) {
            if (m.version <= current)
                continue;
            transaction([&] {
                execScript(QString::fromUtf8(m.sql));
                // Set in the same transaction as the script, so that a script that fails does not
                // leave its version recorded.
                m_engine->setSchemaVersion(m.version);
            });
        }
    } catch (const DatabaseError &e) {
        if (error)
            *error = QStringLiteral("schema migration failed: %1").arg(e.message());
        return false;
    }
    return true;
}

void Database::execScript(const QString &sql)
{
    requireOpen(m_engine);
    m_engine->execScript(sql);
}

qint64 Database::exec(const QString &sql, const SqlArgs &args)
{
    requireOpen(m_engine);
    return m_engine->run(sql, args, {});
}

Json Database::rows(const QString &sql, const SqlArgs &args)
{
    requireOpen(m_engine);
    Json out = Json::array();
    m_engine->run(sql, args, [&out](const RowLayout &columns, const RowReader &reader) {
        // The columns as JSON keys: read once per run, not per row.
        Json obj = Json::object();
        // The fields are appended straight to the object's storage, without a key lookup for each;
        // this relies on RowLayout holding each name once.
        auto &fields = obj.get_ref<Json::object_t &>();
        fields.reserve(columns.keys.size());
        for (size_t i = 0; i < columns.keys.size(); ++i)
            fields.emplace_back(columns.keys[i], reader.json(columns.sources[i]));
        out.push_back(std::move(obj));
    });
    return out;
}

void Database::eachRow(const QString &sql, const SqlArgs &args, const std::function<void(const SqlRow &)> &visit)
{
    requireOpen(m_engine);
    m_engine->run(sql, args, [&visit](const RowLayout &columns, const RowReader &reader) { visit(SqlRow(reader, columns)); });
}

std::optional<Json> Database::one(const QString &sql, const SqlArgs &args)
{
    requireOpen(m_engine);
    std::optional<Json> first;
    // Every row is stepped through, so that a statement that writes runs to its end.
    m_engine->run(sql, args, [&first](const RowLayout &columns, const RowReader &reader) {
        // Only the first row is kept; no row at all leaves the optional empty.
        if (first)
            return;
        Json obj = Json::object();
        auto &fields = obj.get_ref<Json::object_t &>();
        fields.reserve(columns.keys.size());
        for (size_t i = 0; i < columns.keys.size(); ++i)
            fields.emplace_back(columns.keys[i], reader.json(columns.sources[i]));
        first = std::move(obj);
    });
    return first;
}

QVariant Database::scalar(const QString &sql, const SqlArgs &args)
{
    requireOpen(m_engine);
    QVariant value;
    // A flag of its own, and not a test of value, so that a null in the first row is not replaced
    // by a later row's value.
    bool seen = false;
    m_engine->run(sql, args, [&](const RowLayout &, const RowReader &reader) {
        if (!seen)
            value = reader.variant(0);
        seen = true;
    });
    return value;
}

qint64 Database::lastInsertId() const
{
    return m_engine ? m_engine->lastInsertId() : 0;
}

int SqlRow::source(const char *column) const
{
    const size_t n = m_layout.keys.size();
    for (size_t k = 0; k < n; ++k) {
        // The search wraps round: with keys a, b, c and m_next 1 it tries b, c, a. m_next may
        // equal n after the last column was found, which the modulo turns into 0; with no columns
        // the loop does not run, so nothing is divided by zero.
        const size_t i = (m_next + k) % n;
        if (m_layout.keys[i] == column) {
            m_next = i + 1;
            return m_layout.sources[i];
        }
    }
    return -1;
}

QString SqlRow::text(const char *column, const QString &fallback) const
{
    const int c = source(column);
    return c < 0 ? fallback : m_reader.text(c).value_or(fallback);
}

std::optional<qint64> SqlRow::optInteger(const char *column) const
{
    const int c = source(column);
    return c < 0 ? std::nullopt : m_reader.integer(c);
}

double SqlRow::real(const char *column, double fallback) const
{
    const int c = source(column);
    return c < 0 ? fallback : m_reader.real(c).value_or(fallback);
}

bool Database::tableExists(const QString &name)
{
    requireOpen(m_engine);
    return m_engine->tableExists(name);
}

QStringList Database::tableNames()
{
    requireOpen(m_engine);
    return m_engine->tableNames();
}

QStringList Database::columnsOf(const QString &table)
{
    requireOpen(m_engine);
    return m_engine->columnsOf(table);
}

std::optional<QString> Database::setting(const QString &key)
{
    const QVariant v = scalar(QStringLiteral("SELECT value FROM backend_settings WHERE key = ?"), {key});
    // No row leaves the variant invalid, which tells a missing key from one stored with an empty
    // text.
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void Database::setSetting(const QString &key, const QString &value)
{
    exec(QStringLiteral("INSERT INTO backend_settings(key, value) VALUES(?, ?) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
         {key, value});
}

void Database::transaction(const std::function<void()> &body)
{
    requireOpen(m_engine);
    // The outer level is a real transaction; inner levels are savepoints, so a nested
    // failure that the caller catches undoes only its own writes.
    const bool outer = m_depth == 0;
    // Named after the depth, so that each open level has its own: the first nested call uses sp_1,
    // one inside it sp_2.
    const QString savepoint = QStringLiteral("sp_%1").arg(m_depth);
    if (outer)
        m_engine->begin();
    else
        m_engine->execScript(QStringLiteral("SAVEPOINT ") + savepoint);
    ++m_depth;
    try {
        body();
    } catch (...) {
        --m_depth;
        // ROLLBACK TO undoes the writes but leaves the savepoint itself open, so RELEASE must
        // follow to remove it. The quiet form lets the body's own exception go on to the caller.
        m_engine->rollbackQuietly(outer ? QStringLiteral("ROLLBACK")
                                        : QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint));
        throw;
    }
    // Lowered before the commit, so that the listener below finds inTransaction() false and can
    // use the database as an idle one.
    --m_depth;
    m_engine->execScript(outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint);
    if (outer && m_afterCommit)
        m_afterCommit();
}

} // namespace kelvra::backend
