#pragma once
// What the history charts share: the plot's margins (value labels at the left,
// category labels below), the axis and tooltip looks, and the blending of the values
// drawn before a change into the new ones.

#include "platform/ui/chart_painter.h"
#include "platform/ui/chart_view.h"

#include <QVector>

namespace kelvra::stats {

inline constexpr double kAxisBand = 40;    // value labels
inline constexpr double kLabelBand = 22;   // category labels
inline constexpr double kTopPad = 8;
inline constexpr double kRightPad = 6;

// The plot inside a chart widget of this size.
[[nodiscard]] QRectF plotIn(const QSizeF &size);
[[nodiscard]] ui::chart::AxisStyle axisStyle();

// Values shown while a transition runs: each from its value before the change (0 for
// a new item) to its new one.
[[nodiscard]] QVector<double> blendValues(const QVector<double> &from, const QVector<double> &to, double t);

} // namespace kelvra::stats
