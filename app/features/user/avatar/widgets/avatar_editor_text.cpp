/*
 * Wraps a text to the widget's width and paints it in one colour. Size queries lay out the same
 * block that is painted, which is why it is mutable, and a resize lays it out at the real width.
 */
#include "features/user/avatar/widgets/avatar_editor_text.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

AvatarEditorText::AvatarEditorText(const QString &text, const ui::TextStyle &style, QColor color, QWidget *parent)
    : QWidget(parent), m_block(text, style), m_color(std::move(color))
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int AvatarEditorText::heightForWidth(int width) const
{
    // Rounded up so a fractional height does not clip the last line; a width of zero or less
    // counts as 1.
    return int(std::ceil(m_block.layout(std::max(1, width))));
}

QSize AvatarEditorText::sizeHint() const
{
    const int h = int(std::ceil(m_block.layout(QWIDGETSIZE_MAX)));
    return {int(std::ceil(m_block.naturalWidth())), h};
}

void AvatarEditorText::resizeEvent(QResizeEvent *)
{
    m_block.layout(width());
}

void AvatarEditorText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_block.paint(p, QPointF(0, 0), m_color);
}

} // namespace kelvra

#include "moc_avatar_editor_text.cpp"
