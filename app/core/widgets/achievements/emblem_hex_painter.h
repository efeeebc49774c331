#pragma once
// The emblem's hexagon: frame, glow, body, progress outline and sheen, by tier.
//
//        ╱‾‾╲         rounded hexagon, corner 0 straight up, running clockwise
//      ╱      ╲       frame width w = tier × 0.5 + 2 (2.5 comum … 4.5 mítico)
//     │  body  │      lendário and mítico: glow below, sheen on top
//      ╲      ╱       mítico: rainbow sweep frame; locked: grey frame, tier-coloured
//        ╲__╱         progress outline from the top corner
//
// Paint depends only on the four inputs; the glow's blur is made once per size, colour
// and pixel ratio and reused.

#include "core/models/emblem_tier.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace kelvra {

struct EmblemHexPainter {
    EmblemTier tier = EmblemTier::comum;
    QColor accent;
    bool locked = false;
    double progress = 0; // 0..1, drawn as the locked outline

    // The rounded hexagon in rect: corners cut 16 % of the way to each neighbour, joined by
    // quadratic curves through the corner.
    [[nodiscard]] static QPainterPath hexagon(const QRectF &rect);
    // The part of path from its start to fraction (clamped to 0..1) of its length.
    [[nodiscard]] static QPainterPath prefix(const QPainterPath &path, double fraction);
    [[nodiscard]] static qreal frameWidth(EmblemTier tier) { return tierLevel(tier) * 0.5 + 2; }

    [[nodiscard]] bool shouldRepaint(const EmblemHexPainter &old) const;
    void paint(QPainter &painter, const QSizeF &size) const;
};

} // namespace kelvra
