#pragma once
// The warm tint the bank's notices share: the accent at 8% for the fill and at 30% for
// the 1-px border, with a small icon in the accent.

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelvra {

inline constexpr qreal kWarmBannerIcon = 16;
inline constexpr qreal kWarmBannerText = 13;

void paintWarmBanner(QPainter &painter, const QRectF &box, qreal radius, const QColor &accent);

} // namespace kelvra
