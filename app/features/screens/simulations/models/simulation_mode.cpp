/*
 * Maps simulation modes to their wire names, Portuguese labels and log text, and reads wire names
 * back. Both parse overloads end in one search over the list of modes that compares against
 * name(), so a spelling is kept in one place for both directions.
 */
#include "features/screens/simulations/models/simulation_mode.h"

#include "core/app/bank_claims.h"
#include "core/models/sim_json.h"

namespace kelvra {

QString SimulationModeExt::name(SimulationMode mode)
{
    switch (mode) {
    case SimulationMode::classic: return QStringLiteral("classic");
    case SimulationMode::lightning: return QStringLiteral("lightning");
    case SimulationMode::duel: return QStringLiteral("duel");
    case SimulationMode::official: return QStringLiteral("official");
    case SimulationMode::weekly: return QStringLiteral("weekly");
    case SimulationMode::practice: return QStringLiteral("practice");
    }
    // Reached only by a value that is none of the enumerators, such as a bad integer cast; it gets
    // the same fallback as parse().
    return QStringLiteral("classic");
}

QString SimulationModeExt::label(SimulationMode mode)
{
    switch (mode) {
    case SimulationMode::classic: return QStringLiteral("Clássico");
    case SimulationMode::lightning: return QStringLiteral("Relâmpago");
    case SimulationMode::duel: return QStringLiteral("Duelo");
    case SimulationMode::official: return BankClaims::wholeExamLabel();
    case SimulationMode::weekly: return QStringLiteral("Desafio da semana");
    case SimulationMode::practice: return QStringLiteral("Treino");
    }
    return QStringLiteral("Clássico");
}

QString SimulationModeExt::debugText(SimulationMode mode)
{
    return QStringLiteral("SimulationMode.") + name(mode);
}

SimulationMode SimulationModeExt::parse(const QString &text)
{
    for (const SimulationMode mode : all) {
        // A mode missing from the list would still be written by name() but read back as classic.
        if (text == name(mode))
            return mode;
    }
    return SimulationMode::classic;
}

SimulationMode SimulationModeExt::parse(const Json &raw)
{
    return parse(sim_json::textForm(raw));
}

} // namespace kelvra
