#pragma once
// Where a simulation's questions come from. A configuration keeps its type for life.

#include <QString>

namespace kelvra {

enum class SimulationType { olympiad, enem };

struct SimulationTypeExt {
    static constexpr SimulationType all[] = {SimulationType::olympiad, SimulationType::enem};
    // "olympiad" or "enem".
    [[nodiscard]] static QString wireValue(SimulationType type);
    [[nodiscard]] static QString debugText(SimulationType type);
};

} // namespace kelvra
