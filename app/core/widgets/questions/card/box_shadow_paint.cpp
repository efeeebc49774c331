/*
 * Converts theme shadows to the kit's form, through one helper for both painting and measuring, so
 * both follow the same offset, blur and spread.
 */
#include "core/widgets/questions/card/box_shadow_paint.h"

#include "platform/ui/shadow_painter.h"

namespace kelvra {

namespace {
ui::ShadowSpec specOf(const BoxShadow &s)
{
    return ui::ShadowSpec{ui::Rgba{s.color.rgba()}, s.offset.x(), s.offset.y(), s.blur, s.spread};
}
} // namespace

void paintBoxShadows(QPainter &painter, const QRectF &shape, qreal radius, const QList<BoxShadow> &shadows)
{
    for (const BoxShadow &s : shadows)
        ui::paintShadow(painter, shape, radius, specOf(s));
}

QMarginsF boxShadowReach(const QList<BoxShadow> &shadows)
{
    QMarginsF m;
    for (const BoxShadow &s : shadows) {
        const QMarginsF one = ui::shadowMargins(specOf(s));
        // Shadows overlap, so each side keeps the largest reach, not the sum: 4 and 10 give 10. An
        // empty list gives zero margins.
        m = QMarginsF(std::max(m.left(), one.left()), std::max(m.top(), one.top()), std::max(m.right(), one.right()),
                      std::max(m.bottom(), one.bottom()));
    }
    return m;
}

} // namespace kelvra
