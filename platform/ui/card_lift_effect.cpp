#include "platform/ui/card_lift_effect.h"

#include "platform/ui/shadow_painter.h"

#include <QPainter>

namespace kelvra::ui {

void CardLiftEffect::setState(const ShadowSpec &shadow, qreal radius, QPointF offset, qreal scale)
{
    const bool same = shadow.color == m_shadow.color && qFuzzyCompare(shadow.dx + 1, m_shadow.dx + 1) &&
                      qFuzzyCompare(shadow.dy + 1, m_shadow.dy + 1) &&
                      qFuzzyCompare(shadow.blur + 1, m_shadow.blur + 1) &&
                      qFuzzyCompare(shadow.spread + 1, m_shadow.spread + 1) && qFuzzyCompare(radius + 1, m_radius + 1) &&
                      offset == m_offset && qFuzzyCompare(scale, m_scale);
    if (same)
        return;
    m_shadow = shadow;
    m_radius = radius;
    m_offset = offset;
    m_scale = scale;
    updateBoundingRect();
    update();
}

QTransform CardLiftEffect::transformFor(const QRectF &rect) const
{
    const QPointF pivot = rect.center();
    QTransform t;
    t.translate(m_offset.x() + pivot.x(), m_offset.y() + pivot.y());
    t.scale(m_scale, m_scale);
    t.translate(-pivot.x(), -pivot.y());
    return t;
}

QRectF CardLiftEffect::boundingRectFor(const QRectF &rect) const
{
    // The resting place stays inside, so that leaving it repaints what was there.
    const QRectF moved = transformFor(rect).mapRect(rect);
    const QRectF shadow = moved.translated(m_shadow.dx, m_shadow.dy).marginsAdded(shadowMargins(m_shadow));
    return rect.united(moved).united(shadow);
}

void CardLiftEffect::draw(QPainter *painter)
{
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const QTransform t = transformFor(source);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_shadow.color.argb >> 24)
        paintShadow(*painter, t.mapRect(source), m_radius * m_scale, m_shadow);
    painter->restore();
    if (t.isIdentity()) {
        drawSource(painter);
        return;
    }
    QPoint origin;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setTransform(t, true);
    painter->drawPixmap(origin, pixmap);
    painter->restore();
}

} // namespace kelvra::ui

#include "moc_card_lift_effect.cpp"
