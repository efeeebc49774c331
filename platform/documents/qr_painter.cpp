/*
 * Draws a QR matrix as one filled path. The grid for a box gives each module its square, the four
 * direct neighbours decide which corners are rounded, and moduleRect exposes the same geometry
 * that paint uses, so both agree on where a module lies.
 */
#include "platform/documents/qr_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelvra::documents {

namespace {
constexpr int kQuietModules = 1;

// The side of one module and the symbol's top-left corner for a box.
struct Grid {
    qreal module = 0;
    QPointF origin;
};

Grid gridFor(const QRectF &box, const QrMatrix &matrix)
{
    // The quiet zone counts on both sides: 21 modules make 23 cells. A box of 230 by 300 at the
    // origin then gives modules of 10 and a symbol starting at (10, 45), 35 from centring plus one
    // quiet module.
    const int cells = matrix.size() + 2 * kQuietModules;
    const qreal side = std::min(box.width(), box.height());
    Grid g;
    g.module = side / cells;
    const QPointF squareTopLeft(box.center().x() - side / 2, box.center().y() - side / 2);
    g.origin = squareTopLeft + QPointF(g.module, g.module) * kQuietModules;
    return g;
}

// A square with each corner either sharp or rounded to half its side.
void addModule(QPainterPath &path, const QRectF &r, bool tl, bool tr, bool br, bool bl)
{
    // The outline runs clockwise from the top edge. Qt measures arc angles counter-clockwise,
    // hence the sweeps of -90, and each arc begins where the line before it ends.
    const qreal k = r.width() / 2;
    path.moveTo(r.left() + (tl ? k : 0), r.top());
    if (tr) {
        path.lineTo(r.right() - k, r.top());
        path.arcTo(QRectF(r.right() - 2 * k, r.top(), 2 * k, 2 * k), 90, -90);
    } else {
        path.lineTo(r.topRight());
    }
    if (br) {
        path.lineTo(r.right(), r.bottom() - k);
        path.arcTo(QRectF(r.right() - 2 * k, r.bottom() - 2 * k, 2 * k, 2 * k), 0, -90);
    } else {
        path.lineTo(r.bottomRight());
    }
    if (bl) {
        path.lineTo(r.left() + k, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * k, 2 * k, 2 * k), 270, -90);
    } else {
        path.lineTo(r.bottomLeft());
    }
    if (tl) {
        path.lineTo(r.left(), r.top() + k);
        path.arcTo(QRectF(r.left(), r.top(), 2 * k, 2 * k), 180, -90);
    } else {
        path.lineTo(r.topLeft());
    }
    path.closeSubpath();
}
} // namespace

QRectF QrPainter::moduleRect(const QRectF &box, const QrMatrix &matrix, int x, int y)
{
    const Grid g = gridFor(box, matrix);
    return {g.origin.x() + x * g.module, g.origin.y() + y * g.module, g.module, g.module};
}

void QrPainter::paint(QPainter &painter, const QRectF &box, const QrMatrix &matrix) const
{
    if (matrix.isEmpty())
        return;
    QPainterPath path;
    // All modules are traced in the same direction, so where rounding makes neighbours overlap by
    // a sliver, winding fill keeps it filled; odd-even fill would cut it out.
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < matrix.size(); ++y) {
        for (int x = 0; x < matrix.size(); ++x) {
            if (!matrix.dark(x, y))
                continue;
            const bool up = matrix.dark(x, y - 1), down = matrix.dark(x, y + 1);
            const bool left = matrix.dark(x - 1, y), right = matrix.dark(x + 1, y);
            addModule(path, moduleRect(box, matrix, x, y), !up && !left, !up && !right, !down && !right,
                      !down && !left);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

} // namespace kelvra::documents
