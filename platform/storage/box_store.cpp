/*
 * Keeps named boxes of key and value pairs as rows of one SQLite table. openBox() opens the
 * database when needed and hands out a Box handle that stays in m_boxes, and the private entry
 * methods then serve that handle through statements prepared once per connection. Values are
 * encoded on the way in, and decoded on the way out through a cache keyed by their bytes. Db holds
 * the connection, statements and cache together, so closing drops all three, and db() throws until
 * init() has run. The statements are shared, so the reading methods finish theirs once the rows
 * are copied out.
 */
#include "platform/storage/box_store.h"

#include "platform/async/log_categories.h"
#include "platform/async/memory_relief.h"
#include "platform/storage/box_codec.h"
#include "platform/storage/damaged_file.h"
#include "platform/storage/store_file.h"
#include "platform/storage/store_write_failures.h"

#include <QCache>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>

namespace kelvra {

namespace {
// PRAGMA user_version of the files this code writes; a file of a later format is not
// read (nor written) by this build.
constexpr int kFormatVersion = 1;

// SQLITE_BUSY and SQLITE_LOCKED: the file is healthy but held by someone else, which
// must never make us move it aside.
bool isLockError(const QSqlError &error)
{
    // The driver gives SQLite's result code as decimal text, hence the comparison with strings.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

// Qt keeps connections in a process-wide table, where adding a name twice replaces the first
// connection. The atomic counter keeps names distinct even for stores opened on different threads.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kelvra_box_store_%1").arg(++counter);
}

[[noreturn]] void fail(const char *what, const QSqlError &error)
{
    throw BoxStoreError(std::string(what) + ": " + error.text().toStdString());
}

// A write the file did not take (a full disk, most often): the caller goes on from what it
// holds, and the student is told once that changes are not being kept.
[[noreturn]] void failWrite(const char *what, const QSqlError &error)
{
    // Reported before the throw, so the notice is made even when a caller swallows the exception.
    StoreWriteFailures::instance().report(QStringLiteral("boxes"), QLatin1String(what) + QStringLiteral(": ") + error.text());
    fail(what, error);
}
} // namespace

// Typed records, and other values of at least this many bytes, are kept decoded by their
// bytes: a box of records read again after one entry changed decodes only that entry.
// Keyed by content, the cache never answers for bytes that are no longer stored.
constexpr qsizetype kDecodedFrom = 1024;
// Budget of the decoded values, counted in their stored bytes plus a fixed cost per value
// for its decoded copy and the cache's own node.
constexpr qsizetype kDecodedBudget = 16 * 1024 * 1024;
// A 1000-byte record is charged 1256, so about 13,357 of them fit the 16,777,216 budget.
constexpr qsizetype kDecodedEntryCost = 256;

// Members are destroyed in reverse order, so the statements go before the handle they run on. They
// are optional because a QSqlQuery must be built on an open connection, which openDatabase() does.
struct BoxStore::Db {
    QString connection;
    QSqlDatabase handle;
    std::optional<QSqlQuery> put, get, contains, remove, clear, keys, values, count, exists;
    QCache<QByteArray, BoxValue> decoded{kDecodedBudget};
};

void BoxStore::registerAdapter(std::unique_ptr<BoxAdapter> adapter)
{
    // Runs first, so an adapter refused with an exception leaves the cache as it was.
    m_adapters.add(std::move(adapter));
    // A new adapter may read bytes another way.
    if (m_db)
        m_db->decoded.clear();
}

// A 30-byte record is cached at a cost of 286, while a plain value of 1000 bytes is decoded anew
// on each read. Decoding errors pass to the caller and nothing is cached.
BoxValue BoxStore::decode(const QByteArray &bytes, bool isRecord) const
{
    const qsizetype cost = bytes.size() + kDecodedEntryCost;
    // QCache deletes at once an object that costs more than its whole budget, so such values skip
    // it.
    if ((!isRecord && bytes.size() < kDecodedFrom) || cost > kDecodedBudget)
        return decodeBoxValue(bytes, &m_adapters);
    QCache<QByteArray, BoxValue> &decoded = db().decoded;
    // The cache owns the object and may evict it on a later insert, so a copy is returned, not the
    // pointer.
    if (const BoxValue *known = decoded.object(bytes))
        return *known;
    BoxValue value = decodeBoxValue(bytes, &m_adapters);
    decoded.insert(bytes, new BoxValue(value), cost);
    return value;
}

BoxStore::BoxStore(QString filePath) : m_filePath(std::move(filePath))
{
    // The relief callback touches the cache without a lock, so it is registered only when the
    // store is built on the application's thread. Other stores keep m_relief at 0. The database
    // itself is not opened here.
    if (QCoreApplication *app = QCoreApplication::instance(); app && QThread::currentThread() == app->thread()) {
        // The callback may run while the store is closed, hence the check of m_db. It captures
        // this, so the destructor has to unregister it.
        m_relief = memory_relief::add([this] {
            if (m_db)
                m_db->decoded.clear();
        });
    }
}

BoxStore::~BoxStore()
{
    memory_relief::remove(m_relief);
    close();
}

bool BoxStore::isInitialised() const
{
    // openDatabase() resets m_db after a failed attempt, so a non-null pointer means the
    // statements are prepared too.
    return m_db != nullptr;
}

void BoxStore::init()
{
    if (!m_db)
        openDatabase();
}

void BoxStore::close()
{
    // The Box objects stay in the map, so references handed out by openBox() remain valid and
    // openBox() can revive the same object later.
    for (auto &[name, box] : m_boxes)
        box->m_open = false;
    closeDatabase();
}

BoxStore::Db &BoxStore::db() const
{
    if (!m_db)
        throw BoxStoreError("the box store is not initialised");
    return *m_db;
}

void BoxStore::closeDatabase()
{
    if (!m_db)
        return;
    // Copied because reset() destroys the struct that holds the name, which removeDatabase() still
    // needs.
    const QString connection = m_db->connection;
    m_db->handle.close();
    m_db.reset(); // queries and the handle go before the connection is removed
    QSqlDatabase::removeDatabase(connection);
}

// Makes at most two attempts. If the first fails on a file that existed and is not locked, the
// file is moved aside and the second attempt creates an empty one. A file of a later format takes
// the same route, so its content is kept in the moved copy.
void BoxStore::openDatabase()
{
    // Returns an empty text when the file is open and usable, else what is wrong;
    // locked is set when the file is merely held by another connection.
    auto tryOpen = [this](bool &locked) -> QString {
        locked = false;
        // Asked before open(), which creates a missing file.
        const bool unwritten = isUnwrittenStoreFile(m_filePath);
        m_db = std::make_unique<Db>();
        m_db->connection = nextConnectionName();
        m_db->handle = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_db->connection);
        m_db->handle.setDatabaseName(m_filePath);
        if (!m_db->handle.open())
            return m_db->handle.lastError().text();
        // The empty suffix stands for the main file. The write-ahead log can hold the same
        // entries, so the side files get the same call.
        for (const char *suffix : {"", "-wal", "-shm"})
            keepFileToOwner(m_filePath + QLatin1String(suffix));
        QSqlQuery q(m_db->handle);
        auto run = [&](const QString &sql) -> bool {
            if (q.exec(sql))
                return true;
            locked = isLockError(q.lastError());
            return false;
        };
        // SQLite reads a file lazily, so open() can succeed on garbage and the check is what finds
        // it. The timeout comes first, so that a briefly held lock is waited out for up to a
        // second instead of failing at once.
        if (!run(QStringLiteral("PRAGMA busy_timeout = 1000")) || !run(QStringLiteral("PRAGMA quick_check")))
            return q.lastError().text();
        if (!q.next())
            return QStringLiteral("integrity check gave no answer");
        if (const QString verdict = q.value(0).toString(); verdict != QLatin1String("ok"))
            return QStringLiteral("integrity check: ") + verdict;
        // Ends the read this statement holds; the journal mode cannot be switched to WAL while
        // another read is active.
        q.finish();
        if (!run(QStringLiteral("PRAGMA user_version")) || !q.next())
            return q.lastError().text();
        const int version = q.value(0).toInt();
        q.finish();
        // Comes before the statements that change the journal mode, table or version. A fresh file
        // reports 0 and passes, 1 is current, and 2 is refused.
        if (version > kFormatVersion)
            return QStringLiteral("written in a later format (%1)").arg(version);
        // Lets the setup of an unwritten file go ahead without waiting for the disk. The level is
        // put to NORMAL below, before any entry can be written.
        if (unwritten && !run(QStringLiteral("PRAGMA synchronous = OFF")))
            return q.lastError().text();
        // type_id stays NULL for plain values. Rows lie in the order of (box, key), so reading one
        // box sorted by key is a single range scan.
        if (!run(QStringLiteral("PRAGMA journal_mode = WAL"))
            || !run(QStringLiteral("CREATE TABLE IF NOT EXISTS box_entries ("
                                   "box TEXT NOT NULL, key TEXT NOT NULL, type_id INTEGER, value BLOB NOT NULL, "
                                   "PRIMARY KEY (box, key)) WITHOUT ROWID")))
            return q.lastError().text();
        // Stamped after the table exists: if the process stops in between, the version is still 0
        // and the next open repeats both steps.
        if (version == 0 && !run(QStringLiteral("PRAGMA user_version = %1").arg(kFormatVersion)))
            return q.lastError().text();
        // The level belongs to the connection and is not stored in the file, so it is set on every
        // open.
        if (!run(QStringLiteral("PRAGMA synchronous = NORMAL")))
            return q.lastError().text();
        auto prepare = [&](std::optional<QSqlQuery> &slot, const QString &sql) -> bool {
            slot.emplace(m_db->handle);
            // Has to be set before the query runs; it spares the driver from caching rows already
            // passed.
            slot->setForwardOnly(true);
            return slot->prepare(sql);
        };
        // The order of the placeholders and of the selected columns is what the bindValue() and
        // value() indexes in the entry methods rely on.
        const std::pair<std::optional<QSqlQuery> *, QString> statements[] = {
            {&m_db->put, QStringLiteral("INSERT OR REPLACE INTO box_entries (box, key, type_id, value) VALUES (?, ?, ?, ?)")},
            {&m_db->get, QStringLiteral("SELECT type_id, value FROM box_entries WHERE box = ? AND key = ?")},
            {&m_db->contains, QStringLiteral("SELECT 1 FROM box_entries WHERE box = ? AND key = ?")},
            {&m_db->remove, QStringLiteral("DELETE FROM box_entries WHERE box = ? AND key = ?")},
            {&m_db->clear, QStringLiteral("DELETE FROM box_entries WHERE box = ?")},
            {&m_db->keys, QStringLiteral("SELECT key FROM box_entries WHERE box = ? ORDER BY key")},
            {&m_db->values, QStringLiteral("SELECT type_id, value FROM box_entries WHERE box = ? ORDER BY key")},
            {&m_db->count, QStringLiteral("SELECT COUNT(*) FROM box_entries WHERE box = ?")},
            {&m_db->exists, QStringLiteral("SELECT 1 FROM box_entries WHERE box = ? LIMIT 1")},
        };
        for (const auto &[slot, sql] : statements) {
            if (!prepare(*slot, sql))
                return (*slot)->lastError().text();
        }
        return {};
    };

