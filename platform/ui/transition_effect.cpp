#include "platform/ui/transition_effect.h"

#include <QPainter>

namespace kelvra::ui {

void TransitionEffect::setState(qreal opacity, QPointF offset, qreal scale, QPointF origin)
{
    opacity = qBound(0.0, opacity, 1.0);
    if (qFuzzyCompare(opacity, m_opacity) && offset == m_offset && qFuzzyCompare(scale, m_scale) && origin == m_origin)
        return;
    const bool geometryChanged = offset != m_offset || !qFuzzyCompare(scale, m_scale) || origin != m_origin;
    m_opacity = opacity;
    m_offset = offset;
    m_scale = scale;
    m_origin = origin;
    if (geometryChanged)
        updateBoundingRect();
    update();
}

QTransform TransitionEffect::transformFor(const QRectF &rect) const
{
    const QPointF pivot(rect.left() + rect.width() * m_origin.x(), rect.top() + rect.height() * m_origin.y());
    QTransform t;
    t.translate(m_offset.x() + pivot.x(), m_offset.y() + pivot.y());
    t.scale(m_scale, m_scale);
    t.translate(-pivot.x(), -pivot.y());
    return t;
}

QRectF TransitionEffect::boundingRectFor(const QRectF &rect) const
{
    // The old place is kept in the rect so that leaving it repaints what was there.
    return rect.united(transformFor(rect).mapRect(rect));
}

// Always through the source's pixmap, even in the identity state (the first frame of a
// reverse, the last of an entrance): drawing the source straight onto the device makes
// a child with its own effect open a second painter on that device, which Qt refuses,
// and the child is left unpainted.
void TransitionEffect::draw(QPainter *painter)
{
    if (m_opacity <= 0)
        return;
    QPoint origin;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setTransform(transformFor(sourceBoundingRect(Qt::LogicalCoordinates)), true);
    painter->drawPixmap(origin, pixmap);
    painter->restore();
}

} // namespace kelvra::ui

#include "moc_transition_effect.cpp"
