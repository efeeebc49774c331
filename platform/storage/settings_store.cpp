/*
 * Keeps settings in memory as one JSON object and mirrors them to an SQLite table with a row per
 * key. The constructor settles the file paths and loads; after that, reads are answered from
 * m_values alone. A change updates m_values, notes the key in m_changes and starts a timer that
 * ends in flush(). flush() first gets a damaged file out of the way, opens the database if it is
 * closed, and writes the noted keys; it forgets them only after the commit, so a failed save can
 * be repeated.
 */
#include "platform/storage/settings_store.h"

#include "platform/async/log_categories.h"
#include "platform/storage/damaged_file.h"
#include "platform/storage/stale_save_files.h"
#include "platform/storage/store_file.h"
#include "platform/storage/store_write_failures.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <atomic>

namespace kelvra {

namespace {
// PRAGMA user_version of the files this code writes; a file of a later format is not read.
constexpr int kSettingsFormatVersion = 1;

std::string keyOf(const QString &key)
{
    return key.toStdString();
}

// Saves between two checkpoints of the write-ahead log. The checkpoint copies the log into
// the file and syncs it, which takes milliseconds: it runs on a worker thread, on a
// connection of its own, never inside a save on the interface thread.
constexpr int kSavesPerCheckpoint = 100;

QString nextSettingsConnectionName()
{
    // Qt keeps connections in one table by name, and adding a name again replaces the old
    // connection, so every open takes a fresh number. The counter is atomic because the checkpoint
    // worker draws names too.
    static std::atomic<int> counter{0};
    return QStringLiteral("kelvra_settings_store_%1").arg(++counter);
}

// SQLITE_BUSY and SQLITE_LOCKED: the file is healthy but held by another connection.
bool isSettingsLockError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}
} // namespace

// One connection with its prepared statements. It also exists after a failed open, so that the
// caller can read problem and locked before calling closeDatabase().
struct SettingsStore::Db {
    QString connection;
    QSqlDatabase handle;
    // Optional so that closeDatabase() can destroy the statements before it closes the handle they
    // use.
    std::optional<QSqlQuery> upsert, remove;
    QString problem;
    bool locked = false;
    int savesSinceCheckpoint = 0;
    // Shared with the worker, which may still be running when this Db is gone and must have a flag
    // left to clear.
    std::shared_ptr<std::atomic<bool>> checkpointRunning = std::make_shared<std::atomic<bool>>(false);
};