    // Asked before the first attempt, since opening creates a missing file, which would then look
    // like an existing damaged one.
    const bool existed = QFileInfo::exists(m_filePath);
    (void)makeOwnerOnlyFolder(QFileInfo(m_filePath).absolutePath());
    bool locked = false;
    QString problem = tryOpen(locked);
    if (problem.isEmpty())
        return;
    closeDatabase();
    // A file that was not there leaves nothing to rescue, and a locked one is in use, so neither
    // is moved.
    if (!existed || locked)
        throw BoxStoreError("cannot open the box store: " + problem.toStdString());

    const QString moved = moveDamagedFileAside(m_filePath);
    if (moved.isEmpty()) {
        qCWarning(lcStorage) << "❌ Box store file is unreadable and could not be moved aside:" << problem;
        throw BoxStoreError("the box store file is damaged and could not be moved aside");
    }
    // SQLite finds these files by the database's name. They follow the copy, so a copy named P
    // keeps its log as P-wal and the new file does not meet the old log.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        if (QFile::exists(m_filePath + QLatin1String(suffix)))
            QFile::rename(m_filePath + QLatin1String(suffix), moved + QLatin1String(suffix));
    }
    m_damagedCopyPath = moved;
    qCWarning(lcStorage) << "⚠️ Box store file was unreadable (" << problem << "); kept as" << moved << "and starting empty";
    // Any failure now ends in an exception, locked or not; there is no third attempt.
    problem = tryOpen(locked);
    if (!problem.isEmpty()) {
        closeDatabase();
        throw BoxStoreError("cannot create a new box store: " + problem.toStdString());
    }
}

