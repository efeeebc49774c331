#pragma once
// Numbers as a Brazilian reader writes them: a decimal comma, "." between thousands,
// and "mil" and "mi" in the short forms. Halves round away from zero everywhere.

#include <QString>

namespace kelvra {

// «66,7» for 66.66 with one decimal; «-0,5»; no thousands separator.
[[nodiscard]] QString brDecimal(double value, int decimals);
// «78,0%» for 78 with one decimal.
[[nodiscard]] QString brPercent(double percent, int decimals);
// «12.345»; below 1.000 and negatives below that as they are.
[[nodiscard]] QString brGrouped(qint64 value);
// «999», «1,0 mil», «24,8 mil», «1,0 mi»: one decimal from a thousand up, the unit
// moving on when the rounding reaches it (999.999 is «1,0 mi»).
[[nodiscard]] QString brCompact(qint64 value);

} // namespace kelvra
