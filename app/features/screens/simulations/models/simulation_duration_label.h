#pragma once
// A simulation's time limit as the short text that rooms, previews and configurations
// show: 45min, 2h, 1h 30min. One rule for all of them.

#include <QString>

namespace kelvra {

[[nodiscard]] QString simulationDurationLabel(qint64 durationSeconds);

} // namespace kelvra
