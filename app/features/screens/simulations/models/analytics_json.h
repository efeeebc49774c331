#pragma once
// The reading rules of the analytics and rival replies, beside the typed readers of
// sim_json (text keys type-checked, flags exactly true, date-times lenient). Numbers are
// read leniently and rounded, except the few kept strictly; lists and objects of another
// type read as empty instead of failing the reply.

#include "core/models/sim_json.h"
#include "platform/json/json.h"

#include <QList>
#include <optional>

namespace kelvra::analytics_json {

// null 0; an integer as it is; a real rounded to the nearest integer, halves away from
// zero; a text parsed as a decimal integer (0 when it does not parse); anything else 0.
[[nodiscard]] qint64 roundedInt(const Json &value);
[[nodiscard]] qint64 roundedInt(const Json &object, const char *key);
// A JSON number or null; any other type fails the record (SimulationParseError).
[[nodiscard]] std::optional<double> strictReal(const Json &object, const char *key);
// The same, integers keeping the integer part of the number.
[[nodiscard]] std::optional<qint64> strictInt(const Json &object, const char *key);
// The value when it is an object, else an empty one.
[[nodiscard]] Json objectOf(const Json &object, const char *key);

// The elements of a list that are objects, each built into a record, in order; anything
// but a list gives no records.
template<typename T>
[[nodiscard]] QList<T> records(const Json &object, const char *key)
{
    QList<T> out;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return out;
    for (const Json &element : *it) {
        if (element.is_object())
            out.append(T::fromJson(element));
    }
    return out;
}

} // namespace kelvra::analytics_json
