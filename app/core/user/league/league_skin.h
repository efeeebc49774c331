#pragma once
// How each league is presented: its name and honorific, three colours, the card's
// backdrop motif, an outline icon, its rank and whether it is elite, and the two
// gradients the player card paints from the colours.

#include "core/user/league/league_tier.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>
#include <QString>

namespace kelvra {

struct LeagueSkin {
    LeagueTier tier;
    QString name;
    QString title;
    QColor primary;
    QColor highlight;
    QColor deep;
    CardMotif motif;
    char32_t icon; // a glyph of the line-icon font
    int order;
    bool elite;

    static constexpr QRgb kBackgroundBase = 0xFF1A1A1A;

    [[nodiscard]] static const LeagueSkin &of(LeagueTier tier);

    // Top to bottom over box: the dark base mixed with the deep colour, then towards the
    // primary colour at the foot.
    [[nodiscard]] QLinearGradient background(const QRectF &box) const;
    // Top-left to bottom-right corner of box: highlight, primary, darkened primary, highlight.
    [[nodiscard]] QLinearGradient metal(const QRectF &box) const;
};

// a towards b by t, channel by channel (alpha included): a + (b − a) × t.
[[nodiscard]] QColor blendColor(const QColor &a, const QColor &b, double t);

} // namespace kelvra
