#pragma once
// Paints the whole heat map grid in one pass: month labels in the header band, one
// rounded cell per day in range, the left-to-right fade-in and the outlines of the end
// day and the hovered day. It only reads what it is given.

#include "core/widgets/dashboard/heatmap_grid.h"

#include <QFont>
#include <QFontMetricsF>
#include <optional>

class QPainter;

namespace kelvra {

struct HeatmapPainter {
    const HeatmapGrid *grid = nullptr;
    const HeatmapValues *values = nullptr;
    qint64 top = heatmap::kEmptyTop;
    qreal progress = 1;               // of the fade-in
    std::optional<QDate> hovered;
    QFont labelFont;
    QColor labelColor;

    void paint(QPainter &painter) const;
};

} // namespace kelvra
