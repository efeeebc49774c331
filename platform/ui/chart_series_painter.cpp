#include "platform/ui/chart_series_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace kelvra::ui::chart {

namespace {
QPen cspPen(const QColor &color, qreal width, DashPattern dash)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (dash.on > 0 && width > 0)
        pen.setDashPattern({dash.on / width, std::max<qreal>(dash.off, 0.1) / width});
    return pen;
}
} // namespace

void paintStepRuns(QPainter &p, const QList<QVector<QPointF>> &runs, const QColor &color, qreal width, DashPattern dash)
{
    p.save();
    // Steps and risers are axis-aligned: drawn without antialiasing they stay sharp, and a
    // dashed line of a year of weeks costs a fraction of the time.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(cspPen(color, width, dash));
    for (const QVector<QPointF> &run : runs)
        if (run.size() > 1)
            p.drawPolyline(run.constData(), int(run.size()));
    p.restore();
}

void paintTrackball(QPainter &p, const QRectF &plot, double x, const QColor &color, DashPattern dash)
{
    p.save();
    p.setPen(cspPen(color, 1, dash));
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    p.restore();
}

void paintRadialBar(QPainter &p, QPointF centre, const RadialBand &ring, double fraction, const QColor &color, const QColor &track)
{
    const double thickness = ring.outer - ring.inner;
    if (thickness <= 0)
        return;
    const double mid = (ring.inner + ring.outer) / 2;
    const QRectF box(centre.x() - mid, centre.y() - mid, 2 * mid, 2 * mid);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The track as a filled band: cheaper than a wide stroke of the circle.
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addEllipse(centre, ring.outer, ring.outer);
    band.addEllipse(centre, ring.inner, ring.inner);
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    p.drawPath(band);
    p.setBrush(Qt::NoBrush);
    const double f = std::clamp(fraction, 0.0, 1.0);
    if (f > 0) {
        p.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
        // Qt counts sixteenths of a degree from three o'clock, counter-clockwise.
        p.drawArc(box, 90 * 16, -int(f * 360 * 16));
    }
    p.restore();
}

} // namespace kelvra::ui::chart
