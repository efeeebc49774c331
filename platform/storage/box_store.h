#pragma once
// The embedded box store: named boxes of text key → value in one SQLite file
// (table box_entries, one row per entry, with the record type id beside the encoded
// value). The file runs in write-ahead-log mode with synchronous=NORMAL: each write is
// one transaction, whole or absent after a crash, without a disk flush per write; a
// write asked for as BoxWrite::durable runs its commit with synchronous=FULL, which
// flushes the log to the disk before the call returns.
//
// Everything is synchronous: a local SQLite file answers in microseconds, so the
// interface thread calls it directly. A file that is not a usable store (garbage, cut
// short, of an unknown format) is reported, moved aside and replaced by an empty one.

#include "platform/storage/box.h"
#include "platform/storage/box_adapter_registry.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace kelvra {

class BoxStore {
public:
    explicit BoxStore(QString filePath);
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    // Opens the database file (idempotent). A damaged file is moved aside and the store
    // starts empty; throws BoxStoreError only when no usable file can be opened at all
    // (unwritable folder, file locked by another process).
    void init();
    [[nodiscard]] bool isInitialised() const;
    // Closes every box and the database; init() opens it again.
    void close();

    [[nodiscard]] const QString &filePath() const { return m_filePath; }
    // Where a damaged file was moved during this store's life; empty when none was.
    [[nodiscard]] const QString &damagedCopyPath() const { return m_damagedCopyPath; }

    [[nodiscard]] bool isAdapterRegistered(quint8 typeId) const { return m_adapters.contains(typeId); }
    // Throws BoxStoreError when the type id or the record type already has an adapter.
    void registerAdapter(std::unique_ptr<BoxAdapter> adapter);
    [[nodiscard]] const BoxAdapterRegistry &adapters() const { return m_adapters; }

    // Opens (after init() when needed) and returns the box; the same handle every time.
    // A typed box needs its adapter registered first. Throws BoxStoreError otherwise,
    // or when the box is already open with another record type.
    Box &openBox(const QString &name, std::optional<quint8> recordTypeId = std::nullopt);
    [[nodiscard]] bool isBoxOpen(const QString &name) const;
    // The open box, or nullptr.
    [[nodiscard]] Box *box(const QString &name) const;
    void closeBox(const QString &name);
    // Removes every entry of the box from the file, open or not (after init() when needed).
    void deleteBoxFromDisk(const QString &name);
    // Whether the file holds any entry of the box.
    [[nodiscard]] bool boxExists(const QString &name);

private:
    friend class Box;
    struct Db;

    void openDatabase();
    void closeDatabase();
    Db &db() const;

    void writeEntries(const Box &box, const std::vector<std::pair<QString, BoxValue>> &entries, BoxWrite how);
    void removeEntries(const QString &box, const QStringList &keys);
    void clearEntries(const QString &box);
    [[nodiscard]] std::optional<BoxValue> readEntry(const Box &box, const QString &key) const;
    [[nodiscard]] bool containsEntry(const QString &box, const QString &key) const;
    [[nodiscard]] QStringList entryKeys(const QString &box) const;
    [[nodiscard]] std::vector<BoxValue> entryValues(const Box &box) const;
    [[nodiscard]] int entryCount(const QString &box) const;
    // Stored bytes decoded; a typed record or a large value once for as long as its bytes
    // stay the same.
    [[nodiscard]] BoxValue decode(const QByteArray &bytes, bool isRecord) const;

    QString m_filePath;
    QString m_damagedCopyPath;
    BoxAdapterRegistry m_adapters;
    std::map<QString, std::unique_ptr<Box>> m_boxes;
    std::unique_ptr<Db> m_db;
    // The decoded values go when a page was left (memory_relief), for a store of the
    // interface thread.
    int m_relief = 0;
};

} // namespace kelvra
