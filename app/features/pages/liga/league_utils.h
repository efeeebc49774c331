#pragma once
// How every league view presents a tier: its name, colour and icon, by index (clamped
// to 0..5, bronze to mestre); platina and diamante share one icon.

#include "core/user/league/league_tier.h"

#include <QColor>
#include <QString>

namespace kelvra {

struct LeagueTierLook {
    QString name;
    QColor color;
    char32_t icon;
};

struct LeagueUtils {
    [[nodiscard]] static LeagueTier tierFromIndex(int index);
    [[nodiscard]] static int clampTier(int index);
    [[nodiscard]] static LeagueTierLook look(int index);
    // "Liga " + the tier's name.
    [[nodiscard]] static QString tierLabel(int index);
};

} // namespace kelvra
