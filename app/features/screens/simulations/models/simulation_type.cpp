/*
 * Maps a simulation type to its wire text, and builds the debug text on top of that same mapping.
 */
#include "features/screens/simulations/models/simulation_type.h"

namespace kelvra {

QString SimulationTypeExt::wireValue(SimulationType type)
{
    return type == SimulationType::enem ? QStringLiteral("enem") : QStringLiteral("olympiad");
}

QString SimulationTypeExt::debugText(SimulationType type)
{
    return QStringLiteral("SimulationType.") + wireValue(type);
}

} // namespace kelvra
