#pragma once
// A QR symbol printed as square modules of one colour filling a square box (no quiet
// zone: the box's surroundings give it). The box is side by side points.

#include "platform/documents/pdf_unit.h"
#include "platform/documents/qr_matrix.h"

#include <QColor>

namespace kelvra::documents {

class PdfQr : public PdfUnit {
public:
    PdfQr(QrMatrix matrix, qreal side, QColor color);

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

    [[nodiscard]] const QrMatrix &matrix() const { return m_matrix; }
    // The square of module (x, y) of a symbol of `size` modules drawn in box.
    [[nodiscard]] static QRectF moduleRect(const QRectF &box, int size, int x, int y);

private:
    QrMatrix m_matrix;
    qreal m_side;
    QColor m_color;
};

} // namespace kelvra::documents
