/*
 * Maps a fixed polygon from grid points to an area and paints it over its grid. geometry() does
 * the fitting and paint() draws from its result, so lines and vertices share one cell size and
 * origin. polygonCells() works on the raw grid points and is independent of the area.
 */
#include "features/user/presentation/stages/grid_polygon_painter.h"

#include "features/user/presentation/stages/stage_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra::stage {

namespace {
// Vertices as (column, row) points of the grid.
constexpr std::array<QPointF, 5> kPolygonPoints{{{3, 1}, {1, 4}, {3, 4}, {5, 1}, {3, 2}}};
constexpr qreal kGridLineAlpha = 0.14;
constexpr qreal kPolygonFillAlpha = 0.82;
constexpr qreal kPolygonStroke = 2;
constexpr qreal kVertexRadius = 3;
constexpr qreal kVertexStroke = 1.5;
} // namespace

GridPolygonPainter::Geometry GridPolygonPainter::geometry(const QSizeF &area)
{
    Geometry g;
    // The tighter direction decides: 300 × 200 gives min(50, 40) = 40, an origin of (30, 0) and
    // the vertex (3, 1) at (150, 40). The floor of 1 keeps the cell positive for an empty area;
    // the grid then spills over evenly on both sides.
    g.cell = std::max<qreal>(1, std::min(area.width() / kColumns, area.height() / kRows));
    g.origin = {(area.width() - kColumns * g.cell) / 2, (area.height() - kRows * g.cell) / 2};
    for (const QPointF &point : kPolygonPoints)
        g.polygon << g.origin + point * g.cell;
    return g;
}

qreal GridPolygonPainter::polygonCells()
{
    // Shoelace formula over the grid points.
    qreal twice = 0;
    for (std::size_t i = 0; i < kPolygonPoints.size(); ++i) {
        const QPointF &a = kPolygonPoints[i];
        // The modulo pairs the last vertex with the first to close the outline. The terms are 11,
        // -8, -17, 7 and -3, so twice is -10 and the area 5.
        const QPointF &b = kPolygonPoints[(i + 1) % kPolygonPoints.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    // The sign only reflects the direction the vertices run in, so it is dropped.
    return std::abs(twice) / 2;
}

void GridPolygonPainter::paint(QPainter &p, const QSizeF &area) const
{
    const Geometry g = geometry(area);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::withAlpha(stage_palette::Tint, kGridLineAlpha), ui::space::Hairline));
    // Inclusive bounds: 6 columns need 7 lines, and 5 rows need 6.
    for (int i = 0; i <= kColumns; ++i) {
        const qreal x = g.origin.x() + i * g.cell;
        p.drawLine(QPointF(x, g.origin.y()), QPointF(x, g.origin.y() + kRows * g.cell));
    }
    for (int j = 0; j <= kRows; ++j) {
        const qreal y = g.origin.y() + j * g.cell;
        p.drawLine(QPointF(g.origin.x(), y), QPointF(g.origin.x() + kColumns * g.cell, y));
    }
    QPainterPath shape;
    shape.addPolygon(g.polygon);
    // The polygon does not repeat its first point; without closing, the stroke would miss the edge
    // from the last vertex back to it.
    shape.closeSubpath();
    p.fillPath(shape, ui::withAlpha(stage_palette::Gold, kPolygonFillAlpha));
    QPen outline(stage_palette::GoldLine.color(), kPolygonStroke);
    outline.setJoinStyle(Qt::RoundJoin);
    p.strokePath(shape, outline);
    // Vertices go last so their filled discs cover the outline's corners.
    p.setPen(QPen(stage_palette::GoldLine.color(), kVertexStroke));
    p.setBrush(stage_palette::Ink.color());
    for (const QPointF &vertex : g.polygon)
        p.drawEllipse(vertex, kVertexRadius, kVertexRadius);
    p.restore();
}

} // namespace kelvra::stage
