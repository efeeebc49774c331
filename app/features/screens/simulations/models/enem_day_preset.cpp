/*
 * Gives each day preset its text name, which debugText puts after its prefix.
 */
#include "features/screens/simulations/models/enem_day_preset.h"

namespace kelvra {

QString EnemDayPresetExt::name(EnemDayPreset preset)
{
    switch (preset) {
    case EnemDayPreset::all: return QStringLiteral("all");
    case EnemDayPreset::day1: return QStringLiteral("day1");
    case EnemDayPreset::day2: return QStringLiteral("day2");
    case EnemDayPreset::none: return QStringLiteral("none");
    }
    // Reached only by a value outside the enumerators; the switch returns for each of the four.
    return QStringLiteral("none");
}

} // namespace kelvra
