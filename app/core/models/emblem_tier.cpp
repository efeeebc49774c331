/*
 * Maps a numeric level to an emblem tier, and a tier to its label and colour.
 */
#include "core/models/emblem_tier.h"

namespace kelvra {

EmblemTier tierFromLevel(qint64 level)
{
    // Levels 2 to 5 are cast directly, so the enum's values must match them; 0, 1, 6 or a negative
    // level gives comum.
    return level >= 2 && level <= 5 ? EmblemTier(level) : EmblemTier::comum;
}

QString tierLabel(EmblemTier tier)
{
    switch (tier) {
    case EmblemTier::comum: return QStringLiteral("Comum");
    case EmblemTier::raro: return QStringLiteral("Raro");
    case EmblemTier::epico: return QStringLiteral("Épico");
    case EmblemTier::lendario: return QStringLiteral("Lendário");
    case EmblemTier::mitico: return QStringLiteral("Mítico");
    }
    // Reached only by a value outside the listed tiers, which gets an empty label.
    return {};
}

QColor tierColor(EmblemTier tier)
{
    switch (tier) {
    case EmblemTier::comum: return QColor(0xFF9EA3AE);
    case EmblemTier::raro: return QColor(0xFF4FB3F6);
    case EmblemTier::epico: return QColor(0xFFB57BD6);
    case EmblemTier::lendario: return QColor(0xFFF5B83D);
    case EmblemTier::mitico: return QColor(0xFFFF5FA2);
    }
    return {};
}

} // namespace kelvra
