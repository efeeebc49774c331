/*
 * Builds the texts from plain digits, putting in separators and units by hand, so the system
 * locale plays no part.
 */
#include "core/utils/br_numbers.h"

#include <cmath>

namespace kelvra {

QString brDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale; // halves away from zero
    // Drops the sign of a negative zero: -0.04 with one decimal gives "0,0", not "-0,0".
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString brPercent(double percent, int decimals)
{
    return brDecimal(percent, decimals) + QLatin1Char('%');
}

QString brGrouped(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    // Works from the right, so positions still to come do not shift: 1234567 takes points at 4,
    // then 1.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString brCompact(qint64 value)
{
    const auto tenths = [](qint64 t, const char *unit) {
        return QStringLiteral("%1,%2 %3").arg(t / 10).arg(t % 10).arg(QLatin1String(unit));
    };
    if (value < 1000)
        return QString::number(value);
    // Integer arithmetic, so 1.250 is exactly 1,25 and rounds up to 1,3.
    const qint64 thousands = (value + 50) / 100;
    // The count is in tenths of a thousand: 999949 gives 9999, "999,9 mil", while 999999 gives
    // 10000 and moves to "mi".
    if (thousands < 10'000)
        return tenths(thousands, "mil");
    return tenths((value + 50'000) / 100'000, "mi");
}

} // namespace kelvra
