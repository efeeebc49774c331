/*
 * Splits the minutes into hours and rest, padding the rest to two digits only after an hour: 125
 * gives 2h05, 5 gives 5min.
 */
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"

namespace kelvra {

QString formatCycleMinutes(qint64 minutes)
{
    if (minutes < 1)
        return QStringLiteral("0min");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours == 0)
        return QStringLiteral("%1min").arg(rest);
    if (rest == 0)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1h%2").arg(hours).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace kelvra
