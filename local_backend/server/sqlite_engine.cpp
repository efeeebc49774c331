/*
 * Runs the backend's SQL on one SQLite connection and passes each result row to a visitor. run()
 * borrows a compiled statement from the cache, binds the values, steps through the rows and gives
 * the statement back when its holder goes out of scope. Scripts without values go through
 * execScript, past the cache. Errors from SQLite become a DatabaseError carrying the primary code,
 * except in rollbackQuietly, which drops them. The engine owns the connection, and one opened by
 * open() has no mutex of its own, so two threads must not use it at once.
 */
#include "local_backend/server/sqlite_engine.h"

#include <QCollator>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace kelvra::backend {

namespace {

// Needs the extended code, as the primary one says just that some constraint failed. Kinds without
// a case, such as a trigger's RAISE(ABORT), come out as "other".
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

// Reads the connection's last error, so call it straight after the failing call, before another
// call on the same connection replaces the code and message.
[[noreturn]] void fail(sqlite3 *db, const QString &context)
{
    const int extended = sqlite3_extended_errcode(db);
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff gives
    // 19, SQLITE_CONSTRAINT.
    const int primary = extended & 0xff;
    const QString text = context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    throw DatabaseError(text, primary, primary == SQLITE_CONSTRAINT ? constraintKind(extended) : QString());
}

// Unicode-aware lower case, so case-insensitive matching also folds "É" to "é".
void unicodeLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL stays NULL, as with SQLite's own lower(), rather than turning into an empty text.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray lower = QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toLower().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; lower is gone when this function
    // returns.
    sqlite3_result_text(ctx, lower.constData(), int(lower.size()), SQLITE_TRANSIENT);
}

