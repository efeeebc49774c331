#pragma once
// The round number the round cards show: the loaded round blocks' own, else the state's
// round's, else none.

#include "features/screens/study_cycle/models/cycle_home_data.h"

#include <optional>

namespace kelvra {

[[nodiscard]] inline std::optional<int> cycleRoundNumber(const CycleHomeData &data)
{
    if (data.roundBlocks())
        return data.roundBlocks()->roundNumber;
    if (data.state().round)
        return data.state().round->number;
    return std::nullopt;
}

} // namespace kelvra
