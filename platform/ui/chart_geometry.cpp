/*
 * Maps chart data to plot pixels and pointer positions back to data indices, with free functions
 * that hold no state between calls. For columns, the axis gives the height and slotCentre the
 * position, both joined in columnRect, while slotAt goes from x back to a slot. monotoneTangents
 * feeds both monotonePath and monotoneAt, so the drawn curve and the value read from it agree. For
 * pies, spans from pieSpans and a ring from ringIn go together into sectionAt and sectionMiddle.
 */
#include "platform/ui/chart_geometry.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace kelvra::ui::chart {

ValueAxis ValueAxis::divided(double top, int divisions)
{
    const double step = divisions > 0 ? top / divisions : 0;
    // A top of 0 still gets a step of 1, so ticks() returns the single tick 0 instead of an empty
    // list.
    return {0, top, step > 0 ? step : 1};
}

QList<double> ValueAxis::ticks() const
{
    QList<double> out;
    if (step <= 0 || max < min)
        return out;
    // The tolerance of a billionth of a step keeps a tick that rounding pushes just past max, and
    // the loop then snaps it to max exactly. Steps that miss max add no tick there: 0 to 1 by 0.3
    // gives 0, 0.3, 0.6 and 0.9.
    const double eps = step * 1e-9;
    for (int i = 0;; ++i) {
        const double v = min + step * i;
        if (v > max + eps)
            break;
        out.append(std::abs(v - max) <= eps ? max : v);
    }
    return out;
}

double ValueAxis::yOf(double value, const QRectF &plot) const
{
    const double span = max - min;
    // An axis without extent puts every value on the baseline instead of dividing by zero.
    const double f = span > 0 ? std::clamp((value - min) / span, 0.0, 1.0) : 0.0;
    return plot.bottom() - f * plot.height();
}

int labelStep(int count, int limit)
{
    if (limit < 1 || count <= limit)
        return 1;
    // Integer ceiling: 30 items with a limit of 7 give 36 / 7 = 5.
    return (count + limit - 1) / limit;
}

int labelStepForRoom(int count, double plotWidth, double labelWidth, double gap)
{
    if (count < 1 || plotWidth <= 0)
        return 1;
    const double slot = plotWidth / count;
    // The small subtraction stops rounding noise from raising an exact fit by a step: slots of 30
    // and labels of 50 plus 10 give exactly 2.
    return std::max(1, int(std::ceil((labelWidth + gap) / slot - 1e-9)));
}

bool showsLabel(int index, int count, int step)
{
    return index >= 0 && index < count && (index % std::max(step, 1) == 0 || index == count - 1);
}

double columnWidth(int count, double plotWidth, double share, double lo, double hi, double none)
{
    if (count < 1)
        return none;
    // std::clamp requires lo to be no greater than hi.
    return std::clamp(plotWidth / count * share, lo, hi);
}

double slotCentre(int index, int count, const QRectF &plot)
{
    if (count < 1)
        return plot.center().x();
    const double slot = plot.width() / count;
    return plot.left() + slot * (index + 0.5);
}

QRectF columnRect(int index, int count, const QRectF &plot, const ValueAxis &axis, double value, double width, ColumnGroup group)
{
    const int members = std::max(group.members, 1);
    const double span = members * width + (members - 1) * group.gap;
    // Three members 10 wide with a gap of 2 span 34, so their left edges lie at -17, -5 and 7 from
    // the slot's centre.
    const double left = slotCentre(index, count, plot) - span / 2 + std::clamp(group.member, 0, members - 1) * (width + group.gap);
    const double y = axis.yOf(value, plot);
    return QRectF(left, y, width, plot.bottom() - y);
}

int slotAt(double x, int count, const QRectF &plot)
{
    if (count < 1 || plot.width() <= 0 || x < plot.left() || x >= plot.right())
        return -1;
    // x is left of the right edge here, but the division can still round up to count, which the
    // clamp turns into the last slot.
    return std::clamp(int((x - plot.left()) / (plot.width() / count)), 0, count - 1);
}

double pointX(int index, int count, const QRectF &plot)
{
    if (count < 2)
        return plot.center().x();
    return plot.left() + plot.width() * index / (count - 1);
}

int nearestPoint(double x, int count, const QRectF &plot)
{
    if (count < 1)
        return -1;
    if (count == 1 || plot.width() <= 0)
        return 0;
    // Inverse of pointX: with 5 points over 400 pixels, an offset of 260 gives 2.6 and picks point
    // 3.
    const double i = (x - plot.left()) / plot.width() * (count - 1);
    return std::clamp(int(std::lround(i)), 0, count - 1);
}

QRectF tooltipRect(QSizeF size, QPointF anchor, const QRectF &bounds, double gap)
{
    QRectF box(anchor.x() - size.width() / 2, anchor.y() - gap - size.height(), size.width(), size.height());
    if (box.top() < bounds.top())
        box.moveTop(anchor.y() + gap);
    // The inner max keeps the upper limit from falling below the lower one, so a box larger than
    // bounds aligns with its left or top edge.
    box.moveLeft(std::clamp(box.left(), bounds.left(), std::max(bounds.left(), bounds.right() - box.width())));
    box.moveTop(std::clamp(box.top(), bounds.top(), std::max(bounds.top(), bounds.bottom() - box.height())));
    return box;
}

