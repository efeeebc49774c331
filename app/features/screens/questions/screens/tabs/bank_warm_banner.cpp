/*
 * Draws a notice's tinted, rounded box from one accent colour.
 */
#include "features/screens/questions/screens/tabs/bank_warm_banner.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kWarmFill = 0.08;
constexpr qreal kWarmBorder = 0.30;
} // namespace

void paintWarmBanner(QPainter &painter, const QRectF &box, qreal radius, const QColor &accent)
{
    // Half a pixel in on each side keeps the 1-px border inside the box and on whole pixels.
    const QRectF b = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(ui::withAlpha(accent, kWarmFill));
    painter.setPen(QPen(ui::withAlpha(accent, kWarmBorder), ui::space::Hairline));
    painter.drawRoundedRect(b, radius, radius);
}

} // namespace kelvra
