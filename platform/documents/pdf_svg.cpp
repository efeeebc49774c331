/*
 * Keeps the SVG's bytes and parses them again for each paint; the constructor parses them once
 * just to learn the view box. Validity, fitting and painting all rest on that size: when it is
 * empty, fittedRect is empty and paint draws nothing, yet the unit still takes up its box in the
 * layout.
 */
#include "platform/documents/pdf_svg.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace kelvra::documents {

namespace {
// Pixels per point of a tinted render: 600 dots per inch.
constexpr qreal kTintedPixelsPerPoint = 600.0 / 72.0;
} // namespace

PdfSvg::PdfSvg(const QByteArray &svg, QSizeF box, QColor tint) : m_svg(svg), m_box(box), m_tint(tint)
{
    QSvgRenderer renderer(m_svg);
    if (renderer.isValid())
        m_viewBox = renderer.viewBoxF().size();
}

bool PdfSvg::isValid() const
{
    return !m_viewBox.isEmpty();
}

QSizeF PdfSvg::viewBoxSize() const
{
    return m_viewBox;
}

QRectF PdfSvg::fittedRect() const
{
    if (!isValid() || m_box.isEmpty())
        return {};
    // A view box of 200 by 100 in a box of 50 by 50 becomes 50 by 25, placed at (0, 12.5).
    const QSizeF fitted = m_viewBox.scaled(m_box, Qt::KeepAspectRatio);
    return {QPointF((m_box.width() - fitted.width()) / 2, (m_box.height() - fitted.height()) / 2), fitted};
}

qreal PdfSvg::heightFor(qreal) const
{
    return m_box.height();
}

qreal PdfSvg::naturalWidth(qreal maxWidth) const
{
    return std::min(maxWidth, m_box.width());
}

void PdfSvg::paint(QPainter &painter, const QRectF &rect) const
{
    const QRectF fitted = fittedRect();
    if (fitted.isEmpty())
        return;
    const QRectF target = fitted.translated(rect.topLeft());
    painter.save();
    painter.setClipRect(QRectF(rect.topLeft(), m_box), Qt::IntersectClip);
    QSvgRenderer renderer(m_svg);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    if (!m_tint.isValid()) {
        renderer.render(&painter, target);
    } else {
        // A target 72 points wide becomes 600 pixels; rounding up keeps at least one pixel for a
        // very thin picture.
        const QSize pixels(int(std::ceil(target.width() * kTintedPixelsPerPoint)),
                           int(std::ceil(target.height() * kTintedPixelsPerPoint)));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
            // SourceIn keeps the alpha already in the image and replaces the colour, so smoothed
            // edges stay smooth.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), m_tint);
        }
        painter.drawImage(target, image);
    }
    painter.restore();
}

} // namespace kelvra::documents