QVector<double> monotoneTangents(const QVector<QPointF> &pts)
{
    const int n = int(pts.size());
    QVector<double> m(n, 0.0);
    if (n < 2)
        return m;
    QVector<double> d(n - 1);
    for (int i = 0; i + 1 < n; ++i) {
        const double dx = pts[i + 1].x() - pts[i].x();
        d[i] = dx != 0 ? (pts[i + 1].y() - pts[i].y()) / dx : 0;
    }
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    for (int i = 1; i + 1 < n; ++i)
        m[i] = d[i - 1] * d[i] <= 0 ? 0 : (d[i - 1] + d[i]) / 2;
    for (int i = 0; i + 1 < n; ++i) {
        if (d[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        const double a = m[i] / d[i];
        const double b = m[i + 1] / d[i];
        const double s = a * a + b * b;
        // Limits the pair to a circle of radius 3 in units of the segment's slope. Slopes 1 and 9
        // give tangents 1 and 5 on the first segment; 1 + 25 exceeds 9, so both shrink by 3 / √26
        // to about 0.59 and 2.94.
        if (s > 9) {
            const double t = 3 / std::sqrt(s);
            m[i] = t * a * d[i];
            m[i + 1] = t * b * d[i];
        }
    }
    return m;
}

QPainterPath monotonePath(const QVector<QPointF> &pts)
{
    QPainterPath path;
    if (pts.isEmpty())
        return path;
    path.moveTo(pts.first());
    const QVector<double> m = monotoneTangents(pts);
    for (int i = 0; i + 1 < pts.size(); ++i) {
        // Control points at thirds of the distance make x linear along the segment, which lets
        // monotoneAt compute t directly from x.
        const double h = (pts[i + 1].x() - pts[i].x()) / 3;
        path.cubicTo(QPointF(pts[i].x() + h, pts[i].y() + m[i] * h), QPointF(pts[i + 1].x() - h, pts[i + 1].y() - m[i + 1] * h),
                     pts[i + 1]);
    }
    return path;
}

double monotoneAt(const QVector<QPointF> &pts, double x)
{
    if (pts.isEmpty())
        return 0;
    if (pts.size() == 1 || x <= pts.first().x())
        return pts.first().y();
    if (x >= pts.last().x())
        return pts.last().y();
    const QVector<double> m = monotoneTangents(pts);
    int i = 0;
    while (i + 2 < pts.size() && x > pts[i + 1].x())
        ++i;
    const double h = pts[i + 1].x() - pts[i].x();
    const double t = h > 0 ? (x - pts[i].x()) / h : 0;
    const double t2 = t * t, t3 = t2 * t;
    // Cubic Hermite basis; the tangents are slopes per unit of x, so h converts them to slopes per
    // unit of t.
    return (2 * t3 - 3 * t2 + 1) * pts[i].y() + (t3 - 2 * t2 + t) * h * m[i] + (-2 * t3 + 3 * t2) * pts[i + 1].y() +
           (t3 - t2) * h * m[i + 1];
}

namespace {
constexpr double kChartTwelve = 90;
constexpr double kChartTurn = 360;
} // namespace

QList<PieSpan> pieSpans(const QList<double> &values)
{
    double total = 0;
    for (double v : values)
        total += std::max(0.0, v);
    QList<PieSpan> out;
    if (!(total > 0))
        return out;
    double start = kChartTwelve;
    for (double v : values) {
        const double span = -kChartTurn * std::max(0.0, v) / total;
        // Zero and negative values still append an empty span, so indices in the result match
        // those in values. Values 1 and 3 give (90, -90) and (0, -270).
        out.append({start, span});
        start += span;
    }
    return out;
}

Ring ringIn(const QRectF &box, double holeShare)
{
    const double outer = std::max(0.0, std::min(box.width(), box.height()) / 2);
    return {box.center(), outer, outer * std::clamp(holeShare, 0.0, 1.0)};
}

int sectionAt(QPointF point, const Ring &ring, const QList<PieSpan> &spans)
{
    const double dx = point.x() - ring.centre.x();
    const double dy = ring.centre.y() - point.y();
    const double r = std::hypot(dx, dy);
    // The exact centre has no direction, so it hits nothing even when there is no hole.
    if (r > ring.outer || r < ring.inner || r == 0)
        return -1;
    // Degrees clockwise from twelve o'clock, 0 … 360.
    double clockwise = kChartTwelve - qRadiansToDegrees(std::atan2(dy, dx));
    // fmod keeps the sign of its input, hence the added turn: a point at nine o'clock gives 90 -
    // 180 = -90, which becomes 270.
    clockwise = std::fmod(std::fmod(clockwise, kChartTurn) + kChartTurn, kChartTurn);
    for (int i = 0; i < spans.size(); ++i) {
        const double from = kChartTwelve - spans.at(i).start;
        const double to = from - spans.at(i).span;
        // The end is exclusive, so a shared edge belongs to the later section.
        if (spans.at(i).span != 0 && clockwise >= from && clockwise < to)
            return i;
    }
    return -1;
}

QPointF sectionMiddle(const Ring &ring, const PieSpan &span)
{
    // The span is negative, so adding half of it moves clockwise: 90 and -90 give 45 degrees, the
    // upper right.
    const double mid = qDegreesToRadians(span.start + span.span / 2);
    const double r = (ring.outer + ring.inner) / 2;
    return {ring.centre.x() + r * std::cos(mid), ring.centre.y() - r * std::sin(mid)};
}

} // namespace kelvra::ui::chart
