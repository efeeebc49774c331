#include "platform/ui/spark_area_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kelvra::ui {

QVector<QPointF> SparkAreaChart::points(const QVector<double> &values, const QRectF &box)
{
    QVector<QPointF> out;
    if (values.size() < 2)
        return out;
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    double lo = finite(values.front());
    double hi = lo;
    for (double v : values) {
        lo = std::min(lo, finite(v));
        hi = std::max(hi, finite(v));
    }
    const double span = hi - lo;
    const qreal step = box.width() / qreal(values.size() - 1);
    out.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double t = span > 0 ? (finite(values[i]) - lo) / span : 0.5;
        out.push_back({box.left() + step * qreal(i), box.bottom() - t * box.height()});
    }
    return out;
}

void SparkAreaChart::paint(QPainter &p, const QRectF &box, const QVector<double> &values, const SparkAreaStyle &style)
{
    // The line and the marker stay inside the box: inset by half the marker.
    const qreal inset = std::max(style.markerSize / 2 + style.markerBorderWidth / 2, style.lineWidth / 2);
    const QRectF plot = box.adjusted(inset, inset, -inset, -inset);
    const QVector<QPointF> pts = points(values, plot);
    if (pts.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath line(pts.front());
    for (qsizetype i = 1; i < pts.size(); ++i)
        line.lineTo(pts[i]);
    QPainterPath area = line;
    area.lineTo(pts.back().x(), box.bottom());
    area.lineTo(pts.front().x(), box.bottom());
    area.closeSubpath();
    p.fillPath(area, style.area);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(style.line, style.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setPen(QPen(style.markerBorder, style.markerBorderWidth));
    p.setBrush(style.markerFill);
    p.drawEllipse(pts.back(), style.markerSize / 2, style.markerSize / 2);
    p.restore();
}

} // namespace kelvra::ui
