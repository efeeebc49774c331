#pragma once
// The readers of the library's replies: absent keys and nulls take their defaults, a key
// of the wrong JSON type fails the whole reading with StudyCycleParseError.

#include "core/models/study_cycle_parse_error.h"
#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra::libjson {

[[nodiscard]] std::optional<QString> optText(const Json &object, const char *key);
[[nodiscard]] QString text(const Json &object, const char *key, const QString &fallback = {});
// A number truncated toward zero; a non-finite number or one beyond the int range fails.
[[nodiscard]] int integer(const Json &value);
[[nodiscard]] int integer(const Json &object, const char *key, int fallback);
// The list under key, or an empty one; anything but a list fails.
[[nodiscard]] const Json &list(const Json &object, const char *key);
// Only JSON true.
[[nodiscard]] bool isTrue(const Json &object, const char *key);
// A key that must be a number when present (read but not used).
void checkNumber(const Json &object, const char *key);

} // namespace kelvra::libjson
