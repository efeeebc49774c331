/*
 * Reports zero height because its real size is known only at paint time, when the builder gets the
 * rectangle's size and may return nothing.
 */
#include "platform/documents/pdf_page_filler.h"

namespace kelvra::documents {

PdfPageFiller::PdfPageFiller(Builder builder) : m_builder(std::move(builder)) {}

qreal PdfPageFiller::heightFor(qreal) const
{
    return 0;
}

void PdfPageFiller::paint(QPainter &painter, const QRectF &rect) const
{
    if (!m_builder)
        return;
    if (const PdfUnitPtr unit = m_builder(rect.size()))
        unit->paint(painter, rect);
}

} // namespace kelvra::documents
