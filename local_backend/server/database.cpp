#include "local_backend/server/database.h"

#include <QCollator>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace kelvra::backend {

namespace {

QString constraintKind(int extended)
{
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE: return QStringLiteral("unique");
    case SQLITE_CONSTRAINT_PRIMARYKEY: return QStringLiteral("primarykey");
    case SQLITE_CONSTRAINT_NOTNULL: return QStringLiteral("notnull");
    case SQLITE_CONSTRAINT_CHECK: return QStringLiteral("check");
    case SQLITE_CONSTRAINT_FOREIGNKEY: return QStringLiteral("foreignkey");
    default: return QStringLiteral("other");
    }
}

[[noreturn]] void fail(sqlite3 *db, const QString &context)
{
    const int extended = sqlite3_extended_errcode(db);
    const int primary = extended & 0xff;
    const QString text = context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    throw DatabaseError(text, primary, primary == SQLITE_CONSTRAINT ? constraintKind(extended) : QString());
}

// Unicode-aware lower case, so case-insensitive matching also folds "É" to "é".
void unicodeLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray lower = QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toLower().toUtf8();
    sqlite3_result_text(ctx, lower.constData(), int(lower.size()), SQLITE_TRANSIENT);
}

// The Portuguese word order of the hosted database's text collation.
int portugueseCompare(void *, int leftBytes, const void *left, int rightBytes, const void *right)
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(QString::fromUtf8(static_cast<const char *>(left), leftBytes),
                            QString::fromUtf8(static_cast<const char *>(right), rightBytes));
}

} // namespace

// Compiled statements by their text. Most of the backend's SQL is a handful of constant
// texts run with new values (the seed runs a few of them thousands of times), and
// compiling costs more than running; SQLite compiles a cached one again by itself when
// the schema changes under it.
class Database::StatementCache {
public:
    explicit StatementCache(sqlite3 *db) : m_db(db) {}
    ~StatementCache() { clear(); }

    // A statement of its own to the caller until give() takes it back.
    sqlite3_stmt *take(const QString &sql)
    {
        if (sqlite3_stmt *idle = m_idle.take(sql))
            return idle;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(m_db, QStringLiteral("prepare"));
        }
        return stmt;
    }

    // Reset and unbound, so that it holds no lock and no value; a second copy of a text
    // (a statement run while the same one was running) is dropped.
    void give(const QString &sql, sqlite3_stmt *stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (m_idle.size() >= kLimit)
            clear();
        if (m_idle.contains(sql))
            sqlite3_finalize(stmt);
        else
            m_idle.insert(sql, stmt);
    }

    void clear()
    {
        for (sqlite3_stmt *stmt : std::as_const(m_idle))
            sqlite3_finalize(stmt);
        m_idle.clear();
    }

private:
    static constexpr qsizetype kLimit = 256;
    sqlite3 *m_db;
    QHash<QString, sqlite3_stmt *> m_idle;
};

namespace {

class Statement {
public:
    Statement(Database::StatementCache &cache, sqlite3 *db, const QString &sql)
        : m_cache(cache), m_sql(sql), m_db(db), m_stmt(cache.take(sql))
    {
    }
    ~Statement() { m_cache.give(m_sql, m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const SqlArgs &args)
    {
        for (int i = 0; i < int(args.size()); ++i) {
            const QVariant &v = args[size_t(i)];
            const int slot = i + 1;
            int rc = SQLITE_OK;
            if (v.isNull() || !v.isValid()) {
                rc = sqlite3_bind_null(m_stmt, slot);
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                    rc = sqlite3_bind_int(m_stmt, slot, v.toBool() ? 1 : 0);
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Long:
                case QMetaType::ULong:
                    rc = sqlite3_bind_int64(m_stmt, slot, v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(m_stmt, slot, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(m_stmt, slot, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(m_stmt, slot, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK)
                fail(m_db, QStringLiteral("bind"));
        }
    }

    // True while a row is available.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(m_db, QStringLiteral("step"));
    }

    // The columns as JSON keys: read once per run, not per row.
    Json row()
    {
        const RowLayout &columns = layout();
        Json obj = Json::object();
        auto &fields = obj.get_ref<Json::object_t &>();
        fields.reserve(columns.keys.size());
        for (size_t i = 0; i < columns.keys.size(); ++i)
            fields.emplace_back(columns.keys[i], value(columns.sources[i]));
        return obj;
    }

    const RowLayout &layout()
    {
        if (!m_layoutRead)
            readLayout();
        return m_layout;
    }

    [[nodiscard]] sqlite3_stmt *handle() const { return m_stmt; }

    QVariant first() const
    {
        switch (sqlite3_column_type(m_stmt, 0)) {
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_stmt, 0)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, 0));
        case SQLITE_TEXT: return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, 0)),
                                                            sqlite3_column_bytes(m_stmt, 0)));
        case SQLITE_BLOB: return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, 0)),
                                                     sqlite3_column_bytes(m_stmt, 0)));
        default: return {};
        }
    }

