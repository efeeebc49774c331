/*
 * Flows units from left to right into lines. Height, natural width and painting all derive from
 * the one layout in placements, so a drawing matches its measurement when paint gets a rect of the
 * measured width.
 */
#include "platform/documents/pdf_wrap.h"

#include <algorithm>

namespace kelvra::documents {

PdfWrap::PdfWrap(std::vector<PdfUnitPtr> units, qreal spacing, qreal runSpacing)
    : m_units(std::move(units)), m_spacing(spacing), m_runSpacing(runSpacing)
{
}

std::vector<QRectF> PdfWrap::placements(qreal width) const
{
    std::vector<QRectF> out;
    out.reserve(m_units.size());
    qreal x = 0;
    qreal y = 0;
    qreal lineHeight = 0;
    for (const PdfUnitPtr &unit : m_units) {
        const qreal w = std::min(width, unit->naturalWidth(width));
        // Testing x > 0 keeps a unit at the start of a line from wrapping. With width 100, spacing
        // 10 and units 60 and 40 wide, the second would run from 70 to 110, so it wraps.
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight + m_runSpacing;
            lineHeight = 0;
        }
        const qreal h = unit->heightFor(w);
        out.emplace_back(x, y, w, h);
        lineHeight = std::max(lineHeight, h);
        x += w + m_spacing;
    }
    return out;
}

qreal PdfWrap::heightFor(qreal width) const
{
    qreal bottom = 0;
    for (const QRectF &r : placements(width))
        bottom = std::max(bottom, r.bottom());
    return bottom;
}

qreal PdfWrap::naturalWidth(qreal maxWidth) const
{
    qreal right = 0;
    for (const QRectF &r : placements(maxWidth))
        right = std::max(right, r.right());
    return right;
}

void PdfWrap::paint(QPainter &painter, const QRectF &rect) const
{
    const std::vector<QRectF> places = placements(rect.width());
    for (size_t i = 0; i < m_units.size(); ++i)
        m_units[i]->paint(painter, places[i].translated(rect.topLeft()));
}

} // namespace kelvra::documents
