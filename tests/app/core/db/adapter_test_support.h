#pragma once
// Reads and writes one record through an adapter, as the box store frames it.

#include "platform/storage/box_adapter_registry.h"
#include "platform/storage/box_codec.h"
#include "platform/storage/box_errors.h"
#include "platform/storage/box_fields.h"

#include <QMetaType>
#include <any>
#include <functional>

Q_DECLARE_METATYPE(kelvra::BoxFieldList)

namespace test {

// The payload an adapter would find for a record with these numbered fields.
inline QByteArray recordBytes(const kelvra::BoxFieldList &fields)
{
    kelvra::BoxWriter writer(nullptr);
    kelvra::writeBoxFields(writer, fields);
    return writer.bytes();
}

template<typename T, typename Adapter>
T read(const QByteArray &payload)
{
    Adapter adapter;
    kelvra::BoxReader reader(payload, nullptr);
    return std::any_cast<T>(adapter.read(reader));
}

template<typename T, typename Adapter>
T read(const kelvra::BoxFieldList &fields)
{
    return read<T, Adapter>(recordBytes(fields));
}

template<typename T, typename Adapter>
QByteArray write(const T &record)
{
    Adapter adapter;
    kelvra::BoxWriter writer(nullptr);
    adapter.write(writer, std::any(record));
    return writer.bytes();
}

template<typename T, typename Adapter>
T roundTrip(const T &record)
{
    return read<T, Adapter>(write<T, Adapter>(record));
}

// "ok", "type error" or "range error": how a read of these bytes ends.
template<typename T, typename Adapter>
QString outcome(const QByteArray &payload, T *out = nullptr)
{
    try {
        T record = read<T, Adapter>(payload);
        if (out)
            *out = record;
        return QStringLiteral("ok");
    } catch (const kelvra::BoxRangeError &) {
        return QStringLiteral("range error");
    } catch (const kelvra::BoxTypeError &) {
        return QStringLiteral("type error");
    }
}

} // namespace test