private:
    Json value(int c) const
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            return Json(qint64(sqlite3_column_int64(m_stmt, c)));
        case SQLITE_FLOAT:
            return Json(sqlite3_column_double(m_stmt, c));
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
            return Json(std::string(text, size_t(sqlite3_column_bytes(m_stmt, c))));
        }
        case SQLITE_BLOB: {
            const QByteArray b(static_cast<const char *>(sqlite3_column_blob(m_stmt, c)), sqlite3_column_bytes(m_stmt, c));
            return Json(b.toBase64().toStdString());
        }
        default:
            return Json(nullptr);
        }
    }

    void readLayout()
    {
        m_layoutRead = true;
        const int n = sqlite3_column_count(m_stmt);
        m_layout.keys.reserve(size_t(n));
        m_layout.sources.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            std::string name = sqlite3_column_name(m_stmt, c);
            const auto seen = std::find(m_layout.keys.begin(), m_layout.keys.end(), name);
            if (seen == m_layout.keys.end()) {
                m_layout.keys.push_back(std::move(name));
                m_layout.sources.push_back(c);
            } else {
                m_layout.sources[size_t(seen - m_layout.keys.begin())] = c;
            }
        }
    }

    Database::StatementCache &m_cache;
    const QString &m_sql;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_layoutRead = false;
    RowLayout m_layout;
};

} // namespace

DatabaseError::DatabaseError(const QString &message, int code, QString constraint)
    : std::runtime_error(message.toStdString()), m_code(code), m_constraint(std::move(constraint))
{
}

Database::Database() = default;

Database::~Database()
{
    close();
}

