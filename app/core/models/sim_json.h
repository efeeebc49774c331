#pragma once
// The readers every simulation record shares. A key counts as absent when it is missing
// or null. Typed readers raise SimulationParseError for a value of another JSON type, so
// one mistyped key fails the whole record; defaults apply only to absent keys.

#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

namespace kelvra::sim_json {

[[nodiscard]] bool present(const Json &object, const char *key);
// The object itself must be a JSON object.
void requireObject(const Json &value, const char *what);

[[nodiscard]] QString requiredText(const Json &object, const char *key);
[[nodiscard]] std::optional<QString> optionalText(const Json &object, const char *key);
[[nodiscard]] QString text(const Json &object, const char *key, const QString &fallback);
// Any JSON number, truncated toward zero.
[[nodiscard]] std::optional<qint64> optionalInt(const Json &object, const char *key);
[[nodiscard]] qint64 integer(const Json &object, const char *key, qint64 fallback);
[[nodiscard]] std::optional<bool> optionalBool(const Json &object, const char *key);
// An object (copied), or an empty one when absent.
[[nodiscard]] Json map(const Json &object, const char *key);
// A list, or an empty one when absent.
[[nodiscard]] Json list(const Json &object, const char *key);
// Checked, not kept: the reply may carry the key only with this type.
void checkText(const Json &object, const char *key);
void checkNumber(const Json &object, const char *key);
void checkBool(const Json &object, const char *key);

// Only the JSON value true.
[[nodiscard]] bool exactlyTrue(const Json &object, const char *key);
// Only the JSON value false gives false.
[[nodiscard]] bool trueUnlessFalse(const Json &object, const char *key);

// The text form of any value: a text as it is, a number as its digits; "" when absent.
[[nodiscard]] QString textForm(const Json &value);
[[nodiscard]] QString asText(const Json &object, const char *key);
// A JSON number truncated toward zero; none for anything else.
[[nodiscard]] std::optional<qint64> numberValue(const Json &value);

// The value's text form read as an ISO-8601 date-time, keeping the offset it was written
// with; none when absent or when it does not parse. Accepts the database's forms too
// ("2026-03-01 12:00:00.123456+00").
[[nodiscard]] std::optional<QDateTime> parseIso(const Json &value);
// The same, converted to local time.
[[nodiscard]] std::optional<QDateTime> timestamp(const Json &object, const char *key);

// Lenient readers (the statistics replies), which never fail on a value's type. An
// integer: null or absent 0; an integer as it is; a real truncated toward zero; a text
// parsed as a decimal integer, 0 when it does not parse; anything else 0.
[[nodiscard]] qint64 lenientInt(const Json &object, const char *key);
// Absent or null stays absent; any other value is read as lenientInt.
[[nodiscard]] std::optional<qint64> optionalLenientInt(const Json &object, const char *key);
// The object under key, or an empty one when the value is absent or not an object.
[[nodiscard]] Json objectOrEmpty(const Json &object, const char *key);

// The records T::fromJson builds from the object elements of the list under key, in
// order; other elements are skipped, and a value that is not a list gives none.
template<typename T>
[[nodiscard]] QList<T> recordList(const Json &object, const char *key)
{
    QList<T> out;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return out;
    for (const Json &item : *it)
        if (item.is_object())
            out.append(T::fromJson(item));
    return out;
}

} // namespace kelvra::sim_json
