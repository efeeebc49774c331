/*
 * Paints a rounded gradient tile and its centred glyph with the caller's painter, restoring the
 * painter's state afterwards so that pen, brush and hints stay as the caller set them.
 */
#include "core/export/format_icon_tile.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kGlyphShare = 0.5; // of the tile's side
}

void paintFormatIconTile(QPainter &painter, const QRectF &tile, const QColor &from, const QColor &to, char32_t glyph)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Runs corner to corner in the tile's own coordinates; two equal colours give a flat tile.
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, from);
    fill.setColorAt(1, to);
    QPainterPath shape;
    shape.addRoundedRect(tile, ui::radius::Card, ui::radius::Card);
    painter.fillPath(shape, fill);
    // The glyph follows the tile's size: a 44 high tile gets a 22 glyph.
    ui::IconGlyph{glyph, tile.height() * kGlyphShare, ui::color::TextPrimary}.paint(painter, tile);
    painter.restore();
}

} // namespace kelvra
