#pragma once
// A raster image: its size in points comes from its pixels and a resolution (72 dots per
// inch when none is given: one pixel per point), shrunk to fit a maximum box keeping its
// aspect ratio ("contain"), and placed at the left, centre or right of the width.

#include "platform/documents/pdf_unit.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

namespace kelvra::documents {

struct PdfImageStyle {
    std::optional<qreal> dpi;
    std::optional<qreal> maxWidth;
    std::optional<qreal> maxHeight;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class PdfImage : public PdfUnit {
public:
    PdfImage(QImage image, PdfImageStyle style);
    // An image that cannot be decoded gives nothing.
    [[nodiscard]] static std::shared_ptr<PdfImage> fromBytes(const QByteArray &bytes, PdfImageStyle style);

    // The size the image is drawn at in a width.
    [[nodiscard]] QSizeF placedSize(qreal width) const;

    [[nodiscard]] qreal heightFor(qreal width) const override;
    [[nodiscard]] qreal naturalWidth(qreal maxWidth) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    QImage m_image;
    PdfImageStyle m_style;
};

} // namespace kelvra::documents
