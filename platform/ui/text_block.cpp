#include "platform/ui/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

namespace kelvra::ui {

TextBlock::TextBlock(const QString &text, const TextStyle &style) : m_text(text), m_style(style), m_font(ui::font(style))
{
}

void TextBlock::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
}

void TextBlock::setStyle(const TextStyle &style)
{
    m_style = style;
    m_font = ui::font(style);
    invalidate();
}

void TextBlock::setMaxLines(int lines)
{
    m_maxLines = std::max(0, lines);
    invalidate();
}

void TextBlock::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    invalidate();
}

qreal TextBlock::layout(qreal width)
{
    if (m_layout && qFuzzyCompare(width + 1, m_width + 1))
        return m_height;
    m_width = width;
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(text, m_font);
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);
    const QFontMetricsF metrics(m_font);
    const qreal natural = metrics.ascent() + metrics.descent();
    const qreal lineBox = m_style.lineHeight > 0 ? m_style.px * m_style.lineHeight : natural;
    qreal y = 0;
    m_naturalWidth = 0;
    int count = 0;
    m_layout->beginLayout();
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(0, width));
        ++count;
        if (m_maxLines > 0 && count == m_maxLines && line.textStart() + line.textLength() < text.size()) {
            // Last allowed line: the rest of the text, elided to the width.
            const QString rest = metrics.elidedText(text.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' ')),
                                                    Qt::ElideRight, width);
            m_layout->endLayout();
            text = text.left(line.textStart()) + rest;
            m_layout = std::make_unique<QTextLayout>(text, m_font);
            m_layout->setTextOption(option);
            m_layout->beginLayout();
            y = 0;
            m_naturalWidth = 0;
            for (int i = 0; i < count; ++i) {
                QTextLine again = m_layout->createLine();
                if (!again.isValid())
                    break;
                again.setLineWidth(std::max<qreal>(0, width));
                if (i == count - 1)
                    again.setNumColumns(int(rest.size()));
                again.setPosition(QPointF(0, y + (lineBox - again.ascent() - again.descent()) / 2));
                m_naturalWidth = std::max(m_naturalWidth, again.naturalTextWidth());
                y += lineBox;
            }
            break;
        }
        line.setPosition(QPointF(0, y + (lineBox - line.ascent() - line.descent()) / 2));
        m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
        y += lineBox;
    }
    m_layout->endLayout();
    m_height = y;
    m_naturalWidth = std::min(m_naturalWidth, std::max<qreal>(0, width));
    return m_height;
}

void TextBlock::paint(QPainter &painter, QPointF topLeft, const QColor &color) const
{
    if (!m_layout)
        return;
    painter.save();
    painter.setPen(color);
    m_layout->draw(&painter, topLeft);
    painter.restore();
}

} // namespace kelvra::ui