Box &BoxStore::openBox(const QString &name, std::optional<quint8> recordTypeId)
{
    init();
    // Checked before the map is touched, so a refused call leaves no box behind.
    if (recordTypeId && !m_adapters.contains(*recordTypeId))
        throw BoxStoreError("box " + name.toStdString() + " needs an adapter for type id " + std::to_string(*recordTypeId));
    auto it = m_boxes.find(name);
    if (it == m_boxes.end()) {
        it = m_boxes.emplace(name, std::unique_ptr<Box>(new Box(this, name, recordTypeId))).first;
    } else if (it->second->m_open && it->second->m_recordTypeId != recordTypeId) {
        // A box open with type 3 refuses both type 4 and no type at all. A closed box takes the
        // new type instead.
        throw BoxStoreError("box " + name.toStdString() + " is already open with another record type");
    }
    it->second->m_recordTypeId = recordTypeId;
    it->second->m_open = true;
    return *it->second;
}

bool BoxStore::isBoxOpen(const QString &name) const
{
    return box(name) != nullptr;
}

Box *BoxStore::box(const QString &name) const
{
    const auto it = m_boxes.find(name);
    // Closed boxes remain in the map, so finding the name is not enough.
    return it != m_boxes.end() && it->second->m_open ? it->second.get() : nullptr;
}

