/*
 * Shows each value as a bar along its own ring, with bands() giving the radii for both drawing and
 * hit testing from the widget's current size. setRings replaces the data, and a left release on a
 * ring reports its index through onRingTap.
 */
#include "platform/ui/radial_bar_chart.h"

#include "platform/ui/chart_series_painter.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace kelvra::ui {

RadialBarChart::RadialBarChart(QWidget *parent) : ChartView(parent) {}

void RadialBarChart::setRings(QList<RadialBarRing> rings, RadialBarStyle style, bool animate)
{
    m_rings = std::move(rings);
    m_style = style;
    setCursor(m_rings.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    inputsChanged(animate);
}

QList<chart::RadialBand> RadialBarChart::bands() const
{
    const double outer = std::min(width(), height()) / 2.0 * m_style.outerShare;
    return chart::radialBands(int(m_rings.size()), outer * m_style.innerShare, outer, m_style.gapShare);
}

int RadialBarChart::hitTest(QPointF point) const
{
    // Only the distance from the centre counts, so the empty part of a ring's track is hit as well
    // as its bar.
    return chart::radialBandAt(QLineF(centre(), point).length(), bands());
}

void RadialBarChart::paintChart(QPainter &p, double progress) const
{
    const QList<chart::RadialBand> b = bands();
    // A maximum of 0 or less becomes 1, which avoids dividing by zero. A value of 150 with a
    // maximum of 100 is cut to a full bar, and progress then scales that share.
    const double top = m_style.maximum > 0 ? m_style.maximum : 1;
    for (int i = 0; i < m_rings.size() && i < b.size(); ++i)
        chart::paintRadialBar(p, centre(), b[i], std::clamp(m_rings[i].value / top, 0.0, 1.0) * progress, m_rings[i].color,
                              m_style.track);
}

void RadialBarChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int ring = hitTest(event->position());
    if (ring >= 0 && onRingTap)
        onRingTap(ring);
}

} // namespace kelvra::ui

#include "moc_radial_bar_chart.cpp"
