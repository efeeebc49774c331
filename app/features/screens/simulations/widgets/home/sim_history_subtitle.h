#pragma once
// The grey line under a finished simulation's title, shared by the desktop and the
// mobile rows: the source, the mode unless classic and, unless brief, who played
// ("5 na sala", "Solo"; a duel room says neither); the note of an abandoned or expired
// one; and the score a row's dial shows.

#include "features/screens/simulations/models/simulation_list_item.h"

#include <QString>
#include <optional>

namespace kelvra {

// `_subtitle`.
[[nodiscard]] QString simHistorySubtitle(const SimulationListItem &item, bool brief = false);
// `_statusNote`: "Não entregue", "Tempo esgotado", or none.
[[nodiscard]] std::optional<QString> simHistoryStatusNote(const SimulationListItem &item);
// The final score to the nearest whole number, halves away from zero.
[[nodiscard]] int simHistoryScore(const SimulationListItem &item);

} // namespace kelvra
