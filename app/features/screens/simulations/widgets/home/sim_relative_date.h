#pragma once
// The wording beside a finished simulation: "hoje", "ontem", "há N dias", then "5 mar"
// ("28 dez 2025" in another year). Days are calendar days in the local zone, so a
// daylight-saving change never turns yesterday into today.

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

// Against the application's clock; the empty text without a time.
[[nodiscard]] QString simRelativeDate(const std::optional<QDateTime> &time);

} // namespace kelvra
