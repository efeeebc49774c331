#pragma once
// The face of a simulation: each mode's colour and icon, and the icons of the room icon
// keys a room configuration may name. Icons are glyphs of the line-icon font.

#include "features/screens/simulations/models/simulation_mode.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct SimModeStyle {
    QColor color;
    char32_t icon = 0;
};

[[nodiscard]] SimModeStyle simModeStyle(SimulationMode mode);
// The glyph of "trophy", "zap", "flame", "target", "brain", "rocket", "star", "swords",
// "calculator" or "atom"; none for any other key.
[[nodiscard]] std::optional<char32_t> simRoomIconGlyph(const QString &key);
// Those ten keys in the order the style pickers show them.
[[nodiscard]] QStringList simRoomIconKeys();

} // namespace kelvra
