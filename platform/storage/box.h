#pragma once
// One named box of a BoxStore: text keys to values. Handles live as long as their
// store; a closed box refuses every operation with BoxStoreError until it is opened
// again. Every write is one SQLite transaction, so after a crash it is whole or absent.

#include "platform/storage/box_errors.h"
#include "platform/storage/box_value.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace kelvra {

class BoxStore;

// How far a write goes before the call returns. Every write is whole or absent after a
// killed process; a plain write may still be lost to a power cut shortly after it (the
// log reaches the disk at the next checkpoint), a durable one is flushed to the disk
// with its commit (a disk sync per call: keep it for what the user could not redo).
enum class BoxWrite { plain, durable };

class Box {
public:
    Box(const Box &) = delete;
    Box &operator=(const Box &) = delete;

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    // Set for a typed box: every value is a record of this type id.
    [[nodiscard]] std::optional<quint8> recordTypeId() const { return m_recordTypeId; }

    // Writes throw BoxEncodeError for values the encoding cannot hold (nothing is
    // written then), BoxTypeError for a value of the wrong type in a typed box, and
    // BoxStoreError when the database refuses the write.
    void put(const QString &key, const BoxValue &value, BoxWrite how = BoxWrite::plain);
    // All entries in one transaction: all of them are written or none.
    void putAll(const std::vector<std::pair<QString, BoxValue>> &entries, BoxWrite how = BoxWrite::plain);
    // A missing key is no error.
    void remove(const QString &key);
    // One transaction; missing keys are no error.
    void removeAll(const QStringList &keys);
    // Removes every entry; the box stays open.
    void clear();

    // Reads throw BoxStoreError (or its range and type forms) for a stored value that
    // does not decode, e.g. a record whose adapter rejects its bytes.
    [[nodiscard]] std::optional<BoxValue> get(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const;
    // In key order.
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] std::vector<BoxValue> values() const;
    [[nodiscard]] int count() const;

    template<typename T>
    void putRecord(const QString &key, T record, BoxWrite how = BoxWrite::plain)
    {
        put(key, BoxValue::record(std::move(record)), how);
    }

    // The record under key; BoxTypeError when the stored value is not a T.
    template<typename T>
    [[nodiscard]] std::optional<T> getRecord(const QString &key) const
    {
        auto value = get(key);
        if (!value || value->isNull())
            return std::nullopt;
        T *record = value->recordAs<T>();
        if (!record)
            throw BoxTypeError("the stored value is not of the requested record type");
        return std::move(*record);
    }

    // Every record, in key order; each is moved out of the values read.
    template<typename T>
    [[nodiscard]] std::vector<T> records() const
    {
        std::vector<BoxValue> stored = values();
        std::vector<T> out;
        out.reserve(stored.size());
        for (BoxValue &value : stored) {
            T *record = value.recordAs<T>();
            if (!record)
                throw BoxTypeError("the stored value is not of the requested record type");
            out.push_back(std::move(*record));
        }
        return out;
    }

private:
    friend class BoxStore;
    Box(BoxStore *store, QString name, std::optional<quint8> recordTypeId)
        : m_store(store), m_name(std::move(name)), m_recordTypeId(recordTypeId)
    {
    }
    void requireOpen() const;

    BoxStore *m_store;
    QString m_name;
    std::optional<quint8> m_recordTypeId;
    bool m_open = false;
};

} // namespace kelvra
