/*
 * Formats integers for display independently of the system locale, either with grouped thousands
 * or shortened to K and M.
 */
#include "features/user/profile/models/profile_number_format.h"

namespace kelvra {

QString olympicMarkNumber(qint64 value)
{
    QString digits = QString::number(value);
    if (value < 1000)
        return digits;
    // Going from the right keeps the remaining positions valid: 1234567 gets a dot at 4, then at
    // 1, giving 1.234.567.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}

QString compactXp(qint64 value)
{
    // Integer arithmetic, so 1,250 is exactly 1.25 and rounds up to 1.3K.
    const auto oneDecimal = [](qint64 tenths, char unit) {
        return QStringLiteral("%1.%2%3").arg(tenths / 10).arg(tenths % 10).arg(QLatin1Char(unit));
    };
    if (value >= 1'000'000)
        return oneDecimal((value + 50'000) / 100'000, 'M');
    if (value < 1000)
        return QString::number(value);
    // From here the decimal is dropped: 12,500 becomes 13K.
    if (value >= 10'000)
        return QStringLiteral("%1K").arg((value + 500) / 1000);
    return oneDecimal((value + 50) / 100, 'K');
}

} // namespace kelvra