void BoxStore::closeBox(const QString &name)
{
    if (Box *b = box(name))
        b->m_open = false;
}

void BoxStore::deleteBoxFromDisk(const QString &name)
{
    init();
    // Only rows go: an open box stays open and is simply empty afterwards.
    clearEntries(name);
}

// A box exists only through its rows, so one that was opened but never written gives false.
bool BoxStore::boxExists(const QString &name)
{
    init();
    auto &q = *db().exists;
    q.bindValue(0, name);
    if (!q.exec())
        fail("cannot read the box store", q.lastError());
    const bool found = q.next();
    // Without this the statement would stay active and hold its read of the database open.
    q.finish();
    return found;
}

namespace {
// Raises the connection to synchronous=FULL for one commit and puts it back afterwards,
// whatever the write does in between.
class DurableCommit {
public:
    // For a write that is not durable the pointer stays null, and both constructor and destructor
    // do nothing.
    DurableCommit(QSqlDatabase &handle, BoxWrite how) : m_handle(how == BoxWrite::durable ? &handle : nullptr)
    {
        if (m_handle && !set("FULL"))
            fail("cannot ask for a durable write", m_error);
    }
    // Logs instead of throwing, because it may run while another exception is unwinding, where a
    // second one would end the process.
    ~DurableCommit()
    {
        // A connection left at FULL is only slower, never less safe.
        if (m_handle && !set("NORMAL"))
            qCWarning(lcStorage) << "⚠️ Box store stays at synchronous=FULL:" << m_error.text();
    }
    DurableCommit(const DurableCommit &) = delete;
    DurableCommit &operator=(const DurableCommit &) = delete;

private:
    // SQLite does not change this level inside a transaction, so the object must be built before
    // one starts and destroyed after it ends.
    bool set(const char *level)
    {
        QSqlQuery q(*m_handle);
        if (q.exec(QStringLiteral("PRAGMA synchronous = ") + QLatin1String(level)))
            return true;
        m_error = q.lastError();
        return false;
    }
    QSqlDatabase *m_handle;
    QSqlError m_error;
};
} // namespace

