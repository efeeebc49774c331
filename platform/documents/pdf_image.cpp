/*
 * Sizes and draws a raster image. Height, natural width and painting all go through one size
 * calculation, so what the layout reserves is what gets drawn.
 */
#include "platform/documents/pdf_image.h"

#include "platform/documents/pdf_metrics.h"

#include <QPainter>
#include <algorithm>

namespace kelvra::documents {

PdfImage::PdfImage(QImage image, PdfImageStyle style) : m_image(std::move(image)), m_style(std::move(style)) {}

std::shared_ptr<PdfImage> PdfImage::fromBytes(const QByteArray &bytes, PdfImageStyle style)
{
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return nullptr;
    return std::make_shared<PdfImage>(std::move(image), std::move(style));
}

QSizeF PdfImage::placedSize(qreal width) const
{
    if (m_image.isNull())
        return {};
    const qreal dpi = m_style.dpi && *m_style.dpi > 0 ? *m_style.dpi : kPdfDotsPerInch;
    // 600 pixels at 300 dpi come to 600 * 72 / 300 = 144 points.
    const QSizeF natural(m_image.width() * kPdfDotsPerInch / dpi, m_image.height() * kPdfDotsPerInch / dpi);
    qreal boxW = width;
    if (m_style.maxWidth)
        boxW = std::min(boxW, *m_style.maxWidth);
    // Starting from 1 and only ever lowering it means an image is never enlarged.
    qreal scale = 1;
    if (boxW >= 0 && natural.width() > boxW)
        scale = boxW / natural.width();
    // The height limit is checked after the width has shrunk the image, and its scale replaces the
    // earlier one since it is taken from the natural height: 100 by 400 with a limit of 100 gives
    // 0.25, so 25 by 100.
    if (m_style.maxHeight && natural.height() * scale > *m_style.maxHeight)
        scale = std::max<qreal>(0, *m_style.maxHeight) / natural.height();
    return natural * scale;
}

qreal PdfImage::heightFor(qreal width) const
{
    return placedSize(width).height();
}

qreal PdfImage::naturalWidth(qreal maxWidth) const
{
    return placedSize(maxWidth).width();
}

void PdfImage::paint(QPainter &painter, const QRectF &rect) const
{
    const QSizeF size = placedSize(rect.width());
    if (size.isEmpty())
        return;
    qreal x = rect.left();
    if (m_style.alignment & Qt::AlignHCenter)
        x += (rect.width() - size.width()) / 2;
    else if (m_style.alignment & Qt::AlignRight)
        x += rect.width() - size.width();
    painter.drawImage(QRectF(QPointF(x, rect.top()), size), m_image);
}

} // namespace kelvra::documents
