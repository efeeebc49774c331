/*
 * Stacks units downwards. Measuring, painting and splitting derive an item's width alike, the full
 * width when stretched and otherwise its natural width, because the height reserved by heightFor
 * has to equal the distance paint advances. Splitting follows the same running height to the first
 * item that overshoots and builds two new columns around it, leaving this one untouched.
 */
#include "platform/documents/pdf_column.h"

#include <algorithm>

namespace kelvra::documents {

namespace {
constexpr qreal kColumnFitSlack = 0.01;
} // namespace

PdfColumn::PdfColumn(std::vector<Item> items, qreal spacing, PdfCrossAlign align)
    : m_items(std::move(items)), m_spacing(spacing), m_align(align)
{
}

PdfUnitPtr PdfColumn::of(std::vector<PdfUnitPtr> units, qreal spacing, PdfCrossAlign align)
{
    std::vector<Item> items;
    items.reserve(units.size());
    for (PdfUnitPtr &u : units)
        items.push_back({std::move(u), std::nullopt});
    return std::make_shared<PdfColumn>(std::move(items), spacing, align);
}

qreal PdfColumn::heightFor(qreal width) const
{
    qreal h = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const PdfCrossAlign align = m_items[i].align.value_or(m_align);
        const qreal w = align == PdfCrossAlign::Stretch ? width : m_items[i].unit->naturalWidth(width);
        // The gap precedes each item but the first, so three items of 20 with spacing 5 give 70.
        h += m_items[i].unit->heightFor(w) + (i ? m_spacing : 0);
    }
    return h;
}

qreal PdfColumn::naturalWidth(qreal maxWidth) const
{
    qreal w = 0;
    for (const Item &item : m_items)
        w = std::max(w, item.unit->naturalWidth(maxWidth));
    return std::min(w, maxWidth);
}

QRectF PdfColumn::itemRect(const Item &item, const QRectF &rect, qreal top, qreal height) const
{
    const PdfCrossAlign align = item.align.value_or(m_align);
    if (align == PdfCrossAlign::Stretch)
        return {rect.left(), top, rect.width(), height};
    const qreal w = item.unit->naturalWidth(rect.width());
    qreal x = rect.left();
    if (align == PdfCrossAlign::Center)
        x += (rect.width() - w) / 2;
    else if (align == PdfCrossAlign::End)
        x += rect.width() - w;
    return {x, top, w, height};
}

void PdfColumn::paint(QPainter &painter, const QRectF &rect) const
{
    qreal y = rect.top();
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i)
            y += m_spacing;
        const Item &item = m_items[i];
        // Height 0 is a placeholder: only the left edge and width are wanted here, as the height
        // depends on that width.
        const QRectF probe = itemRect(item, rect, y, 0);
        const qreal h = item.unit->heightFor(probe.width());
        item.unit->paint(painter, QRectF(probe.left(), y, probe.width(), h));
        y += h;
    }
}

std::optional<PdfSplit> PdfColumn::split(qreal width, qreal height) const
{
    qreal y = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items[i];
        const qreal gap = i ? m_spacing : 0;
        const PdfCrossAlign align = item.align.value_or(m_align);
        const qreal w = align == PdfCrossAlign::Stretch ? width : item.unit->naturalWidth(width);
        const qreal h = item.unit->heightFor(w);
        if (y + gap + h <= height + kColumnFitSlack) {
            y += gap + h;
            continue;
        }
        std::vector<Item> head(m_items.begin(), m_items.begin() + qsizetype(i));
        std::vector<Item> tail(m_items.begin() + qsizetype(i), m_items.end());
        // With heights 30 and 30, spacing 10 and 50 available, the second item is offered 50 - 30
        // - 10 = 10. If it splits, its head ends this part and its tail takes its place at the
        // front of the rest; otherwise it moves whole.
        if (const auto parts = item.unit->split(w, height - y - gap)) {
            head.push_back({parts->head, item.align});
            tail.front().unit = parts->tail;
        }
        // The first item neither fits nor splits, so no part of the column can stay here.
        if (head.empty())
            return std::nullopt;
        return PdfSplit{std::make_shared<PdfColumn>(std::move(head), m_spacing, m_align),
                        std::make_shared<PdfColumn>(std::move(tail), m_spacing, m_align)};
    }
    // Every item fitted, so there is nothing to cut.
    return std::nullopt;
}

} // namespace kelvra::documents