// The Portuguese word order of the hosted database's text collation.
int portugueseCompare(void *, int leftBytes, const void *left, int rightBytes, const void *right)
{
    // Built on the first comparison and kept, since a sort calls this function many times.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Texts that differ just in case may compare as equal, so a query that needs a fixed order
        // among them needs a second sort key.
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
class SqliteEngine::StatementCache {
public:
    explicit StatementCache(sqlite3 *db) : m_db(db) {}
    ~StatementCache() { clear(); }

    // A statement of its own to the caller until give() takes it back.
    sqlite3_stmt *take(const QString &sql)
    {
        // Taking removes the entry, so a visitor that runs the same text again finds none and
        // compiles a second copy instead of resetting the one in progress.
        if (sqlite3_stmt *idle = m_idle.take(sql))
            return idle;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        // Compiles the first statement of the text and ignores what follows it; several statements
        // in one text belong in execScript.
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
        // The result is ignored on purpose: reset repeats the error of the last step, which step()
        // has already thrown.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // A full cache is emptied whole instead of tracking which entry is oldest. Statements in
        // use are not in the map, so they are untouched.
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

// Holds a cached statement for one run. The destructor also gives it back when bind, step or the
// visitor throws, so an error leaves no statement open with its locks.
class Statement {
public:
    Statement(SqliteEngine::StatementCache &cache, sqlite3 *db, const QString &sql)
        : m_cache(cache), m_sql(sql), m_db(db), m_stmt(cache.take(sql))
    {
    }
    ~Statement() { m_cache.give(m_sql, m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // args[0] goes to parameter 1, args[1] to 2 and so on. Parameters without a value stay NULL,
    // since give() cleared the old bindings; a value too many fails with SQLITE_RANGE.
    void bind(const SqlArgs &args)
    {
        for (int i = 0; i < int(args.size()); ++i) {
            const QVariant &v = args[size_t(i)];
            const int slot = i + 1;
            int rc = SQLITE_OK;
            // To store NULL, pass an empty QVariant. In Qt 6 a variant holding a null QString is
            // not null itself, and is bound below as an empty text.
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
                    // The 64-bit call keeps a UInt such as 4294967295 as it is, where the 32-bit
                    // one would store -1.
                    rc = sqlite3_bind_int64(m_stmt, slot, v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(m_stmt, slot, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    // SQLite copies the bytes, because b ends with this case. The explicit size
                    // keeps zero bytes inside the value.
                    rc = sqlite3_bind_blob(m_stmt, slot, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                // Strings and the remaining types are stored in their toString() form.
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
        // A lock that another connection still holds after the busy timeout also ends up here, as
        // SQLITE_BUSY.
        fail(m_db, QStringLiteral("step"));
    }

    // Ask for it after the first step(): that step may compile a cached statement again after a
    // schema change, and SELECT * can then have other columns.
    const RowLayout &layout()
    {
        if (!m_layoutRead)
            readLayout();
        return m_layout;
    }

    [[nodiscard]] sqlite3_stmt *handle() const { return m_stmt; }

private:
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
                // A repeated name keeps its first place but takes the last column's value: for
                // columns id, name, id the keys are id, name and the sources 2, 1.
                m_layout.sources[size_t(seen - m_layout.keys.begin())] = c;
            }
        }
    }

    SqliteEngine::StatementCache &m_cache;
    // A reference, not a copy: the text must outlive this object, as the parameter of run() does.
    const QString &m_sql;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_layoutRead = false;
    RowLayout m_layout;
};

// The row a statement stands on, read by SQLite's own type of each value.
class SqliteRowReader final : public RowReader {
public:
    explicit SqliteRowReader(sqlite3_stmt *stmt) : m_stmt(stmt) {}

    Json json(int c) const override
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            return Json(qint64(sqlite3_column_int64(m_stmt, c)));
        case SQLITE_FLOAT:
            return Json(sqlite3_column_double(m_stmt, c));
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
            // The size is asked for after the text, because fetching the text may convert the
            // value and change its length.
            return Json(std::string(text, size_t(sqlite3_column_bytes(m_stmt, c))));
        }
        case SQLITE_BLOB:
            // JSON has no byte type, so a blob travels as Base64; text() does the same, while
            // variant() keeps the raw bytes.
            return Json(bytes(c).toBase64().toStdString());
        default:
            return Json(nullptr);
        }
    }

    QVariant variant(int c) const override
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_stmt, c)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, c));
        case SQLITE_TEXT: return QVariant(plainText(c));
        case SQLITE_BLOB: return QVariant(bytes(c));
        default: return {};
        }
    }

    // Numbers give no value here rather than their digits: a stored 42 reads as nullopt, the same
    // as NULL.
    std::optional<QString> text(int c) const override
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_TEXT: return plainText(c);
        case SQLITE_BLOB: return QString::fromLatin1(bytes(c).toBase64());
        default: return std::nullopt;
        }
    }

    // Text is not parsed: a stored '42' gives nullopt.
    std::optional<qint64> integer(int c) const override
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(m_stmt, c));
        case SQLITE_FLOAT:
            return integralReal(sqlite3_column_double(m_stmt, c));
        default:
            return std::nullopt;
        }
    }

    std::optional<double> real(int c) const override
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        // Exact up to 2^53; beyond it neighbours merge, so 9007199254740993 becomes
        // 9007199254740992.
        case SQLITE_INTEGER: return double(sqlite3_column_int64(m_stmt, c));
        case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, c);
        default: return std::nullopt;
        }
    }

private:
    QString plainText(int c) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)), sqlite3_column_bytes(m_stmt, c));
    }
    // Copies the blob, since SQLite's pointer ends with the next step. An empty blob gives a null
    // pointer with size 0, which makes an empty array.
    QByteArray bytes(int c) const
    {
        return {static_cast<const char *>(sqlite3_column_blob(m_stmt, c)), sqlite3_column_bytes(m_stmt, c)};
    }

    // Borrowed from the Statement, and moves with it: after each step the same reader shows the
    // next row, so a visitor must copy what it wants to keep.
    sqlite3_stmt *m_stmt;
};

} // namespace

SqliteEngine::SqliteEngine(sqlite3 *db, bool inMemory)
    : m_db(db), m_inMemory(inMemory), m_statements(std::make_unique<StatementCache>(db))
{
}

