#pragma once
// A small area chart without axes, for painting inside another view: the values as a
// line from left to right with the area under it filled, and a marker on the last
// point. Its points come from the chart layer's point positions, its line, area and
// marker from the layer's painters; the value range is computed apart from painting
// so that it can be tested on its own.

#include "platform/ui/tokens.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;

namespace kelvra::ui {

struct SparkAreaStyle {
    QColor line = color::Accent;
    qreal lineWidth = 2;
    QColor area = color::Accent.withAlpha(0.28);
    qreal markerSize = 5;      // diameter of the last point's circle
    QColor markerFill = color::Accent;
    QColor markerBorder = color::Accent;
    qreal markerBorderWidth = 2;
};

class SparkAreaChart {
public:
    // The points of values spread over box: the smallest value at the bottom, the
    // largest at the top (a flat series sits in the middle). Fewer than two values give
    // no points; values that are not finite count as 0.
    [[nodiscard]] static QVector<QPointF> points(const QVector<double> &values, const QRectF &box);
    // Nothing for fewer than two values.
    static void paint(QPainter &painter, const QRectF &box, const QVector<double> &values, const SparkAreaStyle &style);
};

} // namespace kelvra::ui
