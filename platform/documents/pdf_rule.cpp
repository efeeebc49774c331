/*
 * Fills a bar of a set height, as wide as its own width or the whole rectangle, whichever is less.
 */
#include "platform/documents/pdf_rule.h"

#include <QPainter>
#include <algorithm>

namespace kelvra::documents {

PdfRule::PdfRule(qreal height, const QColor &color, std::optional<qreal> width)
    : m_height(height), m_color(color), m_width(width)
{
}

PdfUnitPtr PdfRule::space(qreal height, qreal width)
{
    // A default QColor is invalid, which paint takes as nothing to draw; the space still counts in
    // measuring.
    return std::make_shared<PdfRule>(height, QColor(), width);
}

qreal PdfRule::heightFor(qreal) const
{
    return m_height;
}

qreal PdfRule::naturalWidth(qreal maxWidth) const
{
    return m_width ? std::min(*m_width, maxWidth) : maxWidth;
}

void PdfRule::paint(QPainter &painter, const QRectF &rect) const
{
    if (!m_color.isValid())
        return;
    const qreal w = m_width ? std::min(*m_width, rect.width()) : rect.width();
    painter.fillRect(QRectF(rect.left(), rect.top(), w, m_height), m_color);
}

} // namespace kelvra::documents
