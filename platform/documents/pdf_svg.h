#pragma once
// An SVG picture in a box of a given size: fitted with "contain", centred and clipped to
// the box. Without a tint it is drawn as vectors in its own colours; with one, every
// painted pixel takes the tint (its alpha kept), drawn from a render at a resolution
// high enough for print.

#include "platform/documents/pdf_unit.h"

#include <QByteArray>
#include <QColor>
#include <QSizeF>

namespace kelvra::documents {

class PdfSvg : public PdfUnit {
public:
    PdfSvg(const QByteArray &svg, QSizeF box, QColor tint = {});

    [[nodiscard]] bool isValid() const;
    // The picture's own size (its view box).
    [[nodiscard]] QSizeF viewBoxSize() const;
    // Where the picture lands inside a box at the origin.
    [[nodiscard]] QRectF fittedRect() const;

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    QByteArray m_svg;
    QSizeF m_box;
    QColor m_tint;
    QSizeF m_viewBox;
};

} // namespace kelvra::documents
