/*
 * Draws the dark modules of a matrix as one path of equal squares. The box hangs from the
 * rectangle's top left corner and takes its size from m_side, so a larger rectangle does not
 * stretch the symbol.
 */
#include "platform/documents/pdf_qr.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace kelvra::documents {

PdfQr::PdfQr(QrMatrix matrix, qreal side, QColor color) : m_matrix(std::move(matrix)), m_side(side), m_color(color) {}

qreal PdfQr::heightFor(qreal) const
{
    return m_side;
}

qreal PdfQr::naturalWidth(qreal maxWidth) const
{
    return std::min(maxWidth, m_side);
}

QRectF PdfQr::moduleRect(const QRectF &box, int size, int x, int y)
{
    // The shorter side decides, which keeps modules square: a box of 100 by 120 with 25 modules
    // gives 4 points each, and module (2, 3) starts at (8, 12). The max avoids dividing by zero.
    const qreal module = std::min(box.width(), box.height()) / std::max(1, size);
    return {box.left() + x * module, box.top() + y * module, module, module};
}

void PdfQr::paint(QPainter &painter, const QRectF &rect) const
{
    if (m_matrix.isEmpty())
        return;
    const QRectF box(rect.topLeft(), QSizeF(m_side, m_side));
    // One filled outline for all dark modules: touching squares print without seams.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < m_matrix.size(); ++y) {
        for (int x = 0; x < m_matrix.size(); ++x) {
            if (m_matrix.dark(x, y))
                path.addRect(moduleRect(box, m_matrix.size(), x, y));
        }
    }
    painter.save();
    // Smoothing would leave half-tinted edges where a module's border falls between device pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, m_color);
    painter.restore();
}

} // namespace kelvra::documents
