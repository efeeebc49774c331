/*
 * Wraps one text block to the widget's width and paints it, leaving all text measuring to the
 * block. Size queries and painting each lay the block out for the width they need, so its state is
 * that of the latest call. Setters that can alter the size also tell the parent layout.
 */
#include "platform/ui/text_block_view.h"

#include "platform/ui/accessibility.h"

#include <QPainter>
#include <cmath>

namespace kelvra::ui {

TextBlockView::TextBlockView(const QString &text, const TextStyle &style, const QColor &color, int maxLines,
                             QWidget *parent)
    : QWidget(parent), m_block(text, style), m_color(color)
{
    m_block.setMaxLines(maxLines);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void TextBlockView::setText(const QString &text)
{
    if (text == m_block.text())
        return;
    m_block.setText(text);
    // Screen readers read the accessible name, so it has to change along with the text.
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TextBlockView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TextBlockView::setStyle(const TextStyle &style)
{
    m_block.setStyle(style);
    updateGeometry();
    update();
}

void TextBlockView::setAlignment(Qt::Alignment alignment)
{
    m_block.setAlignment(alignment);
    // Requests a repaint but no new geometry, unlike a change of style or line limit.
    update();
}

void TextBlockView::setMaxLines(int lines)
{
    m_block.setMaxLines(lines);
    updateGeometry();
    update();
}

int TextBlockView::heightForWidth(int width) const
{
    // Rounded up so that a fractional last line is not cut: 40.2 becomes 41. Widths below 1 are
    // laid out as 1.
    return int(std::ceil(m_block.layout(std::max(1, width))));
}

QSize TextBlockView::sizeHint() const
{
    // The widest line of the unwrapped text, and the height at that width.
    m_block.layout(100000);
    const int w = int(std::ceil(m_block.naturalWidth()));
    return {w, heightForWidth(w)};
}

QSize TextBlockView::minimumSizeHint() const
{
    return {0, 0};
}

void TextBlockView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_block.layout(width());
    m_block.paint(p, QPointF(0, 0), m_color);
}

} // namespace kelvra::ui

#include "moc_text_block_view.cpp"
