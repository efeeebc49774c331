#pragma once
// The question's figure: a 6 × 5 square grid with a yellow polygon on its points,
// drawn into whatever area it is given with square cells, centred. Its picture never
// changes, so it never asks to repaint.

#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

class QPainter;

namespace kelvra::stage {

class GridPolygonPainter {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 5;

    struct Geometry {
        qreal cell = 1;
        QPointF origin; // the grid's top-left corner
        QPolygonF polygon; // the vertices, in the area's coordinates
    };

    [[nodiscard]] static Geometry geometry(const QSizeF &area);
    // The polygon's area in cells (the explanation's "5 quadradinhos").
    [[nodiscard]] static qreal polygonCells();

    void paint(QPainter &painter, const QSizeF &area) const;
    [[nodiscard]] bool shouldRepaint(const GridPolygonPainter &) const { return false; }
};

} // namespace kelvra::stage
