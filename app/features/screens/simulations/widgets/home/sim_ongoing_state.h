#pragma once
// How the hub presents a simulation still under way: one of four states (waiting for the
// room's results, exam running, starting, room waiting), each with its tag, button text,
// icon, colour and whether its tag pulses; and the short texts a tile shows: the item's
// source ("OBMEP", "ENEM · Linguagens") and its meta line.

#include "features/screens/simulations/models/simulation_list_item.h"
#include "platform/ui/tokens.h"

#include <QString>

namespace kelvra {

// `_OngoingState`.
struct OngoingState {
    enum class Kind { waitingResults, examRunning, starting, roomWaiting };

    Kind kind;
    const char *label;
    const char *cta;
    char32_t icon;
    ui::Rgba color;
    bool live;

    // Worked out from the item on the simulation clock (its server skew included); a
    // starting room turns into a running one only when the caller asks again.
    [[nodiscard]] static const OngoingState &of(const SimulationListItem &item);
};

// "Olimpíada" or the olympiad's short name; "ENEM", or "ENEM · " and the area.
[[nodiscard]] QString simItemSource(const SimulationListItem &item);
// Source · "20 questões" · "1h 30min" [· the mode's name when not classic].
[[nodiscard]] QString simOngoingMeta(const SimulationListItem &item);

} // namespace kelvra
