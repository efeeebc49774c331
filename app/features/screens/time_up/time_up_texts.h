#pragma once
// The words of the time-up page: the daily limit as the user reads it ("1 h 30 min",
// "2 horas", "45 minutos", or "um limite" without one) and the sentence naming the
// guardian and the limit.

#include <QString>
#include <optional>

namespace kelvra {

[[nodiscard]] QString timeUpLimitText(std::optional<int> limitMinutes);
[[nodiscard]] QString timeUpSentence(const std::optional<QString> &guardianName, std::optional<int> limitMinutes);

} // namespace kelvra
