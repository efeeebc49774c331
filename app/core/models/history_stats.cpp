/*
 * Words a minute count briefly, splitting off whole hours and leaving out a zero remainder: 45
 * gives "45min", 120 gives "2h", 135 gives "2h 15min".
 */
#include "core/models/history_stats.h"

namespace kelvra {

QString HistoryStats::formatMinutes(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("min");
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + QLatin1Char('h');
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + QStringLiteral("min");
}

} // namespace kelvra
