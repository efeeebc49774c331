#pragma once
// The strict and lenient readers shared by the question-bank records. Strict readers
// raise QuestionParseError for a value of the wrong type; lenient ones never fail.

#include "platform/json/json.h"

#include <QDateTime>
#include <optional>

namespace kelvra::question_json {

// null 0; an integer as it is; a decimal text parsed (0 when it does not parse); a real
// truncated toward zero; anything else 0.
[[nodiscard]] qint64 lenientInt(const Json &value);
[[nodiscard]] qint64 lenientInt(const Json &object, const char *key);
// Absent or null stays absent; any other value is read as a lenient integer.
[[nodiscard]] std::optional<qint64> optionalLenientInt(const Json &object, const char *key);

// A text that must be there.
[[nodiscard]] QString requiredText(const Json &object, const char *key);
// A text or null (absent); any other type fails.
[[nodiscard]] std::optional<QString> optionalText(const Json &object, const char *key);
// A boolean or null (absent); any other type fails.
[[nodiscard]] std::optional<bool> optionalBool(const Json &object, const char *key);

// The text form of any value: a text as it is, numbers and booleans as written in JSON.
[[nodiscard]] QString textForm(const Json &value);
// A decimal integer with an optional sign; a sign or blanks alone are no number.
[[nodiscard]] std::optional<qint64> parseDecimal(const QString &text);

// An ISO-8601 date-time; none for anything else (an empty text included).
[[nodiscard]] std::optional<QDateTime> parseIsoDate(const Json &value);
[[nodiscard]] QString isoText(const QDateTime &when);

// Absent values as JSON null (the cache form writes them so).
[[nodiscard]] inline Json nullableText(const std::optional<QString> &v) { return v ? Json(*v) : Json(nullptr); }
[[nodiscard]] inline Json nullableInt(const std::optional<qint64> &v) { return v ? Json(*v) : Json(nullptr); }

// Whether the object has the key with a non-null value.
[[nodiscard]] bool present(const Json &object, const char *key);

} // namespace kelvra::question_json
