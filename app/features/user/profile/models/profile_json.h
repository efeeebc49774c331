#pragma once
// The readers the profile records share. A key counts as absent when it is missing or
// null. Texts and bools are strict: a value of another JSON type raises ProfileParseError,
// and the service that asked for the reply treats that as a failed request. Numbers are
// lenient unless a reader says strict: a number of any kind is truncated toward zero,
// anything else takes the default. Dates and objects of another type are absent.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace kelvra {

class ProfileParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace profile_json {

// The member, or null when it is missing or JSON null.
[[nodiscard]] const Json *member(const Json &object, std::string_view key);

[[nodiscard]] std::optional<QString> text(const Json &object, std::string_view key);
[[nodiscard]] QString textOr(const Json &object, std::string_view key, const QString &fallback);
[[nodiscard]] std::optional<bool> flag(const Json &object, std::string_view key);
[[nodiscard]] bool flagOr(const Json &object, std::string_view key, bool fallback);

// A JSON number truncated toward zero (values beyond the 64-bit range clamp).
[[nodiscard]] qint64 truncated(const Json &number);
[[nodiscard]] std::optional<qint64> optInteger(const Json &object, std::string_view key);
[[nodiscard]] qint64 integer(const Json &object, std::string_view key, qint64 fallback);
// Absent gives none; a number is truncated; any other value raises.
[[nodiscard]] std::optional<qint64> strictInteger(const Json &object, std::string_view key);
[[nodiscard]] std::optional<double> strictReal(const Json &object, std::string_view key);

// An ISO-8601 text as a date-time: without a zone it is local time, with one it is UTC.
// Invalid when the text does not parse.
[[nodiscard]] QDateTime parseDate(const QString &text);
// The member read as a date: none unless it is a text that parses.
[[nodiscard]] std::optional<QDateTime> date(const Json &object, std::string_view key);
// The same, but a member that is not a text raises.
[[nodiscard]] std::optional<QDateTime> strictDate(const Json &object, std::string_view key);

// The object under key, or none when the member is anything else.
[[nodiscard]] const Json *object(const Json &object, std::string_view key);
// The text form of a value: a text as it is, anything else as its JSON text.
[[nodiscard]] QString textForm(const Json &value);

[[noreturn]] void fail(std::string_view key);

} // namespace profile_json
} // namespace kelvra
