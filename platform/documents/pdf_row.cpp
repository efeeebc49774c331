/*
 * Lays units out from left to right, with a gap between neighbours. Both heightFor and paint take
 * the item widths from widthsFor, so wrapped text is painted at the width it was measured for,
 * provided the rectangle is as wide as the width given to heightFor.
 */
#include "platform/documents/pdf_row.h"

#include <algorithm>

namespace kelvra::documents {

PdfRow::PdfRow(std::vector<Item> items, qreal gap, PdfRowAlign align, PdfRowSpread spread)
    : m_items(std::move(items)), m_gap(gap), m_align(align), m_spread(spread)
{
}

// Items are served in order: a Natural item is offered only what the gaps and the items before it
// leave, and Rest items share equally what remains at the end. For a width of 200, a gap of 10 and
// the items Fixed 40, Rest, Rest, used is 20 + 40 = 60 and each share is 70.
std::vector<qreal> PdfRow::widthsFor(qreal width) const
{
    std::vector<qreal> widths(m_items.size(), 0);
    qreal used = m_items.empty() ? 0 : m_gap * qreal(m_items.size() - 1);
    int rest = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items[i];
        if (item.sizing == PdfRowWidth::Fixed)
            widths[i] = item.width;
        else if (item.sizing == PdfRowWidth::Natural)
            widths[i] = item.unit->naturalWidth(std::max<qreal>(0, width - used));
        else
            ++rest;
        used += widths[i];
    }
    if (rest > 0) {
        const qreal share = std::max<qreal>(0, width - used) / rest;
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].sizing == PdfRowWidth::Rest)
                widths[i] = share;
        }
    }
    return widths;
}

qreal PdfRow::heightFor(qreal width) const
{
    const std::vector<qreal> widths = widthsFor(width);
    qreal h = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Items that fill the height are skipped, so a row made only of them measures 0.
        if (!m_items[i].fillHeight)
            h = std::max(h, m_items[i].unit->heightFor(widths[i]));
    }
    return h;
}

qreal PdfRow::naturalWidth(qreal maxWidth) const
{
    bool hasRest = false;
    qreal w = m_items.empty() ? 0 : m_gap * qreal(m_items.size() - 1);
    for (const Item &item : m_items) {
        if (item.sizing == PdfRowWidth::Fixed)
            w += item.width;
        else
            w += item.unit->naturalWidth(std::max<qreal>(0, maxWidth - w));
        hasRest = hasRest || item.sizing == PdfRowWidth::Rest;
    }
    // A Rest item takes up whatever is left, so such a row wants the full width.
    return hasRest ? maxWidth : std::min(w, maxWidth);
}

void PdfRow::paint(QPainter &painter, const QRectF &rect) const
{
    if (m_items.empty())
        return;
    const std::vector<qreal> widths = widthsFor(rect.width());
    std::vector<qreal> heights(m_items.size());
    qreal total = m_gap * qreal(m_items.size() - 1);
    for (size_t i = 0; i < m_items.size(); ++i) {
        heights[i] = m_items[i].fillHeight ? rect.height() : m_items[i].unit->heightFor(widths[i]);
        total += widths[i];
    }
    // Nothing is free when a Rest item has taken the remainder or the items overflow; each spread
    // then acts like Start. Two items of 30 with a gap of 10 in a width of 100 leave 30: Center
    // starts at 15, End at 30, and SpaceBetween widens the gap to 40.
    const qreal free = std::max<qreal>(0, rect.width() - total);
    qreal x = rect.left();
    qreal gap = m_gap;
    if (m_spread == PdfRowSpread::Center)
        x += free / 2;
    else if (m_spread == PdfRowSpread::End)
        x += free;
    else if (m_spread == PdfRowSpread::SpaceBetween && m_items.size() > 1)
        gap += free / qreal(m_items.size() - 1);
    for (size_t i = 0; i < m_items.size(); ++i) {
        qreal y = rect.top();
        if (m_align == PdfRowAlign::Center)
            y += (rect.height() - heights[i]) / 2;
        else if (m_align == PdfRowAlign::Bottom)
            y += rect.height() - heights[i];
        m_items[i].unit->paint(painter, QRectF(x, y, widths[i], heights[i]));
        x += widths[i] + gap;
    }
}

} // namespace kelvra::documents
