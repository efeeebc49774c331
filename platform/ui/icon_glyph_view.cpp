/*
 * Shows one glyph in a box of fixed size and repaints when the glyph or its colour changes. A new
 * colour leaves the layout alone; a new size also makes the layout ask for the size hint again.
 */
#include "platform/ui/icon_glyph_view.h"

#include "platform/ui/accessibility.h"

#include <QPainter>
#include <cmath>

namespace kelvra::ui {

IconGlyphView::IconGlyphView(const IconGlyph &icon, QWidget *parent) : QWidget(parent), m_icon(icon)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleRole(this, QAccessible::Graphic);
}

void IconGlyphView::setIcon(const IconGlyph &icon)
{
    const bool resized = !qFuzzyCompare(icon.size, m_icon.size);
    m_icon = icon;
    if (resized)
        updateGeometry();
    update();
}

void IconGlyphView::setColor(const QColor &color)
{
    if (m_icon.color == color)
        return;
    m_icon.color = color;
    update();
}

QSize IconGlyphView::sizeHint() const
{
    // Rounded up so a fractional size still fits: 18.5 gives 19 by 19.
    const int side = int(std::ceil(m_icon.size));
    return {side, side};
}

void IconGlyphView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_icon.paint(p, rect());
}

} // namespace kelvra::ui

#include "moc_icon_glyph_view.cpp"
