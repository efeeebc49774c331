#pragma once
// The arithmetic of the small cartesian chart, apart from its painting: one slot per day
// of a date axis, the days that carry a label (every n-th, those that would touch the
// one before hidden), bars standing in a share of their slot with rounded top corners, a
// cardinal spline with a tension through a series of points, the value axis' top from
// the data, and the day under the pointer.

#include "platform/ui/chart_geometry.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVector>

namespace kelvra::ui::chart {

// The label step of a date axis of `days` days that shows about `labels` labels:
// ceil(days / labels), at least 1.
[[nodiscard]] int dateLabelInterval(int days, int labels);
// The left edge of a label widths wide under slot index: centred on the slot, moved
// inside the plot at its two ends.
[[nodiscard]] double dateLabelLeft(int index, int count, double width, const QRectF &plot);
// Which of count slots carry a label: slots 0, interval, 2 × interval …, and of those only
// the ones whose label (at dateLabelLeft, widths[i] wide) keeps gap from the last label
// shown.
[[nodiscard]] QList<bool> visibleDateLabels(int count, int interval, const QList<double> &widths, const QRectF &plot,
                                            double gap);

// The value axis of a chart whose largest value is top: from 0 to a tenth above top in
// equal steps (0 … divisions when there is nothing above 0).
[[nodiscard]] ValueAxis valueAxisFor(double top, int divisions = 4);

// A bar of slot index (of count) across plot: share of the slot wide, centred, from the
// axis' baseline up to value.
[[nodiscard]] QRectF dayBarRect(int index, int count, const QRectF &plot, const ValueAxis &axis, double value, double share);
// The bar's outline with its two top corners rounded by radius (no more than half its
// width or its height) and its bottom square.
[[nodiscard]] QPainterPath topRoundedBar(const QRectF &bar, double radius);

// The points of a series: x at each slot's centre, y on the axis.
[[nodiscard]] QVector<QPointF> seriesPoints(const QList<double> &values, const QRectF &plot, const ValueAxis &axis);

// A cardinal spline through points sorted by x: at each point the slope is tension times
// the slope between its neighbours (the one-sided slope at the ends), and neighbouring
// points are joined by the cubic Bézier with those slopes. Tension 0.5 is Catmull–Rom.
struct BezierSegment {
    QPointF from{};
    QPointF c1{};
    QPointF c2{};
    QPointF to{};
};
[[nodiscard]] QList<BezierSegment> cardinalSegments(const QVector<QPointF> &points, double tension);
[[nodiscard]] QPainterPath cardinalPath(const QVector<QPointF> &points, double tension);
// A point of a segment at t (0 … 1).
[[nodiscard]] QPointF bezierAt(const BezierSegment &segment, double t);
// The area under a spline down to baseline, closed along it.
[[nodiscard]] QPainterPath cardinalArea(const QVector<QPointF> &points, double tension, double baseline);

} // namespace kelvra::ui::chart
