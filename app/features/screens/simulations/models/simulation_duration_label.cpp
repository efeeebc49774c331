/*
 * Splits seconds into hours and whole minutes and leaves out a part that is zero; leftover seconds
 * are dropped.
 */
#include "features/screens/simulations/models/simulation_duration_label.h"

namespace kelvra {

QString simulationDurationLabel(qint64 durationSeconds)
{
    const qint64 h = durationSeconds / 3600;
    const qint64 m = (durationSeconds % 3600) / 60;
    // Minutes show here even when 0, so 59 seconds gives "0min".
    if (h < 1)
        return QStringLiteral("%1min").arg(m);
    if (m < 1)
        return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1h %2min").arg(h).arg(m);
}

} // namespace kelvra
