/*
 * Measures and paints a wrapped text block in one colour. The size hints and heightForWidth() go
 * through the two free functions, which lay the shared block out anew for each query. The block is
 * therefore left at the last width asked for, and paintEvent() has to set the widget's own width
 * before it draws.
 */
#include "core/widgets/centered_text.h"

#include "platform/ui/accessibility.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

int textHeightForWidth(ui::TextBlock &block, qreal width)
{
    return int(std::ceil(block.layout(std::max<qreal>(1, width))));
}

QSize textNaturalSize(ui::TextBlock &block)
{
    // The widest line the text wants, for layouts that ask before they give a width.
    (void)block.layout(QWIDGETSIZE_MAX / 4);
    // Rounded up, so that the second layout at this width does not wrap a line that fitted in the
    // first.
    const int natural = int(std::ceil(block.naturalWidth()));
    return {natural, textHeightForWidth(block, natural)};
}

CenteredText::CenteredText(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent)
    : QWidget(parent), m_block(text, style), m_color(color)
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_block.setAlignment(Qt::AlignHCenter);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CenteredText::setText(const QString &text)
{
    m_block.setText(text);
    setAccessibleName(text);
    // New text can change the size hints, so the parent layout has to ask again; a new colour or
    // alignment needs just a repaint.
    updateGeometry();
    update();
}

void CenteredText::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CenteredText::setAlignment(Qt::Alignment alignment)
{
    m_block.setAlignment(alignment);
    update();
}

int CenteredText::heightForWidth(int width) const
{
    return textHeightForWidth(m_block, width);
}

QSize CenteredText::sizeHint() const
{
    return textNaturalSize(m_block);
}

QSize CenteredText::minimumSizeHint() const
{
    // The height at the natural width: the width it has before the first layout is no guide.
    return {0, heightForWidth(sizeHint().width())};
}

void CenteredText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_block.layout(width());
    m_block.paint(p, QPointF(0, 0), m_color);
}

} // namespace kelvra

#include "moc_centered_text.cpp"