void BoxStore::writeEntries(const Box &box, const std::vector<std::pair<QString, BoxValue>> &entries, BoxWrite how)
{
    struct Row {
        // Stays null for plain values and is stored as NULL, which is how reads tell them from
        // records.
        QVariant typeId;
        QByteArray bytes;
    };
    // Everything is encoded before anything is written: a value that cannot be stored
    // leaves the box as it was.
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (const auto &[key, value] : entries) {
        Row row;
        if (const BoxRecord *record = value.asRecord()) {
            const BoxAdapter *adapter = m_adapters.byType(record->type());
            if (!adapter)
                throw BoxEncodeError(std::string("no adapter registered for record type ") + record->type().name());
            // An untyped box takes records of any registered type, next to plain values. A box of
            // type 3 refuses a record whose adapter has id 5.
            if (box.recordTypeId() && *box.recordTypeId() != adapter->typeId())
                throw BoxTypeError("box " + box.name().toStdString() + " holds records of another type");
            row.typeId = int(adapter->typeId());
        } else if (box.recordTypeId()) {
            // This covers null too: a typed box cannot store an empty value.
            throw BoxTypeError("box " + box.name().toStdString() + " holds typed records only");
        }
        row.bytes = encodeBoxValue(value, &m_adapters);
        rows.push_back(std::move(row));
    }

    Db &d = db();
    auto &q = *d.put;
    // Declared before the transaction, so it is destroyed after the commit or rollback, also when
    // a write throws.
    const DurableCommit durability(d.handle, how);
    auto writeRow = [&](std::size_t i) {
        q.bindValue(0, box.name());
        q.bindValue(1, entries[i].first);
        q.bindValue(2, rows[i].typeId);
        q.bindValue(3, rows[i].bytes);
        if (!q.exec())
            failWrite("cannot write to the box store", q.lastError());
    };
    // A lone statement is its own transaction in SQLite, so no explicit one is needed.
    if (rows.size() == 1) {
        writeRow(0);
        return;
    }
    if (rows.empty())
        return;
    if (!d.handle.transaction())
        failWrite("cannot start a write", d.handle.lastError());
    try {
        for (std::size_t i = 0; i < rows.size(); ++i)
            writeRow(i);
    } catch (...) {
        // Undoes the rows already written and ends the transaction, which would otherwise swallow
        // later writes on this connection.
        d.handle.rollback();
        throw;
    }
    if (!d.handle.commit()) {
        // Copied first, since the rollback may overwrite the handle's last error.
        const QSqlError error = d.handle.lastError();
        d.handle.rollback();
        failWrite("cannot commit a write", error);
    }
}

