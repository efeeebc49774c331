/*
 * Lays out and paints one optional child inside a box with margin, padding, fill, border and
 * rounded corners. A fixed width or height in the style measures the box with its padding but
 * without its margins. The border takes no room in the layout, so a thick one needs padding to
 * stay clear of the child. heightFor and paint must derive the same inner width, or the child is
 * painted at another height than was measured.
 */
#include "platform/documents/pdf_box.h"

#include <QPainter>
#include <algorithm>

namespace kelvra::documents {

QPainterPath PdfCorners::path(const QRectF &r) const
{
    // Half the shorter side is the largest radius at which neighbouring arcs cannot overlap: on a
    // 100 by 20 box a radius of 30 becomes 10.
    const qreal cap = std::min(r.width(), r.height()) / 2;
    const qreal tl = std::clamp<qreal>(topLeft, 0, cap);
    const qreal tr = std::clamp<qreal>(topRight, 0, cap);
    const qreal br = std::clamp<qreal>(bottomRight, 0, cap);
    const qreal bl = std::clamp<qreal>(bottomLeft, 0, cap);
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    // Qt counts angles anticlockwise from three o'clock, so 90 with a sweep of -90 runs clockwise
    // from the top to the right side. A zero radius needs no arc, as the line already ends in the
    // corner.
    if (tr > 0)
        p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

PdfBox::PdfBox(PdfUnitPtr child, PdfBoxStyle style) : m_child(std::move(child)), m_style(std::move(style)) {}

qreal PdfBox::innerWidth(qreal width) const
{
    // A fixed width overrides the one offered: 100 with a padding of 10 on each side leaves 80 for
    // the child.
    const qreal box = m_style.width ? *m_style.width : width - m_style.margin.left() - m_style.margin.right();
    return std::max<qreal>(0, box - m_style.padding.left() - m_style.padding.right());
}

qreal PdfBox::heightFor(qreal width) const
{
    const qreal vertical = m_style.margin.top() + m_style.margin.bottom();
    if (m_style.height)
        return *m_style.height + vertical;
    const qreal content = m_child ? m_child->heightFor(innerWidth(width)) : 0;
    return content + m_style.padding.top() + m_style.padding.bottom() + vertical;
}

qreal PdfBox::naturalWidth(qreal maxWidth) const
{
    const qreal outside = m_style.margin.left() + m_style.margin.right();
    if (m_style.width)
        return std::min(maxWidth, *m_style.width + outside);
    const qreal inside = m_style.padding.left() + m_style.padding.right();
    // The child is offered only what margins and padding leave, never less than 0.
    const qreal child = m_child ? m_child->naturalWidth(std::max<qreal>(0, maxWidth - outside - inside)) : 0;
    return std::min(maxWidth, child + inside + outside);
}

void PdfBox::paint(QPainter &painter, const QRectF &rect) const
{
    // A fixed size keeps the top left corner and moves only the right and bottom edges.
    QRectF box = rect.marginsRemoved(m_style.margin);
    if (m_style.width)
        box.setWidth(*m_style.width);
    if (m_style.height)
        box.setHeight(*m_style.height);
    if (m_style.fill.isValid() || (m_style.borderWidth > 0 && m_style.border.isValid())) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen draws centred on its path, so the outline moves in by half the border: at a width
        // of 2 it moves in by 1, and the stroke's outer edge meets the box.
        const qreal half = m_style.borderWidth > 0 ? m_style.borderWidth / 2 : 0;
        const QPainterPath outline = m_style.corners.path(box.adjusted(half, half, -half, -half));
        if (m_style.fill.isValid())
            painter.fillPath(outline, m_style.fill);
        if (m_style.borderWidth > 0 && m_style.border.isValid())
            painter.strokePath(outline, QPen(m_style.border, m_style.borderWidth));
        // Restored before the child paints, so the antialiasing hint does not carry over to it.
        painter.restore();
    }
    if (!m_child)
        return;
    const QRectF inner = box.marginsRemoved(m_style.padding);
    // The child gets the height it asks for at this width, not the box's, so under a fixed height
    // its rectangle can be shorter or taller than the box.
    m_child->paint(painter, QRectF(inner.left(), inner.top(), inner.width(), m_child->heightFor(inner.width())));
}

} // namespace kelvra::documents