bool Database::open(const QString &file, QString *error)
{
    close();
    const QByteArray path = file.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot open the database %1: %2").arg(file, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // The file holds password hashes and the token signing secret: its owner alone may
    // read it (SQLite gives its journal files the same permissions).
    if (file != QLatin1String(":memory:"))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
    sqlite3_create_collation(m_db, "pt_br", SQLITE_UTF8, nullptr, &portugueseCompare);
    sqlite3_create_function(m_db, "unicode_lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &unicodeLower, nullptr, nullptr);
    m_statements = std::make_unique<StatementCache>(m_db);
    m_inMemory = file == QLatin1String(":memory:");
    try {
        // LIKE is case-sensitive as in Postgres; ILIKE folds case itself.
        execScript(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA case_sensitive_like = ON;"));
        if (file != QLatin1String(":memory:"))
            execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"));
        // A file that is not a database fails here rather than on the first request.
        (void)scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DatabaseError &e) {
        if (error)
            *error = QStringLiteral("cannot use the database %1: %2").arg(file, e.message());
        close();
        return false;
    }
    return true;
}

void Database::releaseCache()
{
    if (!m_db || m_depth > 0)
        return;
    // The idle compiled statements first: they pin no page, but hold their own memory
    // (about 1 MB after a session through every page); each is compiled again when used.
    if (m_statements)
        m_statements->clear();
    (void)sqlite3_db_release_memory(m_db);
}

QByteArray Database::image()
{
    if (!isInMemory() || inTransaction())
        throw DatabaseError(QStringLiteral("image: not an idle in-memory database"), SQLITE_MISUSE);
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(m_db, "main", &size, 0);
    if (!bytes)
        fail(m_db, QStringLiteral("image"));
    QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return out;
}

void Database::restoreImage(const QByteArray &image)
{
    if (!isInMemory() || inTransaction() || image.isEmpty())
        throw DatabaseError(QStringLiteral("restore: not an idle in-memory database"), SQLITE_MISUSE);
    // Statements compiled against the old content go first.
    m_statements->clear();
    auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    if (!bytes)
        throw DatabaseError(QStringLiteral("restore: out of memory"), SQLITE_NOMEM);
    std::memcpy(bytes, image.constData(), size_t(image.size()));
    // SQLite owns the copy from here, freeing it even when this fails.
    if (sqlite3_deserialize(m_db, "main", bytes, image.size(), image.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        fail(m_db, QStringLiteral("restore"));
}

void Database::close()
{
    m_statements.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_depth = 0;
    m_inMemory = false;
}

bool Database::migrate(const std::vector<Migration> &migrations, QString *error)
{
    try {
        const qint64 current = scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
        for (const Migration &m : migrations) {
            if (m.version <= current)
                continue;
            transaction([&] {
                execScript(QString::fromUtf8(m.sql));
                execScript(QStringLiteral("PRAGMA user_version = %1").arg(m.version));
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
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "error");
        sqlite3_free(message);
        const int extended = sqlite3_extended_errcode(m_db);
        throw DatabaseError(QStringLiteral("exec: ") + text, extended & 0xff);
    }
}

qint64 Database::exec(const QString &sql, const SqlArgs &args)
{
    Statement st(*m_statements, m_db, sql);
    st.bind(args);
    while (st.step()) {
    }
    return sqlite3_changes64(m_db);
}

Json Database::rows(const QString &sql, const SqlArgs &args)
{
    Statement st(*m_statements, m_db, sql);
    st.bind(args);
    Json out = Json::array();
    while (st.step())
        out.push_back(st.row());
    return out;
}

void Database::eachRow(const QString &sql, const SqlArgs &args, const std::function<void(const SqlRow &)> &visit)
{
    Statement st(*m_statements, m_db, sql);
    st.bind(args);
    while (st.step())
        visit(SqlRow(st.handle(), st.layout()));
}

int SqlRow::source(const char *column) const
{
    const size_t n = m_layout.keys.size();
    for (size_t k = 0; k < n; ++k) {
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
    if (c < 0)
        return fallback;
    switch (sqlite3_column_type(m_stmt, c)) {
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)), sqlite3_column_bytes(m_stmt, c));
    case SQLITE_BLOB:
        return QString::fromLatin1(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, c)), sqlite3_column_bytes(m_stmt, c)).toBase64());
    default:
        return fallback;
    }
}

std::optional<qint64> SqlRow::optInteger(const char *column) const
{
    const int c = source(column);
    if (c < 0)
        return std::nullopt;
    switch (sqlite3_column_type(m_stmt, c)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, c));
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(m_stmt, c);
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

double SqlRow::real(const char *column, double fallback) const
{
    const int c = source(column);
    if (c < 0)
        return fallback;
    switch (sqlite3_column_type(m_stmt, c)) {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_stmt, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, c);
    default:
        return fallback;
    }
}

std::optional<Json> Database::one(const QString &sql, const SqlArgs &args)
{
    Statement st(*m_statements, m_db, sql);
    st.bind(args);
    if (!st.step())
        return std::nullopt;
    Json row = st.row();
    while (st.step()) {
    }
    return row;
}

QVariant Database::scalar(const QString &sql, const SqlArgs &args)
{
    Statement st(*m_statements, m_db, sql);
    st.bind(args);
    if (!st.step())
        return {};
    QVariant v = st.first();
    while (st.step()) {
    }
    return v;
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::tableExists(const QString &name)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {name}).toLongLong() > 0;
}

QStringList Database::columnsOf(const QString &table)
{
    QStringList out;
    const Json info = rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const Json &r : info)
        out << QString::fromStdString(r["name"].get<std::string>());
    return out;
}

std::optional<QString> Database::setting(const QString &key)
{
    const QVariant v = scalar(QStringLiteral("SELECT value FROM backend_settings WHERE key = ?"), {key});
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
    // The outer level is a real transaction; inner levels are savepoints, so a nested
    // failure that the caller catches undoes only its own writes.
    const bool outer = m_depth == 0;
    const QString savepoint = QStringLiteral("sp_%1").arg(m_depth);
    execScript(outer ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + savepoint);
    ++m_depth;
    try {
        body();
    } catch (...) {
        --m_depth;
        const QByteArray undo = outer ? QByteArray("ROLLBACK")
                                      : ("ROLLBACK TO " + savepoint + "; RELEASE " + savepoint).toUtf8();
        char *ignored = nullptr;
        sqlite3_exec(m_db, undo.constData(), nullptr, nullptr, &ignored);
        sqlite3_free(ignored);
        throw;
    }
    --m_depth;
    execScript(outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint);
    if (outer && m_afterCommit)
        m_afterCommit();
}

} // namespace kelvra::backend
