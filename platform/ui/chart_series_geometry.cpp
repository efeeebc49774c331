/*
 * Turns category positions, values and radii into plot coordinates, and some of them back, with no
 * state beyond the arguments. Zooming ends in panned, whose clamp keeps the window on the data.
 * slotWidth is the scale that centreOf, categoryAt and stepRuns share, so columns, step lines and
 * hit tests agree on where a category lies.
 */
#include "platform/ui/chart_series_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvra::ui::chart {

CategoryWindow CategoryWindow::all(int count)
{
    return {0, double(std::max(count, 0))};
}

bool CategoryWindow::isAll(int count) const
{
    // The tolerance absorbs rounding that zooming and panning leave in first and span.
    return first <= 1e-9 && span >= count - 1e-9;
}

CategoryWindow CategoryWindow::zoomed(double factor, double anchor, int count, double minSpan) const
{
    if (count <= 0 || factor <= 0)
        return all(count);
    // Capped at count because std::clamp needs its lower bound no higher than the upper: 3
    // categories with minSpan 5 give lo 3.
    const double lo = std::min(double(count), std::max(minSpan, 1e-6));
    const double nextSpan = std::clamp(span / factor, lo, double(count));
    const double a = std::clamp(anchor, 0.0, 1.0);
    // The pivot keeps its share of the width: first 2, span 8, anchor 0.25 and factor 2 give pivot
    // 4, span 4, first 3.
    const double pivot = first + a * span;
    CategoryWindow next{pivot - a * nextSpan, nextSpan};
    return next.panned(0, count);
}

CategoryWindow CategoryWindow::panned(double delta, int count) const
{
    if (count <= 0)
        return all(count);
    // Limiting the span first keeps the upper bound for first from going negative.
    const double s = std::clamp(span, 0.0, double(count));
    return {std::clamp(first + delta, 0.0, double(count) - s), s};
}

double CategoryWindow::slotWidth(const QRectF &plot) const
{
    return span > 0 ? plot.width() / span : 0;
}

double CategoryWindow::centreOf(int index, const QRectF &plot) const
{
    return plot.left() + (index + 0.5 - first) * slotWidth(plot);
}

int CategoryWindow::categoryAt(double x, int count, const QRectF &plot) const
{
    if (span <= 0 || x < plot.left() || x > plot.right())
        return -1;
    const int i = int(std::floor(first + (x - plot.left()) / slotWidth(plot)));
    // The plot's right edge belongs to the last category: in a full window of 10 it floors to 10
    // and returns 9.
    return i >= 0 && i < count ? i : (i == count && count > 0 ? count - 1 : -1);
}

double columnShare(double slotWidth, double target, double lo, double hi)
{
    // Written as a negation so that NaN also returns hi.
    if (!(slotWidth > 0) || std::isinf(slotWidth))
        return hi;
    return std::clamp(target / slotWidth, lo, hi);
}

QRectF stackSegment(double x, double width, const QRectF &plot, const ValueAxis &axis, double from, double to)
{
    const double y0 = axis.yOf(from, plot), y1 = axis.yOf(to, plot);
    // Valid whichever of the two values lies higher on the plot.
    return QRectF(x - width / 2, std::min(y0, y1), width, std::abs(y0 - y1));
}

QList<QVector<QPointF>> stepRuns(const QList<std::optional<double>> &values, const CategoryWindow &window, const QRectF &plot,
                                 const ValueAxis &axis)
{
    QList<QVector<QPointF>> runs;
    QVector<QPointF> run;
    const double half = window.slotWidth(plot) / 2;
    for (int i = 0; i < values.size(); ++i) {
        if (!values[i]) {
            if (!run.isEmpty())
                runs << run;
            run.clear();
            continue;
        }
        const double y = axis.yOf(*values[i], plot);
        const double cx = window.centreOf(i, plot);
        // Neighbours meet at the same x, so a change of value leaves two points there, which draw
        // the riser.
        run << QPointF(cx - half, y) << QPointF(cx + half, y);
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

QList<RadialBand> radialBands(int count, double innerRadius, double outerRadius, double gapShare)
{
    QList<RadialBand> out;
    if (count <= 0 || outerRadius <= innerRadius)
        return out;
    const double slice = (outerRadius - innerRadius) / count;
    const double bar = slice * (1 - std::clamp(gapShare, 0.0, 0.9));
    for (int i = 0; i < count; ++i) {
        // Radii 20 to 50, three rings and gapShare 0.2 give slices of 10 and bands 20–28, 30–38
        // and 40–48.
        const double in = innerRadius + i * slice;
        out << RadialBand{in, in + bar};
    }
    return out;
}

int radialBandAt(double distance, const QList<RadialBand> &bands)
{
    for (int i = 0; i < bands.size(); ++i)
        if (distance >= bands[i].inner && distance <= bands[i].outer)
            return i;
    return -1;
}

} // namespace kelvra::ui::chart
