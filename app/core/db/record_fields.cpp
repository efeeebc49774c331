/*
 * Narrows and parses box field values for the record adapters, and reports an unfit value as a
 * BoxTypeError that names the field's index.
 */
#include "core/db/record_fields.h"

#include "platform/storage/box_errors.h"

#include <limits>

namespace kelvra {

namespace {
// Refuses 2147483648 instead of letting it wrap to a negative int.
int toInt32(qint64 v, quint8 index)
{
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw BoxTypeError("field " + std::to_string(index) + " is out of range");
    return int(v);
}
} // namespace

int requireInt32(const BoxFields &fields, quint8 index)
{
    return toInt32(fields.requireInt(index), index);
}

std::optional<int> optionalInt32(const BoxFields &fields, quint8 index)
{
    // Only absence gives none; a present value outside the int range still throws.
    const auto v = fields.optionalInt(index);
    if (!v)
        return std::nullopt;
    return toInt32(*v, index);
}

QDateTime requireIsoTime(const BoxFields &fields, quint8 index)
{
    const QDateTime time = parseIsoText(fields.requireString(index));
    if (!time.isValid())
        throw BoxTypeError("field " + std::to_string(index) + " is not an ISO-8601 time");
    return time;
}

} // namespace kelvra
