/*
 * Draws one line of text in the widget's own font and elides it at paint time, so the full text
 * stays in m_text for measuring and for screen readers.
 */
#include "features/screens/simulations/widgets/home/sim_line_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

SimLineText::SimLineText(QString text, QFont font, QColor color, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_color(std::move(color))
{
    setFont(font);
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SimLineText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout must ask for it again.
    updateGeometry();
    update();
}

void SimLineText::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QString SimLineText::shownText() const
{
    return QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width());
}

QSize SimLineText::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Rounded up: a hint of 40 px for text 40.2 px wide would already cut it.
    return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height()))};
}

QSize SimLineText::minimumSizeHint() const
{
    const QFontMetricsF fm(font());
    // Room for the ellipsis alone lets a layout shrink the label far below its text.
    return {int(std::ceil(fm.horizontalAdvance(QStringLiteral("…")))), int(std::ceil(fm.height()))};
}

void SimLineText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

} // namespace kelvra

#include "moc_sim_line_text.cpp"
