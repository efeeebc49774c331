/*
 * Breaks a text into lines with QTextLayout and uses those same lines for the height it reports
 * and for what it paints. linesFor does the work and remembers the result for two widths, so
 * whatever changes the breaks has to empty that memory, as setText does. A new colour moves no
 * break and only needs a repaint.
 */
#include "features/user/profile/widgets/boards/board_text.h"

#include "platform/ui/text_advance.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace kelvra {

BoardText::BoardText(QString text, ProfileTextStyle style, int maxLines, Qt::Alignment align, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style)), m_maxLines(maxLines), m_align(align)
{
    setAccessibleName(m_text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BoardText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_broken = {};
    setAccessibleName(text);
    updateGeometry();
    update();
}

void BoardText::setColor(const QColor &color)
{
    m_style.color = color;
    update();
}

QStringList BoardText::linesFor(int width) const
{
    // A layout pass asks for the natural width and the given one in turn: both are kept.
    for (const BrokenLines &kept : m_broken) {
        if (kept.width == width)
            return kept.lines;
    }
    QStringList out;
    // No lines come back for an empty text or a width of 0 or less, which is why the callers count
    // at least one line.
    if (m_text.isEmpty() || width <= 0)
        return out;
    const QFont font = m_style.font();
    const QFontMetricsF metrics(font);
    QTextLayout layout(m_text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With a limit of 2 this is true once one line is stored: the second then takes all the
        // remaining text, with line breaks and runs of spaces folded into single spaces, and
        // elides it to the width. A limit of 0 never gets here.
        const bool last = m_maxLines > 0 && int(out.size()) == m_maxLines - 1;
        if (last) {
            out << ui::elidedRight(font, m_text.mid(line.textStart()).simplified(), width);
            break;
        }
        out << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    m_broken[m_nextBroken] = {width, out};
    // The slots are overwritten in turn, so a third width replaces the one stored first.
    m_nextBroken = 1 - m_nextBroken;
    return out;
}

int BoardText::heightForWidth(int width) const
{
    const qsizetype lines = std::max<qsizetype>(1, linesFor(width).size());
    // Nine tenths of the font's height is the floor for a line: with a style line height of 14 and
    // a font height of 20, three lines take 3 × 18 = 54.
    return int(std::ceil(lines * std::max(m_style.lineHeightPixels(), QFontMetricsF(m_style.font()).height() * 0.9)));
}

QSize BoardText::sizeHint() const
{
    // The extra pixel keeps a text laid out at its natural width from wrapping through rounding.
    const int natural = int(std::ceil(ui::textAdvance(m_style.font(), m_text))) + 1;
    return {natural, heightForWidth(natural)};
}

QSize BoardText::minimumSizeHint() const
{
    return {0, heightForWidth(std::max(1, width()))};
}

void BoardText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_style.font());
    p.setPen(m_style.color);
    // The rounded-up height is shared out again among the lines, so together they fill exactly
    // what heightForWidth reported.
    const qreal lineHeight = qreal(heightForWidth(width())) / std::max<qsizetype>(1, linesFor(width()).size());
    qreal y = 0;
    for (const QString &line : linesFor(width())) {
        p.drawText(QRectF(0, y, width(), lineHeight), int(m_align | Qt::AlignVCenter) | Qt::TextSingleLine, line);
        y += lineHeight;
    }
}

} // namespace kelvra

#include "moc_board_text.cpp"
