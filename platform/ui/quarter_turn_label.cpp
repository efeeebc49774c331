/*
 * Draws the text by moving and turning the painter, so the size hints swap the font's height and
 * the text's length. Changes of text or font also call updateGeometry, because they alter those
 * hints; a new colour only repaints.
 */
#include "platform/ui/quarter_turn_label.h"

#include "platform/ui/accessibility.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra::ui {

QuarterTurnLabel::QuarterTurnLabel(QString text, QWidget *parent) : QWidget(parent), m_text(std::move(text)), m_font(font()), m_color(Qt::white)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(m_text);
    setAccessibleRole(this, QAccessible::StaticText);
}

void QuarterTurnLabel::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void QuarterTurnLabel::setTextFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

void QuarterTurnLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize QuarterTurnLabel::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    return {int(std::ceil(fm.height())), int(std::ceil(fm.horizontalAdvance(m_text)))};
}

QSize QuarterTurnLabel::minimumSizeHint() const
{
    // A height of 0 lets a layout squeeze the label below its text's length.
    return {sizeHint().width(), 0};
}

void QuarterTurnLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(rect());
    const QFontMetricsF fm(m_font);
    // The text starts this far below the top: 80 long in a box of 200, it runs from y = 80 up to
    // 0. In a box of 50 it starts at y = 50 and its end is clipped.
    const qreal length = std::min<qreal>(fm.horizontalAdvance(m_text), height());
    // After turning, x runs upwards from the bottom of the text's stretch and y to the right.
    p.translate((width() - fm.height()) / 2, length);
    p.rotate(-90);
    p.setFont(m_font);
    p.setPen(m_color);
    p.drawText(QPointF(0, fm.ascent()), m_text);
}

} // namespace kelvra::ui

#include "moc_quarter_turn_label.cpp"
