#pragma once
// The eight painted avatar frames ("nivel" is the level ring) as one value type: which
// frame, and the inputs its painter reads (a colour for "aro", "cometa", "laurel" and
// "orbita"; league tier and level progress for "liga"). Painting allocates what it needs
// per call and keeps nothing. Every frame draws around the square's centre with a ring
// width of 8; blurs are drawn at the target's pixel ratio.

#include "core/user/league/league_tier.h"
#include "features/user/profile/models/avatar_frame.h"

#include <QColor>

class QPainter;

namespace kelvra {

struct AvatarFramePainter {
    AvatarFrame frame = AvatarFrame::aro;
    QColor color;                          // the tone colour of the four frames that take one
    LeagueTier tier = LeagueTier::bronze;  // "liga"
    double progress = 0;                   // "liga": the XP thread, 0..1

    static constexpr double kRingWidth = 8;

    // Paints into a square canvas of the given side; scale: device pixels per logical pixel.
    void paint(QPainter &painter, double side, double scale = 1) const;
    // Whether this painter draws something else than the previous one: another frame always;
    // "liga" when the tier or the progress differs; the toned frames when the colour does;
    // "holo", "aurora" and "brasa" never.
    [[nodiscard]] bool shouldRepaint(const AvatarFramePainter &previous) const;
};

} // namespace kelvra
