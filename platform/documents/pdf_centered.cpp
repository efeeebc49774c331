/*
 * Reports a fixed or child-derived size to the parent, then at paint time measures the child
 * afresh against the rectangle received and centres it there, a missing child counting as zero
 * size.
 */
#include "platform/documents/pdf_centered.h"

#include <algorithm>

namespace kelvra::documents {

PdfCentered::PdfCentered(PdfUnitPtr child, std::optional<qreal> width, std::optional<qreal> height)
    : m_child(std::move(child)), m_width(width), m_height(height)
{
}

qreal PdfCentered::heightFor(qreal width) const
{
    if (m_height)
        return *m_height;
    return m_child ? m_child->heightFor(m_child->naturalWidth(m_width ? std::min(width, *m_width) : width)) : 0;
}

qreal PdfCentered::naturalWidth(qreal maxWidth) const
{
    if (m_width)
        return std::min(maxWidth, *m_width);
    return m_child ? m_child->naturalWidth(maxWidth) : 0;
}

void PdfCentered::paint(QPainter &painter, const QRectF &rect) const
{
    if (!m_child)
        return;
    const qreal w = m_child->naturalWidth(rect.width());
    const qreal h = m_child->heightFor(w);
    // A 20 by 10 child in a 100 by 50 rectangle lands 40 in and 20 down.
    m_child->paint(painter, QRectF(rect.left() + (rect.width() - w) / 2, rect.top() + (rect.height() - h) / 2, w, h));
}

} // namespace kelvra::documents
