#pragma once
// The rounded box under the board tiles and cards (a translucent fill and a hairline
// border), drawn once per size, radius, colours and pixel ratio and then copied: a board
// repaints a dozen boxes of one size, and each fresh antialiased translucent fill costs far
// more than a copy.

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelvra {

// Draws the box of the widget-sized rectangle `box` (whole pixels) at its place.
void paintBoardBox(QPainter &painter, const QRect &box, qreal radius, const QColor &fill, const QColor &border);

} // namespace kelvra
