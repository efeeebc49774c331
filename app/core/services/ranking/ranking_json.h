#pragma once
// Strict readers for the ranking and league replies: a missing key or null gives the
// fallback, any JSON number is truncated to an integer, and a value of another type
// throws RankingParseError, so that the services can refuse the whole reply.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace kelvra {

class RankingParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ranking_json {

// The member, or nullptr when it is missing or null.
[[nodiscard]] const Json *member(const Json &object, std::string_view key);
[[nodiscard]] std::optional<qint64> optNumber(const Json &object, std::string_view key);
[[nodiscard]] qint64 number(const Json &object, std::string_view key, qint64 fallback = 0);
[[nodiscard]] std::optional<QString> optText(const Json &object, std::string_view key);
[[nodiscard]] QString text(const Json &object, std::string_view key, const QString &fallback = {});
[[nodiscard]] bool flag(const Json &object, std::string_view key, bool fallback);
// An ISO-8601 text as a local time; none when missing or unparsable (a wrong type throws).
[[nodiscard]] std::optional<QDateTime> optTime(const Json &object, std::string_view key);
// The object at key, or none when missing or null; a non-object throws.
[[nodiscard]] const Json *optObject(const Json &object, std::string_view key);
// The object the reply must be.
void requireObject(const Json &value, const char *what);
// The text, or null when there is none (for writing a reply back).
[[nodiscard]] Json textOrNull(const std::optional<QString> &value);

} // namespace ranking_json

} // namespace kelvra
