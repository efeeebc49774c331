/*
 * Scales a series of numbers into a box and draws it as a filled sparkline. paint() first shrinks
 * the box so that stroke and marker fit, lets points() map the values into what remains, then
 * passes those points to the chart layer's painters. Nothing is kept between calls, so the range
 * is worked out anew on each paint.
 */
#include "platform/ui/spark_area_chart.h"

#include "platform/ui/chart_painter.h"

#include <QPainter>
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
    out.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Values 2, 4 and 6 span 4 and give t = 0, 0.5 and 1. A flat series would divide by zero,
        // hence the fixed 0.5. y grows downwards, so t is taken off the bottom edge.
        const double t = span > 0 ? (finite(values[i]) - lo) / span : 0.5;
        out.push_back({chart::pointX(int(i), int(values.size()), box), box.bottom() - t * box.height()});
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
    chart::LineStyle line;
    line.color = style.line;
    line.width = style.lineWidth;
    line.monotone = false;
    line.areaTop = style.area;
    line.areaFades = false;
    // The area reaches the box's bottom, under the inset.
    chart::paintLine(p, QRectF(plot.left(), plot.top(), plot.width(), box.bottom() - plot.top()), pts, line);
    // Painted after the line, so the marker covers the line's end.
    chart::paintDots(p, {chart::Dot{pts.back(), style.markerSize / 2, style.markerFill, style.markerBorder, style.markerBorderWidth}});
    p.restore();
}

} // namespace kelvra::ui
