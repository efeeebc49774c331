/*
 * Looks a tier's presentation up in one constant table; every index passes through clampTier()
 * first, so out-of-range tiers get the nearest end.
 */
#include "features/pages/liga/league_utils.h"

#include <QtGlobal>
#include <array>

namespace kelvra {

namespace {
struct LeagueTierRow {
    const char *name;
    QRgb color;
    char32_t icon;
};
// Row order is the tier index, and clampTier()'s upper bound of 5 must match the last row. Index 9
// gives "Liga Mestre", -1 "Liga Bronze".
constexpr std::array<LeagueTierRow, 6> kLeagueTierRows{{
    {"Bronze", 0xFFCD7F32, 0xE158},
    {"Prata", 0xFFC0C0C0, 0xE04F},
    {"Ouro", 0xFFECC855, 0xE36F},
    {"Platina", 0xFFA0E9E0, 0xE242},
    {"Diamante", 0xFF4FC3E0, 0xE242},
    {"Mestre", 0xFFD66BFF, 0xE1D6},
}};
} // namespace

int LeagueUtils::clampTier(int index)
{
    return qBound(0, index, 5);
}

LeagueTier LeagueUtils::tierFromIndex(int index)
{
    return LeagueTier(clampTier(index));
}

LeagueTierLook LeagueUtils::look(int index)
{
    const LeagueTierRow &row = kLeagueTierRows.at(std::size_t(clampTier(index)));
    return {QString::fromLatin1(row.name), QColor::fromRgba(row.color), row.icon};
}

QString LeagueUtils::tierLabel(int index)
{
    return QStringLiteral("Liga ") + look(index).name;
}

} // namespace kelvra