namespace {
void checkpointInBackground(const QString &path, const std::shared_ptr<std::atomic<bool>> &running)
{
    // exchange() sets the flag and returns its old value, so a call made while a checkpoint is
    // queued or running leaves at once. The caller has already reset its count, so the next
    // attempt comes 100 saves later.
    if (running->exchange(true))
        return;
    QThreadPool::globalInstance()->start([path, running] {
        const QString name = nextSettingsConnectionName();
        if (QFileInfo::exists(path)) { // never makes a file that went away meanwhile
            // The nested blocks matter: the query must be gone before close(), and db before
            // removeDatabase(), because Qt warns about a connection that is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            // PASSIVE: copies what no reader still needs and never waits for the writer.
            if (db.open()) {
                QSqlQuery q(db);
                (void)q.exec(QStringLiteral("PRAGMA busy_timeout = 1000"));
                (void)q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        running->store(false);
    });
}
} // namespace

SettingsStore::SettingsStore(QString filePath)
{
    // The path may name either file and the other is derived from it: "settings.json" gives
    // "settings.sqlite", while "prefs.db" is kept as the database and "prefs.json" becomes the old
    // file to look for. info and base are taken first because filePath is moved from below.
    const QFileInfo info(filePath);
    const QString base = info.dir().filePath(info.completeBaseName());
    if (info.suffix() == QLatin1String("json")) {
        m_legacyPath = std::move(filePath);
        m_filePath = base + QStringLiteral(".sqlite");
    } else {
        m_filePath = std::move(filePath);
        m_legacyPath = base + QStringLiteral(".json");
    }
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    // The timer is both sender and context, so the connection ends with the store. The result of
    // flush() is dropped: after a failure the changes wait for the next change, flush() or the
    // destructor.
    QObject::connect(&m_saveTimer, &QTimer::timeout, &m_saveTimer, [this] { flush(); });
    // Older builds saved the JSON file through QSaveFile; a kill mid-save left its temporary.
    removeStaleSaveFiles(m_legacyPath);
    removeStaleSaveFiles(m_filePath);
    load();
}

SettingsStore::~SettingsStore()
{
    if (m_dirty)
        flush();
    // Comes after flush(), which may itself open the database.
    closeDatabase();
}

// An existing database wins over a JSON file. With neither present nothing is opened or created
// here; the first flush() with changes makes the database.
void SettingsStore::load()
{
    if (QFileInfo::exists(m_filePath)) {
        // A JSON file still beside a database is what a move cut short left behind: the
        // database already holds its keys.
        if (loadDatabase() && QFile::exists(m_legacyPath))
            QFile::remove(m_legacyPath);
        return;
    }
    if (QFileInfo::exists(m_legacyPath))
        loadLegacyFile();
}

// Reads all rows into m_values and returns true, or leaves m_values alone and returns false. A
// failure is sorted into two cases: a locked file stays where it is, any other is marked for
// moving aside by the next save.
bool SettingsStore::loadDatabase()
{
    QString problem;
    bool locked = false;
    if (!openDatabase()) {
        problem = m_db ? m_db->problem : QStringLiteral("cannot open");
        locked = m_db && m_db->locked;
    } else {
        QSqlQuery q(m_db->handle);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT key, value FROM settings ORDER BY rowid"))) {
            problem = q.lastError().text();
            locked = isSettingsLockError(q.lastError());
        } else {
            // Filled apart from m_values, so that one bad row discards the whole read and does not
            // leave half of the settings in memory.
            Json values = Json::object();
            while (problem.isEmpty() && q.next()) {
                auto value = parseJson(q.value(1).toByteArray());
                if (!value)
                    problem = QStringLiteral("a value is not valid JSON");
                else
                    values[keyOf(q.value(0).toString())] = std::move(*value);
            }
            // next() returns false both at the end of the rows and on an error; only lastError()
            // tells a complete read from one that broke off.
            if (problem.isEmpty() && q.lastError().isValid())
                problem = q.lastError().text();
            if (problem.isEmpty())
                m_values = std::move(values);
        }
    }
    if (problem.isEmpty())
        return true;
    // The query above is out of scope by now, as the removal of its connection requires. With m_db
    // empty, the next flush() opens the file anew.
    closeDatabase();
    if (locked) {
        // Held by another process: nothing is wrong with the file, and the keys written
        // here later go into it row by row without disturbing the others.
        qCWarning(lcStorage) << "⚠️ Settings file is in use (" << problem << "); starting with empty settings";
        return false;
    }
    // Only noted here: the file is not touched until there is something to save, so opening the
    // store and merely reading from it leaves the file in place.
    m_damaged = true;
    m_damagedPath = m_filePath;
    qCWarning(lcStorage) << "⚠️ Settings file could not be read (" << problem << "); starting with empty settings and keeping the file";
    return false;
}

void SettingsStore::loadLegacyFile()
{
    QFile file(m_legacyPath);
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        const auto parsed = parseJson(file.readAll());
        if (!parsed)
            problem = QStringLiteral("not valid JSON");
        else if (!parsed->is_object())
            problem = QStringLiteral("not a JSON object");
        else
            m_values = *parsed;
    }
    file.close();
    if (!problem.isEmpty()) {
        m_damaged = true;
        m_damagedPath = m_legacyPath;
        qCWarning(lcStorage) << "⚠️ Settings file could not be read (" << problem << "); starting with empty settings and keeping the file";
        return;
    }
    // Moved into the database at once, in one transaction; the JSON file goes once that
    // has been written, so a move cut short is simply done again.
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        m_changes.insert_or_assign(it.key(), Change::write);
    // Set by hand because flush() does nothing while the store is clean. An old file holding just
    // {} notes no keys, yet it still gets its database and is then removed.
    m_dirty = true;
    if (!flush())
        scheduleSave();
}

