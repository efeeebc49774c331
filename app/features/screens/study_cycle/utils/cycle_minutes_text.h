#pragma once
// The cycle screens' text for a number of minutes: «0min» below one, «45min», «2h»,
// «1h05». The round strip, the group cards and hero, the today section and the home cards
// all write minutes this way; other places that show durations have formats of their own
// and do not share this one.

#include <QString>

namespace kelvra {

[[nodiscard]] QString formatCycleMinutes(qint64 minutes);

} // namespace kelvra
