#pragma once
// The player card's background art over the skin's gradient, in layers: the league's line
// motif (fading out by the middle of the card), an aura in the primary colour, a foil
// sheen, a rainbow film on the elite skins, a vignette and the inner frame with its four
// studs. A pure function of the skin and the painted size: the random elements come from
// fixed seeds, so a card looks the same every time.
//
// CardHaloPainter draws the broken ring around the portrait: two 110° arcs facing each
// other left and right, and two ticks on the horizontal axis.

#include "core/user/league/league_skin.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace kelvra {

struct CardBackdropPainter {
    const LeagueSkin *skin = nullptr;

    void paint(QPainter &painter, QSizeF size) const;
    [[nodiscard]] bool shouldRepaint(const CardBackdropPainter &previous) const;

    // The layers, in drawing order (each draws into the current clip).
    void motifLayer(QPainter &painter, QSizeF size) const;
    void motif(QPainter &painter, QSizeF size) const;
    void aura(QPainter &painter, QSizeF size) const;
    static void foil(QPainter &painter, QSizeF size);
    static void holographic(QPainter &painter, QSizeF size);
    static void vignette(QPainter &painter, QSizeF size);
    void innerFrame(QPainter &painter, QSizeF size) const;
};

struct CardHaloPainter {
    QColor color;

    void paint(QPainter &painter, QSizeF size) const;
    [[nodiscard]] bool shouldRepaint(const CardHaloPainter &previous) const { return previous.color != color; }
};

} // namespace kelvra
