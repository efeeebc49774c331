#pragma once
// The painters of the series in chart_series_geometry: step-line runs (solid or dashed),
// the trackball's vertical dashed line, and one ring of a radial bar chart over its track
// with rounded ends. They draw from geometry and read nothing else.

#include "platform/ui/chart_series_geometry.h"

#include <QColor>
#include <QVector>

class QPainter;

namespace kelvra::ui::chart {

struct DashPattern {
    qreal on = 0; // 0: a solid line
    qreal off = 0;
};

// Without antialiasing: every segment of a step run is horizontal or vertical.
void paintStepRuns(QPainter &p, const QList<QVector<QPointF>> &runs, const QColor &color, qreal width, DashPattern dash);
// A vertical dashed line at x from the top to the bottom of plot.
void paintTrackball(QPainter &p, const QRectF &plot, double x, const QColor &color, DashPattern dash);
// One ring centred at centre in band: the full-circle track, then the bar clockwise from
// twelve o'clock over fraction (0 … 1) of the circle with rounded ends.
void paintRadialBar(QPainter &p, QPointF centre, const RadialBand &band, double fraction, const QColor &color,
                    const QColor &track);

} // namespace kelvra::ui::chart