// Follows the same pattern as writeEntries(). A key that is missing or listed twice is no error,
// as its DELETE just matches no row.
void BoxStore::removeEntries(const QString &box, const QStringList &keys)
{
    Db &d = db();
    auto &q = *d.remove;
    auto removeOne = [&](const QString &key) {
        q.bindValue(0, box);
        q.bindValue(1, key);
        if (!q.exec())
            failWrite("cannot delete from the box store", q.lastError());
    };
    if (keys.size() == 1) {
        removeOne(keys.front());
        return;
    }
    if (keys.isEmpty())
        return;
    if (!d.handle.transaction())
        failWrite("cannot start a delete", d.handle.lastError());
    // If the second of three deletes fails, the rollback brings the first row back and all three
    // remain.
    try {
        for (const auto &key : keys)
            removeOne(key);
    } catch (...) {
        d.handle.rollback();
        throw;
    }
    if (!d.handle.commit()) {
        const QSqlError error = d.handle.lastError();
        d.handle.rollback();
        failWrite("cannot commit a delete", error);
    }
}

// One statement, so the box is emptied whole or not at all.
void BoxStore::clearEntries(const QString &box)
{
    auto &q = *db().clear;
    q.bindValue(0, box);
    if (!q.exec())
        failWrite("cannot clear the box", q.lastError());
}

namespace {
void checkStoredType(const Box &box, const QVariant &typeId)
{
    if (!box.recordTypeId())
        return;
    // Null is tested apart because toInt() turns it into 0, which would pass for a plain value in
    // a box of type id 0.
    if (typeId.isNull() || typeId.toInt() != int(*box.recordTypeId()))
        throw BoxTypeError("box " + box.name().toStdString() + " holds a value of another type");
}
} // namespace

std::optional<BoxValue> BoxStore::readEntry(const Box &box, const QString &key) const
{
    auto &q = *db().get;
    q.bindValue(0, box.name());
    q.bindValue(1, key);
    if (!q.exec())
        fail("cannot read the box store", q.lastError());
    if (!q.next()) {
        q.finish();
        return std::nullopt;
    }
    const QVariant typeId = q.value(0);
    const QByteArray bytes = q.value(1).toByteArray();
    // Finished before the type check and decoding, either of which may throw and would leave the
    // shared statement active.
    q.finish();
    checkStoredType(box, typeId);
    return decode(bytes, !typeId.isNull());
}

// Looks at presence only, so in a typed box it can give true for an entry whose type readEntry()
// refuses.
bool BoxStore::containsEntry(const QString &box, const QString &key) const
{
    auto &q = *db().contains;
    q.bindValue(0, box);
    q.bindValue(1, key);
    if (!q.exec())
        fail("cannot read the box store", q.lastError());
    const bool found = q.next();
    q.finish();
    return found;
}

// SQLite compares keys by their bytes by default, so "B" comes before "a".
QStringList BoxStore::entryKeys(const QString &box) const
{
    auto &q = *db().keys;
    q.bindValue(0, box);
    if (!q.exec())
        fail("cannot read the box store", q.lastError());
    QStringList keys;
    while (q.next())
        keys.append(q.value(0).toString());
    q.finish();
    return keys;
}

// Uses the order of entryKeys(), so the two lists match by position if nothing is written in
// between. One value of the wrong type fails the whole call.
std::vector<BoxValue> BoxStore::entryValues(const Box &box) const
{
    auto &q = *db().values;
    q.bindValue(0, box.name());
    if (!q.exec())
        fail("cannot read the box store", q.lastError());
    // The rows are copied out first, so the statement is finished before any decoding starts.
    std::vector<std::pair<QVariant, QByteArray>> rows;
    while (q.next())
        rows.emplace_back(q.value(0), q.value(1).toByteArray());
    q.finish();
    std::vector<BoxValue> values;
    values.reserve(rows.size());
    for (const auto &[typeId, bytes] : rows) {
        checkStoredType(box, typeId);
        values.push_back(decode(bytes, !typeId.isNull()));
    }
    return values;
}

int BoxStore::entryCount(const QString &box) const
{
    auto &q = *db().count;
    q.bindValue(0, box);
    // COUNT(*) gives one row even for an unknown box, with 0 in it, so a missing row is a failure.
    if (!q.exec() || !q.next())
        fail("cannot read the box store", q.lastError());
    const int n = q.value(0).toInt();
    q.finish();
    return n;
}

} // namespace kelvra
