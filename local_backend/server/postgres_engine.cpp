/*
 * Runs the backend's SQLite-style SQL on a PostgreSQL connection through libpq. run() has the text
 * translated by rewritten(), binds the arguments as $n values and hands each returned row to the
 * visitor through a PostgresRowReader, which turns the server's text back into plain values.
 * Translation can ask keysOf() for a table's columns and key, and those lookups go through run()
 * themselves. open() sets up the session and installs the compatibility schema before it hands an
 * engine out. Statements the server refuses surface as DatabaseError with SQLite's result codes.
 */
#include "local_backend/server/postgres_engine.h"

#include "local_backend/server/database.h"
#include "local_backend/server/postgres_compat.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kelvra::backend {

namespace {

// The type OIDs of pg_type that rows and values are read and bound by.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;
constexpr Oid kJson = 114;
constexpr Oid kJsonb = 3802;

// SQLite's result codes, which callers of both engines read.
constexpr int kError = 1;
constexpr int kConstraint = 19;

// Maps a SQLSTATE to the kind of constraint that was broken; empty means the error was not about a
// constraint, or had no state.
QString constraintOf(const char *state)
{
    const std::string s = state ? state : "";
    if (s == "23505")
        return QStringLiteral("unique");
    if (s == "23502")
        return QStringLiteral("notnull");
    if (s == "23514")
        return QStringLiteral("check");
    if (s == "23503")
        return QStringLiteral("foreignkey");
    // Class 23 holds the integrity violations, so the rest of it, such as 23P01 for an exclusion
    // constraint, is still reported as a constraint. It must come after the exact codes, which
    // share the prefix.
    if (s.rfind("23", 0) == 0)
        return QStringLiteral("other");
    return {};
}

// The result, or DatabaseError with the server's message and the statement it refused
// (the backend's own text: values are bound, never written into it).
struct Result {
    PGresult *result;
    // Takes ownership of the result, which may be null: PQclear accepts that. Copying is deleted
    // because two owners would clear the same result twice.
    explicit Result(PGresult *r) : result(r) {}
    ~Result() { PQclear(result); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
};

void check(pg_conn *connection, const Result &r, const QString &statement)
{
    // libpq gives no result at all when it runs out of memory or cannot send the command; the
    // message then has to come from the connection.
    const ExecStatusType status = r.result ? PQresultStatus(r.result) : PGRES_FATAL_ERROR;
    // Any other status throws, PGRES_EMPTY_QUERY included, so an empty statement counts as an
    // error here.
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return;
    const char *state = r.result ? PQresultErrorField(r.result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(r.result ? PQresultErrorMessage(r.result) : PQerrorMessage(connection)).trimmed();
    const QString constraint = constraintOf(state);
    throw DatabaseError(QStringLiteral("%1 [%2] in: %3").arg(message, QString::fromLatin1(state ? state : "?"), statement.left(400)),
                        constraint.isEmpty() ? kError : kConstraint, constraint);
}

// Reads the whole text as a 64-bit integer: "12" gives 12, while "12.5", "1e+15" and a value out
// of range give nothing. The text is not copied, only looked at during the call.
std::optional<qint64> integerText(const char *text)
{
    bool ok = false;
    const qint64 v = QByteArray::fromRawData(text, qsizetype(qstrlen(text))).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// A row of a result, read by its columns' type OIDs: integers (and booleans, as SQLite
// keeps them) as integers, a numeric as an integer when it has no fraction, bytes as Base64.
class PostgresRowReader final : public RowReader {
public:
    PostgresRowReader(PGresult *result, int row) : m_result(result), m_row(row) {}

    Json json(int c) const override
    {
        // PQgetvalue gives an empty string for NULL, so NULL has to be told apart before any value
        // is read.
        if (PQgetisnull(m_result, m_row, c))
            return Json(nullptr);
        switch (PQftype(m_result, c)) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return Json(integer(c).value_or(0));
        case kFloat4:
        case kFloat8:
            return Json(real(c).value_or(0));
        case kNumeric:
            // A numeric prints with its scale: 7 becomes the integer 7, but 7.00 is refused by
            // integerText and becomes the real 7.0, as does a whole number too large for 64 bits.
            if (const auto whole = integerText(raw(c)))
                return Json(*whole);
            return Json(real(c).value_or(0));
        case kBytea:
            return Json(bytes(c).toBase64().toStdString());
        case kJson:
        case kJsonb:
            return Json(jsonText(c).toStdString());
        default:
            return Json(std::string(raw(c), size_t(PQgetlength(m_result, m_row, c))));
        }
    }

    QVariant variant(int c) const override
    {
        if (PQgetisnull(m_result, m_row, c))
            return {};
        switch (PQftype(m_result, c)) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QVariant(integer(c).value_or(0));
        case kFloat4:
        case kFloat8:
            return QVariant(real(c).value_or(0));
        case kNumeric:
            if (const auto whole = integerText(raw(c)))
                return QVariant(*whole);
            return QVariant(real(c).value_or(0));
        case kBytea:
            return QVariant(bytes(c));
        case kJson:
        case kJsonb:
            return QVariant(QString::fromUtf8(jsonText(c)));
        default:
            return QVariant(QString::fromUtf8(raw(c), PQgetlength(m_result, m_row, c)));
        }
    }

    std::optional<QString> text(int c) const override
    {
        // Numbers and booleans give nothing, just as NULL does, so a caller cannot take "no text"
        // to mean NULL.
        if (PQgetisnull(m_result, m_row, c) || isNumber(PQftype(m_result, c)))
            return std::nullopt;
        if (PQftype(m_result, c) == kBytea)
            return QString::fromLatin1(bytes(c).toBase64());
        if (PQftype(m_result, c) == kJson || PQftype(m_result, c) == kJsonb)
            return QString::fromUtf8(jsonText(c));
        return QString::fromUtf8(raw(c), PQgetlength(m_result, m_row, c));
    }

    std::optional<qint64> integer(int c) const override
    {
        if (PQgetisnull(m_result, m_row, c))
            return std::nullopt;
        const Oid type = PQftype(m_result, c);
        if (type == kBool)
            return raw(c)[0] == 't' ? 1 : 0;
        if (type == kInt2 || type == kInt4 || type == kInt8 || type == kOid)
            return integerText(raw(c));
        if (type == kFloat4 || type == kFloat8 || type == kNumeric) {
            // A real can be whole and still not print as digits: 1000000000000000 comes as
            // "1e+15", which only the second step, through double, can read.
            if (const auto whole = integerText(raw(c)))
                return whole;
            return integralReal(QByteArray(raw(c)).toDouble());
        }
        // Text is not converted, even when it holds digits.
        return std::nullopt;
    }

    std::optional<double> real(int c) const override
    {
        if (PQgetisnull(m_result, m_row, c) || !isNumber(PQftype(m_result, c)))
            return std::nullopt;
        if (PQftype(m_result, c) == kBool)
            return raw(c)[0] == 't' ? 1.0 : 0.0;
        const QByteArray text(raw(c));
        if (text == "NaN")
            return std::nan("");
        if (text == "Infinity" || text == "-Infinity")
            return text.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
        return text.toDouble();
    }

private:
    static bool isNumber(Oid type)
    {
        return type == kBool || type == kInt2 || type == kInt4 || type == kInt8 || type == kOid || type == kFloat4
               || type == kFloat8 || type == kNumeric;
    }
    const char *raw(int c) const { return PQgetvalue(m_result, m_row, c); }
    // JSON the server built, written compact as SQLite writes its own (the server puts
    // spaces and line breaks between items).
    QByteArray jsonText(int c) const
    {
        const QByteArray text(raw(c), PQgetlength(m_result, m_row, c));
        // Text that parseJson cannot read is passed on as the server sent it.
        const std::optional<Json> parsed = parseJson(text);
        return parsed ? QByteArray::fromStdString(compactJson(*parsed)) : text;
    }
    QByteArray bytes(int c) const
    {
        size_t length = 0;
        // Decodes the server's text form of bytea into memory that libpq allocates; it is copied
        // out and then released with PQfreemem, not free() or delete.
        unsigned char *decoded = PQunescapeBytea(reinterpret_cast<const unsigned char *>(raw(c)), &length);
        QByteArray out(reinterpret_cast<const char *>(decoded), qsizetype(length));
        PQfreemem(decoded);
        return out;
    }

    // Borrowed: the reader is valid only while the Result that owns this is alive, so a visitor
    // must not keep it.
    PGresult *m_result;
    int m_row;
};

// The values with the types SQLite gives them: integers and booleans as bigint, reals
// as double precision, bytes as bytea; text is left for the server to read by its place.
struct BoundValues {
    std::vector<Oid> types;
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    explicit BoundValues(const SqlArgs &args)
    {
        const size_t n = args.size();
        types.resize(n, 0);
        texts.resize(n);
        // A null pointer is how libpq takes NULL, so an argument skipped below is sent as NULL
        // with its type left open. An empty string still gets a pointer and stays distinct from
        // NULL.
        values.resize(n, nullptr);
        lengths.resize(n, 0);
        formats.resize(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant &v = args[i];
            if (v.isNull() || !v.isValid())
                continue;
            switch (v.typeId()) {
            case QMetaType::Bool:
                types[i] = kInt8;
                texts[i] = v.toBool() ? "1" : "0";
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::ULong:
                types[i] = kInt8;
                texts[i] = QByteArray::number(v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                types[i] = kFloat8;
                // 17 significant digits are enough to read back the very same double.
                texts[i] = QByteArray::number(v.toDouble(), 'g', 17);
                break;
            case QMetaType::QByteArray:
                types[i] = kBytea;
                texts[i] = v.toByteArray();
                // Bytes go in binary format, with their length, so zero bytes need no escaping.
                // The other values are sent as text, whose end libpq finds by its closing zero.
                formats[i] = 1;
                break;
            default:
                texts[i] = v.toString().toUtf8();
                break;
            }
            // Points into texts, which got its full size before the loop; growing it later could
            // leave these pointers dangling.
            values[i] = texts[i].constData();
            lengths[i] = int(texts[i].size());
        }
    }
};

// The layout of a result's columns: a name twice keeps its first place and the last
// value, as on SQLite; a hidden rowid is left out unless the statement names it.
RowLayout layoutOf(PGresult *result, bool hidesRowid)
{
    RowLayout layout;
    const int n = PQnfields(result);
    for (int c = 0; c < n; ++c) {
        std::string name = PQfname(result, c);
        if (hidesRowid && name == "rowid")
            continue;
        const auto seen = std::find(layout.keys.begin(), layout.keys.end(), name);
        if (seen == layout.keys.end()) {
            layout.keys.push_back(std::move(name));
            layout.sources.push_back(c);
        } else {
            // For the columns id, name, id the keys are id, name and the sources 2, 1: the second
            // id replaces the source of the first but not its place.
            layout.sources[size_t(seen - layout.keys.begin())] = c;
        }
    }
    return layout;
}

// Takes the place of libpq's default receiver, which prints notices to stderr.
void noticeIgnored(void *, const PGresult *) {}

} // namespace

void usePostgresEngine()
{
    // The return type is spelled out because open() gives a pointer to PostgresEngine, which has
    // to be converted to the base type the factory promises. A failed open gives nullptr, with the
    // reason in error.
    Database::setServerEngine([](const QString &address, QString *error) -> std::unique_ptr<DatabaseEngine> {
        return PostgresEngine::open(address, error);
    });
}

PostgresEngine::PostgresEngine(pg_conn *connection) : m_connection(connection)
{
}

PostgresEngine::~PostgresEngine()
{
    PQfinish(m_connection);
}

std::unique_ptr<PostgresEngine> PostgresEngine::open(const QString &address, QString *error)
{
    pg_conn *connection = PQconnectdb(address.toUtf8().constData());
    // A failed connection is usually still an object: it carries the error message and has to be
    // closed, so the message is read before PQfinish. A null one means out of memory, and PQfinish
    // accepts it.
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        if (error)
            *error = QStringLiteral("cannot connect to %1: %2")
                         .arg(Database::shownLocation(address), QString::fromUtf8(connection ? PQerrorMessage(connection) : "out of memory").trimmed());
        PQfinish(connection);
        return nullptr;
    }
    PQsetNoticeReceiver(connection, &noticeIgnored, nullptr);
    // The engine owns the connection from here on, so each way out of the setup below closes it,
    // thrown errors included.
    std::unique_ptr<PostgresEngine> engine(new PostgresEngine(connection));
    try {
        // Times are read and written in UTC, as SQLite's functions do; the compatibility
        // schema comes after the database's own, so its tables are found first.
        engine->execScript(QStringLiteral("SET TimeZone = 'UTC'; SET client_min_messages = warning; "
                                          "SET search_path = \"$user\", public, kelvra_sqlite"));
        engine->installCompatibility();
        engine->execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS kelvra_schema_version (version BIGINT NOT NULL)"));
    } catch (const DatabaseError &e) {
        if (error)
            *error = QStringLiteral("cannot use the database %1: %2").arg(Database::shownLocation(address), e.message());
        return nullptr;
    }
    return engine;
}

void PostgresEngine::installCompatibility()
{
    // One process installs a new script at a time; the others find it done.
    Result lock(PQexec(m_connection, "BEGIN; SELECT pg_advisory_xact_lock(7395120001)"));
    check(m_connection, lock, QStringLiteral("lock"));
    try {
        // The version of the installed script is kept as the comment on the schema itself. No row
        // means the schema does not exist yet.
        Result installed(PQexec(m_connection, "SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = 'kelvra_sqlite'"));
        check(m_connection, installed, QStringLiteral("compatibility version"));
        const QString wanted = QStringLiteral("kelvra compatibility %1").arg(postgres_compat::kVersion);
        // A schema without a comment reads as an empty string and so counts as different. Any
        // other version is replaced, a higher one as well as a lower one.
        if (PQntuples(installed.result) == 0 || QString::fromUtf8(PQgetvalue(installed.result, 0, 0)) != wanted) {
            // Lets a function be created before another one that its body calls. LOCAL ends the
            // setting with this transaction.
            Result off(PQexec(m_connection, "SET LOCAL check_function_bodies = off"));
            check(m_connection, off, QStringLiteral("check_function_bodies"));
            // A piece may hold several statements that end in ";;" within it; PQexec runs them in
            // turn, stops at the first failure and returns that error.
            for (const QString &statement : postgres_compat::script().split(QStringLiteral("\n;;\n"), Qt::SkipEmptyParts)) {
                QString text = statement.trimmed();
                if (text.endsWith(QLatin1String(";;")))
                    text.chop(2);
                // PQexec answers an empty command with PGRES_EMPTY_QUERY, which check() would
                // throw on.
                if (text.isEmpty())
                    continue;
                Result r(PQexec(m_connection, text.toUtf8().constData()));
                check(m_connection, r, text);
            }
            // Written last and in the same transaction, so the mark appears only together with the
            // whole script.
            Result mark(PQexec(m_connection, QStringLiteral("COMMENT ON SCHEMA kelvra_sqlite IS '%1'").arg(wanted).toUtf8().constData()));
            check(m_connection, mark, QStringLiteral("compatibility version"));
        }
    } catch (...) {
        // Undoes a half-made install and gives up the advisory lock, which lasts as long as the
        // transaction. Its own result is dropped so that the first error is the one thrown on.
        PQclear(PQexec(m_connection, "ROLLBACK"));
        throw;
    }
    Result commit(PQexec(m_connection, "COMMIT"));
    check(m_connection, commit, QStringLiteral("COMMIT"));
}

std::shared_ptr<const std::vector<PostgresStatement>> PostgresEngine::rewritten(const QString &sql)
{
    if (const auto found = m_rewritten.constFind(sql); found != m_rewritten.constEnd())
        return *found;
    auto statements = std::make_shared<const std::vector<PostgresStatement>>(
        toPostgres(sql, [this](const QString &table) { return keysOf(table); }));
    // Keeps the cache bounded by emptying it at once when it holds more than 4096 texts. Callers
    // share ownership of their list, so one still being run survives this.
    if (m_rewritten.size() > 4096)
        m_rewritten.clear();
    m_rewritten.insert(sql, statements);
    return statements;
}

qint64 PostgresEngine::run(const QString &sql, const SqlArgs &args, const RowVisitor &visit)
{
    const auto statements = rewritten(sql);
    // Overwritten by each statement, so the last one decides the answer. For a SELECT it is the
    // number of rows returned.
    qint64 changed = 0;
    const BoundValues bound(args);
    for (const PostgresStatement &statement : *statements) {
        // A statement names only the values it uses: the rest are not sent.
        int used = 0;
        // Finds the highest $n in the text: "$2 ... $10" gives 10. A '$' with no digit after it,
        // as in the JSON path '$.name', is passed over.
        for (qsizetype i = statement.text.indexOf(QLatin1Char('$')); i >= 0; i = statement.text.indexOf(QLatin1Char('$'), i + 1)) {
            qsizetype j = i + 1;
            while (j < statement.text.size() && statement.text[j].isDigit())
                ++j;
            if (j > i + 1)
                used = std::max(used, statement.text.mid(i + 1, j - i - 1).toInt());
        }
        // A literal such as '$5' is counted too, so the number is held to the arguments there are;
        // reading past the bound arrays is ruled out that way.
        used = std::min(used, int(args.size()));
        // The final 0 asks for results as text, the form PostgresRowReader parses.
        Result r(PQexecParams(m_connection, statement.text.toUtf8().constData(), used, bound.types.data(), bound.values.data(),
                              bound.lengths.data(), bound.formats.data(), 0));
        check(m_connection, r, statement.text);
        changed = QByteArray(PQcmdTuples(r.result)).toLongLong();
        if (visit && PQresultStatus(r.result) == PGRES_TUPLES_OK) {
            const RowLayout layout = layoutOf(r.result, statement.hidesRowid);
            const int rows = PQntuples(r.result);
            for (int row = 0; row < rows; ++row)
                visit(layout, PostgresRowReader(r.result, row));
        }
    }
    return changed;
}

void PostgresEngine::execScript(const QString &sql)
{
    // A schema change may change a table's keys.
    m_keys.clear();
    for (const PostgresStatement &statement : toPostgres(sql, [this](const QString &table) { return keysOf(table); })) {
        Result r(PQexec(m_connection, statement.text.toUtf8().constData()));
        check(m_connection, r, statement.text);
    }
}

qint64 PostgresEngine::lastInsertId()
{
    // A bare lastval() fails when the session has not used a sequence yet, and that would abort
    // the open transaction. The installed function catches the error and gives 0.
    Result r(PQexec(m_connection, "SELECT kelvra_sqlite.sqlite_last_insert_rowid()"));
    check(m_connection, r, QStringLiteral("last insert id"));
    return integerText(PQgetvalue(r.result, 0, 0)).value_or(0);
}

void PostgresEngine::begin()
{
    Result r(PQexec(m_connection, "BEGIN"));
    check(m_connection, r, QStringLiteral("BEGIN"));
}

void PostgresEngine::rollbackQuietly(const QString &sql)
{
    // Neither checks nor throws, so it can run while another error is being handled.
    PQclear(PQexec(m_connection, sql.toUtf8().constData()));
}

bool PostgresEngine::tableExists(const QString &name)
{
    // current_schema() is the first schema on the search path that exists, so tables in
    // kelvra_sqlite are not found here.
    bool found = false;
    run(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = ?"), {name},
        [&found](const RowLayout &, const RowReader &) { found = true; });
    return found;
}

QStringList PostgresEngine::tableNames()
{
    QStringList out;
    run(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"), {},
        [&out](const RowLayout &, const RowReader &row) { out << row.text(0).value_or(QString()); });
    return out;
}

QStringList PostgresEngine::columnsOf(const QString &table)
{
    QStringList out;
    run(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                       "AND table_name = ? AND column_name <> 'rowid' ORDER BY ordinal_position"),
        {table}, [&out](const RowLayout &, const RowReader &row) { out << row.text(0).value_or(QString()); });
    return out;
}

