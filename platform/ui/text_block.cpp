/*
 * Wraps a paragraph to a width, measures it and draws the stored result. layout() has to run
 * before paint(), which draws nothing without a layout. It answers from the current layout or from
 * a few kept ones where the width matches, and otherwise has build() shape the text, a second time
 * if the line limit cuts it. Changes to text, style, line limit or alignment go through
 * invalidate(), since each of them makes the stored layouts stale.
 */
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

namespace {
constexpr std::size_t kKeptWidths = 3;
} // namespace

void TextBlock::invalidate()
{
    // A width of -1 marks the current layout as stale: layout() then neither reuses it nor moves
    // it into m_kept.
    m_width = -1;
    m_kept.clear();
}

TextBlock::Laid TextBlock::takeCurrent()
{
    // Moves m_layout out and leaves it null, so the caller must install another layout afterwards,
    // by makeCurrent() or build().
    return Laid{m_width, m_height, m_naturalWidth, m_lineBox, m_lines, m_elided, std::move(m_layout)};
}

void TextBlock::makeCurrent(Laid laid)
{
    m_width = laid.width;
    m_height = laid.height;
    m_naturalWidth = laid.naturalWidth;
    m_lineBox = laid.lineBox;
    m_lines = laid.lines;
    m_elided = laid.elided;
    m_layout = std::move(laid.layout);
}

qreal TextBlock::layout(qreal width)
{
    // qFuzzyCompare() compares relative to the smaller value and is of no use near 0; adding 1 to
    // both sides makes a width of 0 comparable.
    if (m_layout && qFuzzyCompare(width + 1, m_width + 1))
        return m_height;
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                   [width](const Laid &laid) { return qFuzzyCompare(width + 1, laid.width + 1); });
    Laid previous = m_layout && m_width >= 0 ? takeCurrent() : Laid{};
    const bool found = kept != m_kept.end();
    if (found) {
        // Taken out and erased before the insertion below, which would invalidate the iterator.
        Laid laid = std::move(*kept);
        m_kept.erase(kept);
        makeCurrent(std::move(laid));
    }
    if (previous.layout) {
        m_kept.insert(m_kept.begin(), std::move(previous));
        if (m_kept.size() > kKeptWidths)
            m_kept.pop_back();
    }
    if (found)
        return m_height;
    m_width = width;
    m_elided = false;
    // QTextLayout does not break lines at a newline character, but does at a line separator.
    const QString text = QString(m_text).replace(QLatin1Char('\n'), QChar::LineSeparator);
    build(text);
    if (m_maxLines > 0 && m_layout->lineCount() > m_maxLines) {
        // The last allowed line takes the rest of the text, cut to the width with an ellipsis.
        const int cut = m_layout->lineAt(m_maxLines - 1).textStart();
        // Forced breaks in the rest become spaces, or they would start further lines beyond the
        // limit.
        const QString rest = QString(text.mid(cut)).replace(QChar::LineSeparator, QLatin1Char(' '));
        build(text.left(cut) + QFontMetricsF(m_font).elidedText(rest, Qt::ElideRight, width));
        m_elided = true;
    }
    // Counted from the rebuilt layout and capped again, in case the elided text still wraps into
    // one line more.
    m_lines = m_maxLines > 0 ? std::min(m_maxLines, m_layout->lineCount()) : m_layout->lineCount();
    m_naturalWidth = 0;
    for (int i = 0; i < m_lines; ++i)
        m_naturalWidth = std::max(m_naturalWidth, m_layout->lineAt(i).naturalTextWidth());
    m_naturalWidth = std::min(m_naturalWidth, std::max<qreal>(0, width));
    m_height = m_lines * m_lineBox;
    return m_height;
}

void TextBlock::build(const QString &text)
{
    m_layout = std::make_unique<QTextLayout>(text, m_font);
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);
    const QFontMetricsF metrics(m_font);
    const qreal natural = metrics.ascent() + metrics.descent();
    // A size of 16 px with a line height of 1.5 gives a box of 24. If ascent and descent add up to
    // 19, each line starts 2.5 below the top of its box.
    m_lineBox = m_style.lineHeight > 0 ? m_style.px * m_style.lineHeight : natural;
    qreal y = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        // Reads m_width, so layout() sets it before calling build(). A negative width counts as 0.
        line.setLineWidth(std::max<qreal>(0, m_width));
        // The half-leading goes above and below: the glyphs sit centred in the line box.
        line.setPosition(QPointF(0, y + (m_lineBox - line.ascent() - line.descent()) / 2));
        y += m_lineBox;
    }
    m_layout->endLayout();
}

void TextBlock::paint(QPainter &painter, QPointF topLeft, const QColor &color) const
{
    if (!m_layout)
        return;
    painter.save();
    painter.setPen(color);
    painter.setFont(m_font);
    // Stops at m_lines, so a line past the limit is not drawn even if the layout holds one.
    for (int i = 0; i < m_lines; ++i)
        m_layout->lineAt(i).draw(&painter, topLeft);
    painter.restore();
}

} // namespace kelvra::ui