// Opens the file, checks its format, lays out the table and prepares the statements. On false,
// m_db stays set with the reason in problem, and the caller must call closeDatabase(). The steps
// depend on their order: the version check comes before any write, and the table must exist before
// statements on it can be prepared.
bool SettingsStore::openDatabase()
{
    closeDatabase();
    m_db = std::make_unique<Db>();
    Db &d = *m_db;
    // Asked before the connection is opened, because the layout written below would make a new
    // file look like a used one.
    const bool unwritten = isUnwrittenStoreFile(m_filePath);
    d.connection = nextSettingsConnectionName();
    d.handle = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.connection);
    d.handle.setDatabaseName(m_filePath);
    (void)makeOwnerOnlyFolder(QFileInfo(m_filePath).absolutePath());
    if (!d.handle.open()) {
        d.problem = d.handle.lastError().text();
        return false;
    }
    // The empty suffix stands for the database itself. The two side files may not exist yet, and
    // keepFileToOwner() skips those that do not.
    for (const char *suffix : {"", "-wal", "-shm"})
        keepFileToOwner(m_filePath + QLatin1String(suffix));
    QSqlQuery q(d.handle);
    auto run = [&](const QString &sql) -> bool {
        if (q.exec(sql))
            return true;
        d.problem = q.lastError().text();
        d.locked = isSettingsLockError(q.lastError());
        return false;
    };
    // The version is read first: a file that is no database fails here, before anything
    // could write to it.
    if (!run(QStringLiteral("PRAGMA busy_timeout = 1000")) || !run(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        if (d.problem.isEmpty())
            d.problem = QStringLiteral("no format version");
        return false;
    }
    const int version = q.value(0).toInt();
    // Ends the read of user_version; SQLite cannot switch the journal mode while a statement still
    // holds a transaction open.
    q.finish();
    // Version 2 would be refused by this code, which writes 1. locked stays false, so
    // loadDatabase() treats such a file like a damaged one and it is kept aside, not changed.
    if (version > kSettingsFormatVersion) {
        d.problem = QStringLiteral("written in a later format (%1)").arg(version);
        return false;
    }
    // Write-ahead log: a transaction is whole or absent after a crash, and a commit
    // appends the changed pages only. NORMAL syncs at checkpoints, not at every commit.
    if (unwritten && !run(QStringLiteral("PRAGMA synchronous = OFF")))
        return false;
    // By default SQLite checkpoints inside the commit that makes the log long enough. Zero turns
    // that off, which leaves the copying to checkpointInBackground() while the store is open.
    if (!run(QStringLiteral("PRAGMA journal_mode = WAL")) || !run(QStringLiteral("PRAGMA wal_autocheckpoint = 0"))
        || !run(QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)")))
        return false;
    // SQLite reports 0 for a file whose version was never set. The number is written after the
    // table, so a layout cut short before this point is completed by the next open.
    if (version == 0 && !run(QStringLiteral("PRAGMA user_version = %1").arg(kSettingsFormatVersion)))
        return false;
    // Must stay after the layout: it ends the OFF setting used for a new file, so that real
    // settings are not saved without syncs.
    if (!run(QStringLiteral("PRAGMA synchronous = NORMAL")))
        return false;
    d.upsert.emplace(d.handle);
    d.remove.emplace(d.handle);
    // The upsert keeps a key's row, and so its place in the order of first writes.
    if (!d.upsert->prepare(QStringLiteral("INSERT INTO settings (key, value) VALUES (?, ?) "
                                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value"))) {
        d.problem = d.upsert->lastError().text();
        return false;
    }
    if (!d.remove->prepare(QStringLiteral("DELETE FROM settings WHERE key = ?"))) {
        d.problem = d.remove->lastError().text();
        return false;
    }
    return true;
}

// Does nothing when no database is held. The name is copied first because it is needed after m_db
// has been destroyed.
void SettingsStore::closeDatabase()
{
    if (!m_db)
        return;
    const QString connection = m_db->connection;
    m_db->upsert.reset();
    m_db->remove.reset();
    m_db->handle.close();
    m_db.reset(); // the handle goes before the connection is removed
    QSqlDatabase::removeDatabase(connection);
}

bool SettingsStore::contains(const QString &key) const
{
    return m_values.contains(keyOf(key));
}

QStringList SettingsStore::keys() const
{
    QStringList out;
    out.reserve(qsizetype(m_values.size()));
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        out.append(QString::fromStdString(it.key()));
    return out;
}

std::optional<Json> SettingsStore::getJson(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

std::optional<QString> SettingsStore::getString(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get_ref<const std::string &>());
}

std::optional<qint64> SettingsStore::getInt(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_number_integer())
        return std::nullopt;
    // Unsigned values count as integers too, but the upper half of their range does not fit:
    // 9223372036854775807 is returned, 9223372036854775808 gives nullopt instead of wrapping to a
    // negative number.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return it->get<qint64>();
}

std::optional<double> SettingsStore::getDouble(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

std::optional<bool> SettingsStore::getBool(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<QStringList> SettingsStore::getStringList(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_array())
        return std::nullopt;
    QStringList out;
    for (const auto &e : *it) {
        // A single element of another kind rejects the whole list, so ["a", 1] gives nullopt and
        // not ["a"]. An empty array is a valid, empty list.
        if (!e.is_string())
            return std::nullopt;
        out.append(QString::fromStdString(e.get_ref<const std::string &>()));
    }
    return out;
}

void SettingsStore::set(const QString &key, Json value)
{
    std::string k = keyOf(key);
    const auto change = m_changes.find(k);
    // A pending removal must not be forgotten when the key is set again: remove, set, set goes
    // from remove to rewrite and stays rewrite. With plain write the old row would survive and
    // keep its old place, while in memory the key has moved to the end.
    const Change next = change != m_changes.end() && change->second != Change::write ? Change::rewrite : Change::write;
    m_values[k] = std::move(value);
    m_changes.insert_or_assign(std::move(k), next);
    scheduleSave();
}

void SettingsStore::noteRemoved(const std::string &key)
{
    // Replaces a pending write of the same key. A key that was added and removed between two saves
    // leaves a delete that matches no row, which does no harm.
    m_changes.insert_or_assign(key, Change::remove);
}

void SettingsStore::setString(const QString &key, const QString &value)
{
    set(key, value.toStdString());
}

void SettingsStore::setInt(const QString &key, qint64 value)
{
    set(key, std::int64_t(value));
}

void SettingsStore::setDouble(const QString &key, double value)
{
    set(key, value);
}

void SettingsStore::setBool(const QString &key, bool value)
{
    set(key, value);
}

void SettingsStore::setStringList(const QString &key, const QStringList &value)
{
    Json array = Json::array();
    for (const auto &s : value)
        array.push_back(s.toStdString());
    set(key, std::move(array));
}

void SettingsStore::setJson(const QString &key, const Json &value)
{
    set(key, value);
}

bool SettingsStore::remove(const QString &key)
{
    const std::string k = keyOf(key);
    if (m_values.erase(k) == 0)
        return false;
    noteRemoved(k);
    scheduleSave();
    return true;
}

void SettingsStore::clear(const QStringList &keep)
{
    Json kept = Json::object();
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (keep.contains(QString::fromStdString(it.key())))
            kept[it.key()] = it.value();
        else
            noteRemoved(it.key());
    }
    // Equal sizes mean that no key was dropped, so nothing was noted above and no save is needed.
    if (kept.size() == m_values.size())
        return;
    m_values = std::move(kept);
    scheduleSave();
}

void SettingsStore::scheduleSave()
{
    m_dirty = true;
    // A timer already running is not restarted, so further changes join the save that is due. It
    // fires from the event loop, after the current code has returned.
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

// True means that the way is free for a new file, also when nothing was damaged. On failure
// m_damagedPath stays set, so each later flush() tries again and none writes over the damaged
// file.
bool SettingsStore::moveDamagedFileOut()
{
    if (m_damagedPath.isEmpty())
        return true;
    if (QFile::exists(m_damagedPath)) {
        closeDatabase();
        const QString moved = moveDamagedFileAside(m_damagedPath);
        if (moved.isEmpty()) {
            qCWarning(lcStorage) << "❌ Damaged settings file could not be moved aside; settings stay in memory only";
            StoreWriteFailures::instance().report(QStringLiteral("settings"), QStringLiteral("the damaged file could not be moved aside"));
            return false;
        }
        // SQLite finds these files by the database's name. Left behind, an old "-wal" would lie
        // beside the new database; renamed alike, it stays with the copy it belongs to and may
        // hold data needed for recovery.
        for (const char *suffix : {"-wal", "-shm", "-journal"}) {
            if (QFile::exists(m_damagedPath + QLatin1String(suffix)))
                QFile::rename(m_damagedPath + QLatin1String(suffix), moved + QLatin1String(suffix));
        }
        m_damagedCopyPath = moved;
        qCWarning(lcStorage) << "⚠️ Damaged settings file kept as" << moved;
    }
    m_damagedPath.clear();
    // The new file starts empty: everything held goes into it.
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        m_changes.insert_or_assign(it.key(), Change::write);
    return true;
}

// Needs an open m_db. Either every noted change is committed or the transaction is rolled back,
// and m_changes is left for flush() to clear.
bool SettingsStore::writeChanges()
{
    Db &d = *m_db;
    auto failed = [&](const QSqlError &error) {
        qCWarning(lcStorage) << "❌ Settings could not be saved:" << error.text();
        StoreWriteFailures::instance().report(QStringLiteral("settings"), error.text());
        d.handle.rollback();
        return false;
    };
    if (!d.handle.transaction())
        return failed(d.handle.lastError());
    // Deletions first, then the written keys in the order they are held, so that new
    // rows take their places in the order of first writes.
    qsizetype toWrite = 0;
    // A rewrite is deleted here and inserted again below. With a in row 1 and b in row 2, removing
    // and setting a deletes row 1 and inserts row 3, so the next load reads b, then a.
    for (const auto &[key, change] : m_changes) {
        if (change != Change::remove)
            ++toWrite;
        if (change == Change::write)
            continue;
        d.remove->bindValue(0, QString::fromStdString(key));
        if (!d.remove->exec())
            return failed(d.remove->lastError());
    }
    // Each key counted in toWrite is present in m_values, because removing a key turns its change
    // into remove. The walk can therefore stop once the count reaches zero.
    for (auto it = m_values.begin(); toWrite > 0 && it != m_values.end(); ++it) {
        const auto change = m_changes.find(it.key());
        if (change == m_changes.end() || change->second == Change::remove)
            continue;
        --toWrite;
        d.upsert->bindValue(0, QString::fromStdString(it.key()));
        d.upsert->bindValue(1, toJsonBytes(it.value()));
        if (!d.upsert->exec())
            return failed(d.upsert->lastError());
    }
    if (!d.handle.commit())
        return failed(d.handle.lastError());
    return true;
}

// Stopping the timer first keeps a direct call from being followed by a second, needless save.
// Each early false leaves m_dirty and m_changes as they are, so the next attempt covers the same
// keys and any added since.
bool SettingsStore::flush()
{
    m_saveTimer.stop();
    if (!m_dirty)
        return true;
    if (!moveDamagedFileOut())
        return false;
    if (!m_db) {
        if (!openDatabase()) {
            qCWarning(lcStorage) << "❌ Settings could not be saved:" << m_db->problem;
            StoreWriteFailures::instance().report(QStringLiteral("settings"), m_db->problem);
            closeDatabase();
            return false;
        }
    }
    if (!writeChanges())
        return false;
    m_changes.clear();
    m_dirty = false;
    // Only saves that committed are counted. The 100th resets the count and hands the checkpoint
    // to a worker, so this call does not wait for it.
    if (++m_db->savesSinceCheckpoint >= kSavesPerCheckpoint) {
        m_db->savesSinceCheckpoint = 0;
        checkpointInBackground(m_filePath, m_db->checkpointRunning);
    }
    if (QFile::exists(m_legacyPath))
        QFile::remove(m_legacyPath);
    return true;
}

} // namespace kelvra
