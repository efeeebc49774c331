#pragma once
// The arithmetic of every chart, apart from painting so that it is tested on its own:
// a value axis (range, ticks, value to pixel), category slots (centres, widths, hit
// tests), the thinning of category labels, the tooltip box kept inside the plot, and
// the monotone cubic through a series of points (it never overshoots them), and the
// sections of a pie or ring (angles, the section under a point, where a title sits).

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

namespace kelvra::ui::chart {

// A linear value axis from min to max, with grid lines and labels every step.
struct ValueAxis {
    double min = 0;
    double max = 1;
    double step = 1;

    // An axis of `divisions` equal steps from 0 to top (a step of 1 when top is 0 or less).
    [[nodiscard]] static ValueAxis divided(double top, int divisions);
    // min, min + step … up to max (with a last tick at max when the steps meet it).
    [[nodiscard]] QList<double> ticks() const;
    // The vertical pixel of a value in plot (max at the top edge, clamped to the plot).
    [[nodiscard]] double yOf(double value, const QRectF &plot) const;
};

// Label thinning: with n items and at most `limit` labels, every step-th item is
// labelled, step = ceil(n / limit) when n > limit, else 1; the last item always is.
[[nodiscard]] int labelStep(int count, int limit);
[[nodiscard]] bool showsLabel(int index, int count, int step);
// Automatic thinning of dated (or any) category labels by room: count equal slots across
// plotWidth, each label at most labelWidth wide, at least gap apart; the smallest step
// whose labels do not touch (1 when every label fits, 1 without slots).
[[nodiscard]] int labelStepForRoom(int count, double plotWidth, double labelWidth, double gap);

// Width of each of count columns in a plot width: plotWidth / count × share, clamped to
// lo … hi; `none` when there is no column.
[[nodiscard]] double columnWidth(int count, double plotWidth, double share, double lo, double hi, double none);

// Category slots: count equal slots across plot; the centre of slot i, and the slot
// under x (-1 outside the plot or without slots).
[[nodiscard]] double slotCentre(int index, int count, const QRectF &plot);
[[nodiscard]] int slotAt(double x, int count, const QRectF &plot);

// A column of slot index (of count) from the axis' baseline up to value, width wide. In
// a group of `members` columns standing side by side, gap apart, the group is centred
// on the slot and member picks one of them from the left (0 … members − 1).
struct ColumnGroup {
    int member = 0;
    int members = 1;
    double gap = 0;
};
[[nodiscard]] QRectF columnRect(int index, int count, const QRectF &plot, const ValueAxis &axis, double value, double width,
                                ColumnGroup group = {});

// Line series: point i of count from the left edge (i = 0) to the right edge
// (i = count − 1); a single point sits in the middle. nearestPoint is clamped to the
// series, so any x picks a point.
[[nodiscard]] double pointX(int index, int count, const QRectF &plot);
[[nodiscard]] int nearestPoint(double x, int count, const QRectF &plot);

// A tooltip box of size above anchor (centred on it), flipped below when there is no
// room above, and moved to stay inside bounds.
[[nodiscard]] QRectF tooltipRect(QSizeF size, QPointF anchor, const QRectF &bounds, double gap);

// Fritsch–Carlson tangents of points sorted by x: the cubic Hermite curve through them
// with these tangents is monotone between neighbours, so it never leaves the band
// between two neighbouring values.
[[nodiscard]] QVector<double> monotoneTangents(const QVector<QPointF> &points);
// The curve through the points (straight segments for fewer than three points).
[[nodiscard]] QPainterPath monotonePath(const QVector<QPointF> &points);
// The curve's y at x (for tests and hit tests); points sorted by x, x inside them.
[[nodiscard]] double monotoneAt(const QVector<QPointF> &points, double x);

// Pie sections: start and span of each value's share of the circle in degrees, Qt's
// way (0 at three o'clock, counter-clockwise positive), the first starting at twelve
// o'clock and all running clockwise (negative spans). Negative values count 0; a total
// of 0 gives no sections.
struct PieSpan {
    double start = 0;
    double span = 0;
    friend bool operator==(const PieSpan &, const PieSpan &) = default;
};
[[nodiscard]] QList<PieSpan> pieSpans(const QList<double> &values);
// The largest circle centred in box; inner is the hole's radius as a share of its radius.
struct Ring {
    QPointF centre{};
    double outer = 0;
    double inner = 0;
};
[[nodiscard]] Ring ringIn(const QRectF &box, double holeShare);
// The section under point: inside the ring (hole excluded) and within a span; -1 for
// none (a section of no span is never hit).
[[nodiscard]] int sectionAt(QPointF point, const Ring &ring, const QList<PieSpan> &spans);
// The middle of a section's arc, midway through the ring: where its title is centred.
[[nodiscard]] QPointF sectionMiddle(const Ring &ring, const PieSpan &span);

} // namespace kelvra::ui::chart
