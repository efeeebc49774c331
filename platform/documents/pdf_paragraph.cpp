/*
 * Joins styled runs into one text, lays it out with QTextLayout, and measures, paints and splits
 * the result by whole lines. The constructor builds a Content that is never changed afterwards, so
 * the parts of a split share it and differ only in their line range. Measuring by height, painting
 * and splitting all take their lines from linesFor, which keeps the layout of the last width in a
 * mutable member. Line numbers mean something only for one width, so a split part has to be
 * measured and painted at the width it was split for.
 */
#include "platform/documents/pdf_paragraph.h"

#include "platform/documents/pdf_metrics.h"

#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <limits>

namespace kelvra::documents {

struct PdfParagraph::Content {
    QString text;
    QFont baseFont;
    QList<QTextLayout::FormatRange> formats;
    PdfParagraphStyle style;
};

namespace {
// A line may overshoot the height asked for by rounding alone.
constexpr qreal kParagraphFitSlack = 0.01;
} // namespace

PdfParagraph::PdfParagraph(const QList<PdfTextRun> &runs, const PdfTheme &theme, const PdfParagraphStyle &style)
{
    auto content = std::make_shared<Content>();
    content->style = style;
    // The first run sets the base font even when its text is empty; lineHeight is a multiple of
    // this font's size.
    content->baseFont = theme.resolve(runs.isEmpty() ? PdfTextStyle{} : runs.first().style);
    for (const PdfTextRun &run : runs) {
        if (run.text.isEmpty())
            continue;
        QTextCharFormat format;
        format.setFont(theme.resolve(run.style), QTextCharFormat::FontPropertiesAll);
        format.setForeground(run.style.color);
        if (!run.href.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(run.href);
        }
        QString text = run.text;
        // QTextLayout breaks a line at this separator, not at a newline. One character replaces
        // one, so the lengths used for the format ranges still hold.
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // The range starts at the text's length before this run is added, so it has to be recorded
        // before the append: runs "ab" and "cde" give (0, 2) and (2, 3).
        content->formats.append({int(content->text.size()), int(text.size()), format});
        content->text += text;
    }
    m_content = std::move(content);
}

PdfParagraph::PdfParagraph(std::shared_ptr<const Content> content, int first, int last)
    : m_content(std::move(content)), m_first(first), m_last(last)
{
}

PdfUnitPtr PdfParagraph::text(const QString &text, const PdfTextStyle &style, const PdfTheme &theme,
                              const PdfParagraphStyle &paragraph)
{
    return std::make_shared<PdfParagraph>(QList<PdfTextRun>{{text, style, {}}}, theme, paragraph);
}

// The reference stays good until a call with another width replaces m_lines. Callers therefore
// finish with one width before asking for the next.
const PdfParagraph::Lines &PdfParagraph::linesFor(qreal width) const
{
    // Both sides get 1 added because qFuzzyCompare compares relative to the values and is of no
    // use near zero.
    if (m_lines.layout && qFuzzyCompare(m_lines.width + 1, width + 1))
        return m_lines;
    Lines lines;
    lines.width = width;
    lines.layout = std::make_unique<QTextLayout>(m_content->text, m_content->baseFont, pdfMetricsDevice());
    QTextOption option;
    // A word wider than the line is broken inside the word instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(m_content->style.alignment);
    option.setUseDesignMetrics(true);
    lines.layout->setTextOption(option);
    lines.layout->setFormats(m_content->formats);
    if (!m_content->text.isEmpty()) {
        lines.layout->beginLayout();
        qreal y = 0;
        const int maxLines = m_content->style.maxLines;
        const qreal lineHeight = m_content->style.lineHeight * m_content->baseFont.pointSizeF();
        while (true) {
            // Tested before createLine, so text past the limit never becomes a line and adds no
            // height.
            if (maxLines > 0 && lines.layout->lineCount() >= maxLines)
                break;
            QTextLine line = lines.layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max<qreal>(width, 1));
            const qreal natural = line.height();
            const qreal box = lineHeight > 0 ? lineHeight : natural;
            // The glyphs keep their share of ascent and descent inside a box of another height.
            const qreal shift = natural > 0 ? (box - natural) * line.ascent() / natural : 0;
            // With a natural height of 15, an ascent of 12 and a box of 20, the shift is 5 * 12 /
            // 15 = 4. The baseline then lies 16 below the box's top, the same four fifths as
            // before.
            line.setPosition(QPointF(0, y + shift));
            lines.tops.push_back(y);
            lines.heights.push_back(box);
            y += box + m_content->style.lineSpacing;
        }
        lines.layout->endLayout();
    }
    m_lines = std::move(lines);
    return m_lines;
}

int PdfParagraph::lastLine(const Lines &lines) const
{
    const int count = int(lines.tops.size());
    // The cap keeps the index inside tops and heights when the layout has fewer lines than m_last.
    return m_last < 0 ? count : std::min(m_last, count);
}

qreal PdfParagraph::rangeHeight(const Lines &lines, int first, int last) const
{
    if (last <= first)
        return 0;
    return lines.tops[size_t(last - 1)] + lines.heights[size_t(last - 1)] - lines.tops[size_t(first)];
}

qreal PdfParagraph::heightFor(qreal width) const
{
    const Lines &lines = linesFor(width);
    return rangeHeight(lines, m_first, lastLine(lines));
}

qreal PdfParagraph::naturalWidth(qreal maxWidth) const
{
    if (m_content->text.isEmpty())
        return 0;
    QTextLayout probe(m_content->text, m_content->baseFont, pdfMetricsDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    probe.setTextOption(option);
    probe.setFormats(m_content->formats);
    probe.beginLayout();
    qreal widest = 0;
    // Without wrapping, only line separators end a line, so this loop runs once for each line the
    // text itself asks for.
    for (QTextLine line = probe.createLine(); line.isValid(); line = probe.createLine()) {
        line.setLineWidth(std::numeric_limits<int>::max() / 4);
        widest = std::max(widest, line.naturalTextWidth());
    }
    probe.endLayout();
    return std::min(maxWidth, widest);
}

int PdfParagraph::lineCount(qreal width) const
{
    const Lines &lines = linesFor(width);
    return std::max(0, lastLine(lines) - m_first);
}

QString PdfParagraph::text() const
{
    return m_content->text;
}

void PdfParagraph::paint(QPainter &painter, const QRectF &rect) const
{
    const Lines &lines = linesFor(rect.width());
    const int last = lastLine(lines);
    if (last <= m_first)
        return;
    // Line positions count from the whole paragraph's top. Moving the origin up by the first shown
    // line's top puts that line at the top of the rectangle, also for a tail that starts at a
    // later line.
    const QPointF origin(rect.left(), rect.top() - lines.tops[size_t(m_first)]);
    for (int i = m_first; i < last; ++i)
        lines.layout->lineAt(i).draw(&painter, origin);
}

std::optional<PdfSplit> PdfParagraph::split(qreal width, qreal height) const
{
    const Lines &lines = linesFor(width);
    const int last = lastLine(lines);
    int fit = m_first;
    while (fit < last && rangeHeight(lines, m_first, fit + 1) <= height + kParagraphFitSlack)
        ++fit;
    if (fit == m_first || fit == last)
        return std::nullopt;
    return PdfSplit{std::shared_ptr<PdfParagraph>(new PdfParagraph(m_content, m_first, fit)),
                    std::shared_ptr<PdfParagraph>(new PdfParagraph(m_content, fit, last))};
}

} // namespace kelvra::documents
