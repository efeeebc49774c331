#pragma once
// The store's tagged value encoding, the disk format of every box value.
//
//   value   := tag payload
//   0 null | 1 false | 2 true
//   3 int64 (8 bytes, little-endian)       | 4 real (IEEE-754 double, 8 bytes, little-endian)
//   5 text  (u32 byte length, UTF-8)       | 6 bytes (u32 length, raw)
//   7 list  (u32 count, count values)      | 8 map (u32 count, count × (u32 length, UTF-8 key, value))
//   9 record (type id byte, u32 payload length, payload written by the type's adapter)
//
// A record's payload is framed by its length, so an adapter reads only its own bytes:
// a record cut short fails with BoxRangeError instead of reading into what follows.
// Tags and the record framing are part of the format; new kinds get new tags.

#include "platform/storage/box_value.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kelvra {

class BoxAdapterRegistry;

class BoxWriter {
public:
    explicit BoxWriter(const BoxAdapterRegistry *registry) : m_registry(registry) {}

    void writeByte(quint8 byte) { m_bytes.append(char(byte)); }
    // Throws BoxEncodeError for a record type without an adapter and for nesting
    // deeper than BoxValue::kMaxDepth.
    void writeValue(const BoxValue &value);
    [[nodiscard]] const QByteArray &bytes() const { return m_bytes; }

private:
    void writeValueAt(const BoxValue &value, int depth);
    void writeU32(quint32 v);
    void writeText(const QString &text);

    const BoxAdapterRegistry *m_registry;
    QByteArray m_bytes;
    int m_depth = 0;
};

class BoxReader {
public:
    BoxReader(QByteArrayView bytes, const BoxAdapterRegistry *registry) : m_bytes(bytes), m_registry(registry) {}

    // Throws BoxRangeError when no byte is left.
    [[nodiscard]] quint8 readByte();
    // Throws BoxRangeError for cut values, BoxStoreError for an unknown tag or a record
    // type id without an adapter.
    [[nodiscard]] BoxValue readValue();
    [[nodiscard]] bool atEnd() const { return m_pos >= m_bytes.size(); }

private:
    BoxValue readValueAt(int depth);
    QByteArrayView take(qsizetype n);
    quint32 readU32();
    QString readText();

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    const BoxAdapterRegistry *m_registry;
    int m_depth = 0;
};

// One value to bytes and back: what a box row holds.
[[nodiscard]] QByteArray encodeBoxValue(const BoxValue &value, const BoxAdapterRegistry *registry);
// Throws as BoxReader::readValue, and BoxStoreError when bytes follow the value.
[[nodiscard]] BoxValue decodeBoxValue(QByteArrayView bytes, const BoxAdapterRegistry *registry);

} // namespace kelvra