SqliteEngine::~SqliteEngine()
{
    // Members are destroyed after this body, so the cache is emptied by hand first; with
    // statements still open, sqlite3_close_v2 would put off the real closing.
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

// Returns null on failure, with the reason in *error when error is given. A missing file is
// created empty, not reported.
std::unique_ptr<SqliteEngine> SqliteEngine::open(const QString &file, QString *error)
{
    const QByteArray path = file.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot open the database %1: %2").arg(file, QString::fromUtf8(sqlite3_errmsg(db)));
        // SQLite usually hands out a connection even when opening fails; it holds the message read
        // above and must still be closed.
        sqlite3_close(db);
        return nullptr;
    }
    const bool inMemory = file == QLatin1String(":memory:");
    // The file holds password hashes and the token signing secret: its owner alone may
    // read it (SQLite gives its journal files the same permissions).
    if (!inMemory)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Results now carry their kind above the low byte, so comparing one with a primary error code
    // needs & 0xff first.
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 5000 ms for another connection's lock before giving SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    // Collations and functions belong to the connection, not the file, so they must be registered
    // before any statement that names them is compiled.
    sqlite3_create_collation(db, "pt_br", SQLITE_UTF8, nullptr, &portugueseCompare);
    sqlite3_create_function(db, "unicode_lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &unicodeLower, nullptr, nullptr);
    // From here the engine owns the connection, so the early return in the catch below closes it
    // too.
    std::unique_ptr<SqliteEngine> engine(new SqliteEngine(db, inMemory));
    try {
        // LIKE is case-sensitive as in Postgres; ILIKE folds case itself.
        engine->execScript(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA case_sensitive_like = ON;"));
        // With WAL, readers go on while one connection writes. With synchronous NORMAL a power cut
        // may lose the last commits but does not corrupt the file.
        if (!inMemory)
            engine->execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"));
        // A file that is not a database fails here rather than on the first request.
        engine->run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, {});
    } catch (const DatabaseError &e) {
        // Junk where the schema lies fails here, before the page check: the same damage.
        const int primary = e.code() & 0xff;
        // Just these two codes mean damage; a locked file, for one, gets the second message.
        if (error)
            *error = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB
                ? QStringLiteral("the database %1 is damaged: %2").arg(file, e.message())
                : QStringLiteral("cannot use the database %1: %2").arg(file, e.message());
        return nullptr;
    }
    return engine;
}

qint64 SqliteEngine::run(const QString &sql, const SqlArgs &args, const RowVisitor &visit)
{
    Statement st(*m_statements, m_db, sql);
    st.bind(args);
    const SqliteRowReader reader(st.handle());
    // Steps to the end even without a visitor, so the statement takes full effect. A visitor can
    // stop early just by throwing.
    while (st.step()) {
        if (visit)
            visit(st.layout(), reader);
    }
    // Meaningful after INSERT, UPDATE or DELETE. Other statements leave the count alone: a SELECT
    // after a DELETE of 3 rows returns 3 again.
    return sqlite3_changes64(m_db);
}

// Runs the statements in order and stops at the first that fails; what the earlier ones did stays
// unless a transaction surrounds them. The error names no constraint kind, unlike one from run().
void SqliteEngine::execScript(const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "error");
        sqlite3_free(message);
        const int extended = sqlite3_extended_errcode(m_db);
        throw DatabaseError(QStringLiteral("exec: ") + text, extended & 0xff);
    }
}

qint64 SqliteEngine::lastInsertId()
{
    // Belongs to the connection, and an INSERT OR IGNORE that skips its row leaves the previous id
    // in place.
    return sqlite3_last_insert_rowid(m_db);
}

void SqliteEngine::begin()
{
    // Takes the write lock at once, where the busy timeout can wait for it. A plain BEGIN would
    // ask at the first write, which can fail midway if another connection wrote since the first
    // read. BEGIN inside an open transaction is an error.
    execScript(QStringLiteral("BEGIN IMMEDIATE"));
}

