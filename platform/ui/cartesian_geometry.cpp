#include "platform/ui/cartesian_geometry.h"

#include <algorithm>
#include <cmath>

namespace kelvra::ui::chart {

int dateLabelInterval(int days, int labels)
{
    if (days <= 0 || labels <= 0)
        return 1;
    return std::max(1, int(std::ceil(double(days) / double(labels))));
}

double dateLabelLeft(int index, int count, double width, const QRectF &plot)
{
    const double left = slotCentre(index, count, plot) - width / 2;
    return std::max(plot.left(), std::min(left, plot.right() - width));
}

QList<bool> visibleDateLabels(int count, int interval, const QList<double> &widths, const QRectF &plot, double gap)
{
    QList<bool> shown(std::max(0, count), false);
    const int step = std::max(1, interval);
    double lastRight = -1e300;
    for (int i = 0; i < count; i += step) {
        const double w = i < widths.size() ? widths[i] : 0;
        const double left = dateLabelLeft(i, count, w, plot);
        const double right = left + w;
        if (left < lastRight + gap)
            continue;
        shown[i] = true;
        lastRight = right;
    }
    return shown;
}

ValueAxis valueAxisFor(double top, int divisions)
{
    const int n = std::max(1, divisions);
    if (!(top > 0))
        return ValueAxis{0, double(n), 1};
    // The grid carries no figures, so the steps need not be round: a tenth of room above
    // the highest value, split evenly.
    const double max = top * 1.1;
    return ValueAxis{0, max, max / n};
}

QRectF dayBarRect(int index, int count, const QRectF &plot, const ValueAxis &axis, double value, double share)
{
    if (count <= 0)
        return {};
    const double slot = plot.width() / count;
    const double w = slot * std::clamp(share, 0.0, 1.0);
    const double cx = slotCentre(index, count, plot);
    const double base = axis.yOf(std::max(axis.min, 0.0), plot);
    const double top = axis.yOf(value, plot);
    return QRectF(QPointF(cx - w / 2, std::min(top, base)), QPointF(cx + w / 2, base));
}

QPainterPath topRoundedBar(const QRectF &bar, double radius)
{
    QPainterPath path;
    if (bar.width() <= 0 || bar.height() <= 0)
        return path;
    const double r = std::max(0.0, std::min({radius, bar.width() / 2, bar.height()}));
    path.moveTo(bar.left(), bar.bottom());
    path.lineTo(bar.left(), bar.top() + r);
    path.quadTo(bar.left(), bar.top(), bar.left() + r, bar.top());
    path.lineTo(bar.right() - r, bar.top());
    path.quadTo(bar.right(), bar.top(), bar.right(), bar.top() + r);
    path.lineTo(bar.right(), bar.bottom());
    path.closeSubpath();
    return path;
}

QVector<QPointF> seriesPoints(const QList<double> &values, const QRectF &plot, const ValueAxis &axis)
{
    QVector<QPointF> points;
    points.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        points.append(QPointF(slotCentre(i, int(values.size()), plot), axis.yOf(values[i], plot)));
    return points;
}

QList<BezierSegment> cardinalSegments(const QVector<QPointF> &points, double tension)
{
    QList<BezierSegment> out;
    const int n = int(points.size());
    if (n < 2)
        return out;
    const auto slope = [](QPointF a, QPointF b) {
        const double dx = b.x() - a.x();
        return dx != 0 ? (b.y() - a.y()) / dx : 0.0;
    };
    QVector<double> m(n);
    for (int i = 0; i < n; ++i) {
        const QPointF before = points[std::max(0, i - 1)];
        const QPointF after = points[std::min(n - 1, i + 1)];
        m[i] = tension * slope(before, after);
    }
    out.reserve(n - 1);
    for (int i = 0; i + 1 < n; ++i) {
        const QPointF a = points[i];
        const QPointF b = points[i + 1];
        const double third = (b.x() - a.x()) / 3;
        out.append({a, QPointF(a.x() + third, a.y() + m[i] * third), QPointF(b.x() - third, b.y() - m[i + 1] * third), b});
    }
    return out;
}

QPainterPath cardinalPath(const QVector<QPointF> &points, double tension)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.front());
    for (const BezierSegment &s : cardinalSegments(points, tension))
        path.cubicTo(s.c1, s.c2, s.to);
    return path;
}

QPointF bezierAt(const BezierSegment &s, double t)
{
    const double u = 1 - t;
    return s.from * (u * u * u) + s.c1 * (3 * u * u * t) + s.c2 * (3 * u * t * t) + s.to * (t * t * t);
}

QPainterPath cardinalArea(const QVector<QPointF> &points, double tension, double baseline)
{
    QPainterPath path = cardinalPath(points, tension);
    if (points.isEmpty())
        return path;
    path.lineTo(points.back().x(), baseline);
    path.lineTo(points.front().x(), baseline);
    path.closeSubpath();
    return path;
}

} // namespace kelvra::ui::chart