TableKeys PostgresEngine::keysOf(const QString &table)
{
    if (const auto found = m_keys.constFind(table); found != m_keys.constEnd())
        return *found;
    TableKeys keys;
    keys.columns = columnsOf(table);
    // Uses the row count that run() gives for a SELECT: one matching column makes it 1.
    keys.hiddenRowid = run(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                          "AND table_name = ? AND column_name = 'rowid'"),
                           {table}, {})
                       > 0;
    // The primary key, else the first unique index, in its own column order.
    run(QStringLiteral("SELECT a.attname AS name FROM pg_index i "
                       "JOIN pg_class c ON c.oid = i.indrelid AND c.relname = ? AND c.relnamespace = current_schema()::regnamespace "
                       "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
                       "WHERE i.indexrelid = (SELECT j.indexrelid FROM pg_index j WHERE j.indrelid = i.indrelid AND j.indisunique "
                       "ORDER BY j.indisprimary DESC, j.indexrelid LIMIT 1) "
                       "ORDER BY array_position(i.indkey::int2[], a.attnum)"),
        {table}, [&keys](const RowLayout &, const RowReader &row) { keys.key << row.text(0).value_or(QString()); });
    // Kept until execScript() empties the cache; a table with no unique index is stored too, with
    // an empty key.
    m_keys.insert(table, keys);
    return keys;
}

qint64 PostgresEngine::schemaVersion()
{
    // The aggregate gives one row even on an empty table, so reading row 0 is sound and a new
    // database has version 0.
    Result r(PQexec(m_connection, "SELECT coalesce(max(version), 0) FROM kelvra_schema_version"));
    check(m_connection, r, QStringLiteral("schema version"));
    return integerText(PQgetvalue(r.result, 0, 0)).value_or(0);
}

void PostgresEngine::setSchemaVersion(qint64 version)
{
    // Deleting first keeps the table at a single row.
    execScript(QStringLiteral("DELETE FROM kelvra_schema_version; INSERT INTO kelvra_schema_version VALUES (%1)").arg(version));
}

} // namespace kelvra::backend
