#pragma once
// The five emblem tiers. A tier's colour is the emblem's colour everywhere it shows: card
// border and glow, tier pill, medallion frame, rarity line, dialog accent.

#include <QColor>
#include <QString>

namespace kelvra {

enum class EmblemTier { comum = 1, raro = 2, epico = 3, lendario = 4, mitico = 5 };

[[nodiscard]] constexpr int tierLevel(EmblemTier tier)
{
    return int(tier);
}
// 2 to 5 name their tiers; every other number is `comum`.
[[nodiscard]] EmblemTier tierFromLevel(qint64 level);
[[nodiscard]] QString tierLabel(EmblemTier tier);
[[nodiscard]] QColor tierColor(EmblemTier tier);

} // namespace kelvra
