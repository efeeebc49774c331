#pragma once
// Draws a QR symbol with smooth, fully rounded modules: each dark module is a square
// whose corners are rounded to half a module wherever neither neighbour along that corner
// is dark, so runs of modules join into smooth shapes and lone modules are dots. A quiet
// zone of one module is left around the symbol inside the box; the ground is untouched.

#include "platform/documents/qr_matrix.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelvra::documents {

struct QrPainter {
    QColor color;

    // Fits the symbol and its quiet zone into the largest centred square inside box.
    void paint(QPainter &painter, const QRectF &box, const QrMatrix &matrix) const;
    // The square of the module (x, y) for that box: what a reader samples.
    [[nodiscard]] static QRectF moduleRect(const QRectF &box, const QrMatrix &matrix, int x, int y);
};

} // namespace kelvra::documents
