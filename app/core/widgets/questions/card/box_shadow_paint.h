#pragma once
// The theme's box shadows (a list of colour, offset, blur, spread) drawn with the kit's
// cached shadow painter, and how far they reach beyond their shape.

#include "core/theme/app_theme.h"

#include <QMarginsF>
#include <QRectF>

class QPainter;

namespace kelvra {

void paintBoxShadows(QPainter &painter, const QRectF &shape, qreal radius, const QList<BoxShadow> &shadows);
[[nodiscard]] QMarginsF boxShadowReach(const QList<BoxShadow> &shadows);

} // namespace kelvra
