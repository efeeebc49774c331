/*
 * Writes a record's fields as numbered pairs and reads them back into a map that adapters query by
 * index. BoxFields::read consumes all pairs first; kinds are checked only when a field is asked
 * for, so a field nobody asks for cannot cause a kind error.
 */
#include "platform/storage/box_fields.h"

#include "platform/storage/box_codec.h"
#include "platform/storage/box_errors.h"

namespace kelvra {

namespace {
// Being noreturn, it lets the getters dereference the value right after the check.
[[noreturn]] void wrongKind(quint8 index, const char *expected)
{
    throw BoxTypeError("field " + std::to_string(index) + " is not " + expected);
}
} // namespace

void writeBoxFields(BoxWriter &writer, const BoxFieldList &fields)
{
    writer.writeByte(quint8(fields.size()));
    for (const auto &[index, value] : fields) {
        writer.writeByte(index);
        writer.writeValue(value);
    }
}

BoxFields BoxFields::read(BoxReader &reader)
{
    BoxFields fields;
    const quint8 count = reader.readByte();
    for (quint8 i = 0; i < count; ++i) {
        const quint8 index = reader.readByte();
        // The value is read even for an index no getter knows, since that is what moves the reader
        // to the next pair. If an index occurs twice, the later value wins.
        fields.m_fields.insert_or_assign(index, reader.readValue());
    }
    return fields;
}

const BoxValue *BoxFields::find(quint8 index) const
{
    const auto it = m_fields.find(index);
    return it == m_fields.end() ? nullptr : &it->second;
}

bool BoxFields::isAbsent(quint8 index) const
{
    const BoxValue *v = find(index);
    return !v || v->isNull();
}

QString BoxFields::requireString(quint8 index) const
{
    const BoxValue *v = find(index);
    if (!v || !v->isString())
        wrongKind(index, "a text");
    return *v->asString();
}

qint64 BoxFields::requireInt(quint8 index) const
{
    const BoxValue *v = find(index);
    if (!v || !v->isInt())
        wrongKind(index, "an integer");
    return *v->asInt();
}

bool BoxFields::optionalBool(quint8 index, bool fallback) const
{
    if (isAbsent(index))
        return fallback;
    // Cannot be null here, because isAbsent has already returned the fallback for a missing field.
    // The other optional getters rely on the same order.
    const BoxValue *v = find(index);
    if (!v->isBool())
        wrongKind(index, "a boolean");
    return *v->asBool();
}

std::optional<QString> BoxFields::optionalString(quint8 index) const
{
    if (isAbsent(index))
        return std::nullopt;
    const BoxValue *v = find(index);
    if (!v->isString())
        wrongKind(index, "a text");
    return *v->asString();
}

std::optional<qint64> BoxFields::optionalInt(quint8 index) const
{
    if (isAbsent(index))
        return std::nullopt;
    const BoxValue *v = find(index);
    if (!v->isInt())
        wrongKind(index, "an integer");
    return *v->asInt();
}

} // namespace kelvra