// Errors are dropped because SQLite may already have rolled back by itself, for instance on a full
// disk, and ROLLBACK then fails.
void SqliteEngine::rollbackQuietly(const QString &sql)
{
    char *ignored = nullptr;
    sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &ignored);
    sqlite3_free(ignored);
}

bool SqliteEngine::tableExists(const QString &name)
{
    bool found = false;
    run(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {name},
        [&found](const RowLayout &, const RowReader &) { found = true; });
    return found;
}

// SQLite's own tables, such as sqlite_sequence, are listed too when they exist.
QStringList SqliteEngine::tableNames()
{
    QStringList out;
    run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {},
        [&out](const RowLayout &, const RowReader &row) { out << row.text(0).value_or(QString()); });
    return out;
}

QStringList SqliteEngine::columnsOf(const QString &table)
{
    QStringList out;
    run(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table},
        [&out](const RowLayout &, const RowReader &row) { out << row.text(0).value_or(QString()); });
    return out;
}

// A new database reads as 0.
qint64 SqliteEngine::schemaVersion()
{
    qint64 version = 0;
    run(QStringLiteral("PRAGMA user_version"), {}, [&version](const RowLayout &, const RowReader &row) {
        version = row.integer(0).value_or(0);
    });
    return version;
}

void SqliteEngine::setSchemaVersion(qint64 version)
{
    execScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// An empty result means no damage was found. quick_check skips comparing indexes with their
// tables, which makes it faster than integrity_check.
QString SqliteEngine::damage()
{
    if (m_inMemory)
        return {};
    QString verdict;
    run(QStringLiteral("PRAGMA quick_check"), {}, [&verdict](const RowLayout &, const RowReader &row) {
        verdict += row.text(0).value_or(QString()) + QLatin1Char('\n');
    });
    // The verdict lists every damaged page; the first few name it.
    const QStringList lines = verdict.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A sound file gives the single row "ok", so the verdict "ok\n" splits into exactly this
    // one-item list.
    if (lines == QStringList{QStringLiteral("ok")})
        return {};
    return lines.mid(0, 3).join(QStringLiteral("; "));
}

void SqliteEngine::releaseCache()
{
    // The idle compiled statements first: they pin no page, but hold their own memory
    // (about 1 MB after a session through every page); each is compiled again when used.
    m_statements->clear();
    (void)sqlite3_db_release_memory(m_db);
}

QByteArray SqliteEngine::image()
{
    if (!m_inMemory)
        return DatabaseEngine::image();
    sqlite3_int64 size = 0;
    // Flags of 0 ask for a separate copy, which is ours to free; out copies it again, so the image
    // briefly exists twice beside the database.
    unsigned char *bytes = sqlite3_serialize(m_db, "main", &size, 0);
    if (!bytes)
        fail(m_db, QStringLiteral("image"));
    QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return out;
}

// Replaces the whole content of an in-memory database; other cases go to the base class. Not for
// use inside a visitor or open transaction, where SQLite refuses with SQLITE_BUSY.
void SqliteEngine::restoreImage(const QByteArray &image)
{
    if (!m_inMemory || image.isEmpty()) {
        DatabaseEngine::restoreImage(image);
        return;
    }
    // Statements compiled against the old content go first.
    m_statements->clear();
    // Must come from SQLite's allocator: FREEONCLOSE frees it with sqlite3_free, and RESIZEABLE
    // lets later writes grow it with sqlite3_realloc64.
    auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    if (!bytes)
        throw DatabaseError(QStringLiteral("restore: out of memory"), SQLITE_NOMEM);
    std::memcpy(bytes, image.constData(), size_t(image.size()));
    // SQLite owns the copy from here, freeing it even when this fails.
    if (sqlite3_deserialize(m_db, "main", bytes, image.size(), image.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        fail(m_db, QStringLiteral("restore"));
}

} // namespace kelvra::backend
