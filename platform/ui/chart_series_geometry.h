#pragma once
// The arithmetic of the cartesian series the basic geometry does not cover: a window
// onto the categories (how many of them show and from which one) that zooms and pans
// along the category axis and never leaves the data, stacked segments, the runs of a step
// line (a category without a value breaks the line), the share of a slot a column takes,
// and the concentric bands of a radial bar chart.

#include "platform/ui/chart_geometry.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <optional>

namespace kelvra::ui::chart {

// The categories first … first + span of count, in category units (fractions allowed).
struct CategoryWindow {
    double first = 0;
    double span = 0;
    friend bool operator==(const CategoryWindow &, const CategoryWindow &) = default;

    // Every category.
    [[nodiscard]] static CategoryWindow all(int count);
    // Zoomed by factor (above 1 shows fewer categories) around the category under
    // anchor (0 … 1 of the plot's width), the span kept within minSpan … count and the
    // window within the data.
    [[nodiscard]] CategoryWindow zoomed(double factor, double anchor, int count, double minSpan) const;
    // Moved by delta categories, kept within the data.
    [[nodiscard]] CategoryWindow panned(double delta, int count) const;
    [[nodiscard]] bool isAll(int count) const;

    // The width of one category slot in plot, and the centre of category index.
    [[nodiscard]] double slotWidth(const QRectF &plot) const;
    [[nodiscard]] double centreOf(int index, const QRectF &plot) const;
    // The category under x, -1 outside the plot or the data.
    [[nodiscard]] int categoryAt(double x, int count, const QRectF &plot) const;
};

// The share of its slot a column takes when it aims at target pixels: clamp(target ÷
// slot, lo, hi); hi when the slot is unbounded (0 or less, or infinite).
[[nodiscard]] double columnShare(double slotWidth, double target, double lo, double hi);

// A stacked segment centred at x from value `from` up to value `to` on axis.
[[nodiscard]] QRectF stackSegment(double x, double width, const QRectF &plot, const ValueAxis &axis, double from, double to);

// A step line through one optional value per category: each value is a flat step across
// its slot, neighbouring values meet by a vertical riser, and a category without a value
// ends a run (a gap in the line). Each run is one polyline.
[[nodiscard]] QList<QVector<QPointF>> stepRuns(const QList<std::optional<double>> &values, const CategoryWindow &window,
                                               const QRectF &plot, const ValueAxis &axis);

// Concentric rings sharing the band from inner to outer radius in equal slices, the
// first innermost; each ring gives gapShare of its own slice to the gap on its outer
// side, so the rings stay visible however many there are.
struct RadialBand {
    double inner = 0;
    double outer = 0;
    friend bool operator==(const RadialBand &, const RadialBand &) = default;
};
[[nodiscard]] QList<RadialBand> radialBands(int count, double innerRadius, double outerRadius, double gapShare);
// The ring under a point at distance from the centre, -1 for none (gaps included).
[[nodiscard]] int radialBandAt(double distance, const QList<RadialBand> &bands);

} // namespace kelvra::ui::chart
