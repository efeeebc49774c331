/*
 * Turns box values into tagged bytes and back. Writer and reader each recurse through lists, maps
 * and records with a depth that grows by one per level. For a record they look up its adapter in
 * the registry and let it handle the payload, and the adapter may call writeValue or readValue
 * again. The depth is carried across that call in m_depth, so nesting inside records counts
 * towards the same limit.
 */
#include "platform/storage/box_codec.h"

#include "platform/storage/box_adapter_registry.h"
#include "platform/storage/box_errors.h"

#include <QtEndian>
#include <cstring>

namespace kelvra {

namespace {
enum Tag : quint8 {
    TagNull = 0,
    TagFalse = 1,
    TagTrue = 2,
    TagInt = 3,
    TagDouble = 4,
    TagText = 5,
    TagBytes = 6,
    TagList = 7,
    TagMap = 8,
    TagRecord = 9,
};

// The outermost value has depth 0, so depth kMaxDepth itself still passes. The reader applies the
// same bound, so a value accepted here is not refused for its depth when read back.
void checkDepth(int depth)
{
    if (depth > BoxValue::kMaxDepth)
        throw BoxEncodeError("value nested too deeply for the box store");
}
} // namespace

void BoxWriter::writeU32(quint32 v)
{
    char buf[4];
    qToLittleEndian(v, buf);
    m_bytes.append(buf, 4);
}

void BoxWriter::writeText(const QString &text)
{
    // The length counts encoded bytes, not characters: a lone "é" is written with length 2. The
    // reader needs the byte count to cut the text out before decoding it.
    const QByteArray utf8 = text.toUtf8();
    writeU32(quint32(utf8.size()));
    m_bytes.append(utf8);
}

void BoxWriter::writeValue(const BoxValue &value)
{
    // An adapter writing a nested value continues the depth of the record around it.
    writeValueAt(value, m_depth);
}

void BoxWriter::writeValueAt(const BoxValue &value, int depth)
{
    checkDepth(depth);
    switch (value.kind()) {
    case BoxValue::Kind::Null:
        writeByte(TagNull);
        return;
    case BoxValue::Kind::Bool:
        writeByte(*value.asBool() ? TagTrue : TagFalse);
        return;
    case BoxValue::Kind::Int: {
        writeByte(TagInt);
        char buf[8];
        qToLittleEndian(*value.asInt(), buf);
        m_bytes.append(buf, 8);
        return;
    }
    case BoxValue::Kind::Double: {
        writeByte(TagDouble);
        quint64 bits;
        const double d = *value.asDouble();
        // Copies the bit pattern instead of converting the number, so 1.5 does not become 1 and
        // the fixed byte order can be applied to an integer.
        std::memcpy(&bits, &d, 8);
        char buf[8];
        qToLittleEndian(bits, buf);
        m_bytes.append(buf, 8);
        return;
    }
    case BoxValue::Kind::String:
        writeByte(TagText);
        writeText(*value.asString());
        return;
    case BoxValue::Kind::Bytes:
        writeByte(TagBytes);
        writeU32(quint32(value.asBytes()->size()));
        m_bytes.append(*value.asBytes());
        return;
    case BoxValue::Kind::List:
        writeByte(TagList);
        writeU32(quint32(value.asList()->size()));
        for (const auto &e : *value.asList())
            writeValueAt(e, depth + 1);
        return;
    case BoxValue::Kind::Map:
        writeByte(TagMap);
        writeU32(quint32(value.asMap()->size()));
        for (const auto &[k, v] : *value.asMap()) {
            writeText(k);
            writeValueAt(v, depth + 1);
        }
        return;
    case BoxValue::Kind::Record: {
        const BoxRecord &record = *value.asRecord();
        // Without a registry every record counts as having no adapter; other kinds of value still
        // encode.
        const BoxAdapter *adapter = m_registry ? m_registry->byType(record.type()) : nullptr;
        if (!adapter)
            throw BoxEncodeError(std::string("no adapter registered for record type ") + record.type().name());
        writeByte(TagRecord);
        writeByte(adapter->typeId());
        // The payload length is known only after the adapter has written, so four zero bytes hold
        // its place. The place is kept as an offset because appending may move the buffer.
        const qsizetype lengthAt = m_bytes.size();
        writeU32(0);
        const int outer = m_depth;
        m_depth = depth + 1;
        try {
            adapter->write(*this, record.value);
        } catch (...) {
            // Restores the depth on failure too, or a writer used after a caught exception would
            // count later values as too deep.
            m_depth = outer;
            throw;
        }
        m_depth = outer;
        // For a record at the start of the buffer lengthAt is 2; with a payload of 10 bytes the
        // buffer holds 16, and 16 - 2 - 4 gives 10.
        const quint32 length = quint32(m_bytes.size() - lengthAt - 4);
        qToLittleEndian(length, m_bytes.data() + lengthAt);
        return;
    }
    }
}

QByteArrayView BoxReader::take(qsizetype n)
{
    // Compares n with what is left instead of adding it to m_pos, so a huge stored length cannot
    // overflow the sum. On failure the position has not moved.
    if (n < 0 || m_bytes.size() - m_pos < n)
        throw BoxRangeError();
    const QByteArrayView out = m_bytes.sliced(m_pos, n);
    m_pos += n;
    return out;
}

quint8 BoxReader::readByte()
{
    return quint8(take(1).at(0));
}

quint32 BoxReader::readU32()
{
    return qFromLittleEndian<quint32>(take(4).data());
}

QString BoxReader::readText()
{
    const quint32 length = readU32();
    const QByteArrayView utf8 = take(qsizetype(length));
    return QString::fromUtf8(utf8);
}

BoxValue BoxReader::readValue()
{
    return readValueAt(m_depth);
}

BoxValue BoxReader::readValueAt(int depth)
{
    if (depth > BoxValue::kMaxDepth)
        throw BoxStoreError("stored value nested too deeply");
    const quint8 tag = readByte();
    switch (tag) {
    case TagNull:
        return {};
    case TagFalse:
        return false;
    case TagTrue:
        return true;
    case TagInt:
        return qFromLittleEndian<qint64>(take(8).data());
    case TagDouble: {
        const quint64 bits = qFromLittleEndian<quint64>(take(8).data());
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    case TagText:
        return readText();
    case TagBytes: {
        const quint32 length = readU32();
        // take() returns a view into the caller's bytes, so the value gets its own copy and can
        // outlive them.
        return take(qsizetype(length)).toByteArray();
    }
    case TagList: {
        const quint32 count = readU32();
        BoxList list;
        // Every element takes at least one byte: a count beyond the bytes left is damage,
        // not a reason to reserve gigabytes.
        if (count > quint32(m_bytes.size() - m_pos))
            throw BoxRangeError();
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            list.push_back(readValueAt(depth + 1));
        return list;
    }
    case TagMap: {
        const quint32 count = readU32();
        // A map entry needs at least five bytes, four for the key length and one for the value's
        // tag. A false count that passes this looser bound still fails in take() when the bytes
        // run out.
        if (count > quint32(m_bytes.size() - m_pos))
            throw BoxRangeError();
        BoxMap map;
        for (quint32 i = 0; i < count; ++i) {
            // The key is read in its own statement because C++ does not fix the order in which
            // arguments are evaluated, and the key's bytes come before the value's.
            QString key = readText();
            map.insert(key, readValueAt(depth + 1));
        }
        return map;
    }
    case TagRecord: {
        const quint8 typeId = readByte();
        const quint32 length = readU32();
        // Moves this reader past the whole payload before the adapter runs, so the next value
        // starts in the right place however many bytes the adapter reads.
        const QByteArrayView payload = take(qsizetype(length));
        const BoxAdapter *adapter = m_registry ? m_registry->byId(typeId) : nullptr;
        if (!adapter)
            throw BoxStoreError("no adapter registered for type id " + std::to_string(typeId));
        BoxReader inner(payload, m_registry);
        // Matches the depth the writer set around the adapter, so values nested in the record are
        // counted alike both ways.
        inner.m_depth = depth + 1;
        return BoxValue::fromRecord(BoxRecord{adapter->read(inner)});
    }
    default:
        throw BoxStoreError("unknown value tag " + std::to_string(tag) + " in the box store");
    }
}

QByteArray encodeBoxValue(const BoxValue &value, const BoxAdapterRegistry *registry)
{
    BoxWriter writer(registry);
    writer.writeValue(value);
    return writer.bytes();
}

BoxValue decodeBoxValue(QByteArrayView bytes, const BoxAdapterRegistry *registry)
{
    BoxReader reader(bytes, registry);
    BoxValue value = reader.readValue();
    // One row holds exactly one value, so a remainder means the bytes are not what encodeBoxValue
    // produced.
    if (!reader.atEnd())
        throw BoxStoreError("bytes left after a stored value");
    return value;
}

} // namespace kelvra
