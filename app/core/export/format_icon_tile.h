#pragma once
// The rounded tile with a format's gradient and its white glyph, shared by the chooser's
// cards and rows.

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelvra {

void paintFormatIconTile(QPainter &painter, const QRectF &tile, const QColor &from, const QColor &to, char32_t glyph);

} // namespace kelvra
