/*
 * Lays out a paragraph of styled text with formulas in it, paints it and answers position queries.
 * Each formula stands in the text as one placeholder character, stretched to the formula's width,
 * so QTextLayout breaks lines without knowing about formulas. The add functions extend the text,
 * the runs and the object list and drop the old layout. layout() then scales the formulas, breaks
 * the lines and sets their baselines, which painting and the position queries read, so it has to
 * run again after a change.
 */
#include "platform/text/text_flow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// A formula occupies one placeholder letter, drawn transparent, whose advance is stretched
// to the formula's width: line breaking then treats it as a word part and selection
// highlights cover it.
constexpr QChar kPlaceholder = u'x';
constexpr QChar kLineBreak = QChar::LineSeparator;
// Heights are remembered per quarter pixel of width.
constexpr qreal kHeightKeyScale = 4;

QTextCharFormat formatFor(const TextRunStyle &style)
{
    QTextCharFormat f;
    f.setFont(style.font, QTextCharFormat::FontPropertiesAll);
    f.setForeground(style.color);
    if (style.background.isValid())
        f.setBackground(style.background);
    // Set after setFont, which copies every font property and would put the font's own underline
    // and strike-out in their place.
    f.setFontUnderline(style.underline);
    f.setFontStrikeOut(style.strikeOut);
    return f;
}

// A slash between letters or digits joins a unit or a fraction ("m/s²", "km/h", "1/2"),
// which Unicode line breaking would cut after the slash. A line that ends there ends at
// the piece's start instead, and the piece moves to the next line whole; a piece alone on
// its line (wider than the line) stays cut, or, where `extend` asks, is kept whole.
int textFlowLineEnd(const QString &text, int start, int end, bool extend)
{
    // True just after a slash with a letter or digit on both sides: offset 3 in "km/h", but no
    // offset in "a / b".
    const auto joined = [&text](int at) { return at > 0 && at < text.size() && text.at(at - 1) == u'/'
                                                 && at >= 2 && text.at(at - 2).isLetterOrNumber()
                                                 && text.at(at).isLetterOrNumber(); };
    if (end <= start || !joined(end))
        return end;
    // Walks back to the last space. For "at 90 km/h" cut at 9, `from` goes from 8 to 6, so the
    // line keeps "at 90 " and "km/h" opens the next one.
    int from = end - 1;
    while (from > start && !text.at(from - 1).isSpace())
        --from;
    if (from > start)
        return from;
    // The piece starts the line, so it has nowhere to move. In the same text with start 6,
    // layout() keeps the cut at 9, while a width probe runs on to 10 and measures all of "km/h".
    if (!extend)
        return end;
    int to = end;
    while (to < text.size() && !text.at(to).isSpace())
        ++to;
    return to;
}

} // namespace

TextFlow::TextFlow() = default;
TextFlow::~TextFlow() = default;
TextFlow::TextFlow(TextFlow &&) noexcept = default;
TextFlow &TextFlow::operator=(TextFlow &&) noexcept = default;

// The add functions end here, and here the derived state is dropped: layout, formats, probed
// widths and remembered heights. Text added past this method would leave the run offsets and
// cached sizes out of step. `object` is an index into m_objects, or -1 for text.
void TextFlow::appendRun(const QString &text, const TextRunStyle &style, int object)
{
    if (text.isEmpty())
        return;
    m_layout.reset();
    m_formatsDirty = true;
    m_natural = m_minimum = -1;
    m_width = -1;
    m_heights.clear();
    Run run;
    run.start = int(m_text.size());
    run.length = int(text.size());
    run.style = style;
    run.object = object;
    // Neighbouring runs of one style join, so shaping sees whole words.
    if (object < 0 && !m_runs.empty()) {
        // Placeholders never join, as each needs its own letter spacing, and line breaks keep runs
        // of their own. Joining only lengthens the last run, so the runs still cover the text in
        // order without gaps.
        Run &last = m_runs.back();
        if (last.object < 0 && last.style.font == style.font && last.style.color == style.color
            && last.style.background == style.background && last.style.underline == style.underline
            && last.style.strikeOut == style.strikeOut && last.style.link == style.link
            && m_text.back() != kLineBreak && text.front() != kLineBreak) {
            last.length += run.length;
            m_text += text;
            return;
        }
    }
    m_text += text;
    m_runs.push_back(std::move(run));
}

void TextFlow::breakAfterDisplay(const TextRunStyle &style)
{
    if (!m_breakPending)
        return;
    m_breakPending = false;
    addLineBreak(style);
}

void TextFlow::addText(const QString &text, const TextRunStyle &style)
{
    if (text.isEmpty())
        return;
    breakAfterDisplay(style);
    // Each unwanted character becomes one space, so the text keeps its length. The line separator
    // is among them because the layout would end a line there.
    QString clean = text;
    // Line ends come only through addLineBreak; other control characters are dropped.
    for (QChar &c : clean) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            c = u' ';
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
                 || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    appendRun(clean, style, -1);
}

void TextFlow::addFormula(const MathFormula &formula, const QString &copyText, const TextRunStyle &style,
                          const TextRunStyle &errorStyle)
{
    // An invalid formula goes in as ordinary text: it wraps, may join its neighbours and gets no
    // entry in m_objects. It keeps the link of the surrounding text.
    if (!formula.isValid()) {
        TextRunStyle err = errorStyle;
        err.link = style.link;
        addText(formula.source(), err);
        return;
    }
    // The pending break adds a character, so it has to be written before the position is taken.
    // Positions come from the end of the text, which keeps m_objects sorted for the binary
    // searches in objectAt() and text() and the forward scan in layout().
    breakAfterDisplay(style);
    Object o;
    o.position = int(m_text.size());
    o.formula = formula;
    o.copy = copyText;
    o.link = style.link;
    o.advance = QFontMetricsF(style.font).horizontalAdvance(kPlaceholder);
    m_objects.push_back(std::move(o));
    TextRunStyle placeholder = style;
    placeholder.color = Qt::transparent;
    placeholder.background = QColor();
    placeholder.strikeOut = false;
    appendRun(QString(kPlaceholder), placeholder, int(m_objects.size()) - 1);
}

void TextFlow::addDisplayFormula(const MathFormula &formula, const QString &copyText, const TextRunStyle &errorStyle)
{
    // After another display formula this writes the pending break, and the check below then finds
    // it and adds no second one. After plain text nothing is pending and the check adds the break.
    // At the start of the flow neither does.
    breakAfterDisplay(errorStyle);
    if (!m_text.isEmpty() && m_text.back() != kLineBreak)
        addLineBreak(errorStyle);
    if (!formula.isValid()) {
        addText(formula.source(), errorStyle);
    } else {
        Object o;
        o.position = int(m_text.size());
        o.formula = formula;
        o.copy = copyText;
        o.display = true;
        TextRunStyle placeholder = errorStyle;
        placeholder.color = Qt::transparent;
        placeholder.background = QColor();
        placeholder.underline = false;
        placeholder.link = -1;
        o.advance = QFontMetricsF(placeholder.font).horizontalAdvance(kPlaceholder);
        m_objects.push_back(std::move(o));
        appendRun(QString(kPlaceholder), placeholder, int(m_objects.size()) - 1);
    }
    // What follows starts on a line of its own; nothing follows at the end of the flow.
    m_breakPending = true;
}

void TextFlow::addLineBreak(const TextRunStyle &style)
{
    // The break a display formula left pending is this one.
    m_breakPending = false;
    // The separator keeps the font but not the link, so it never counts as part of a link.
    TextRunStyle s = style;
    s.link = -1;
    s.background = QColor();
    s.underline = false;
    appendRun(QString(kLineBreak), s, -1);
}

void TextFlow::setLineHeight(qreal factor, qreal basePixelSize)
{
    m_lineHeight = factor;
    m_basePixelSize = basePixelSize;
    // An unknown width makes the next layout() place the lines again. The probed widths stay,
    // since line height does not affect them; the setters below follow the same rule.
    m_width = -1;
    m_heights.clear();
}

void TextFlow::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_width = -1;
    m_heights.clear();
}

void TextFlow::setFormulaAlignment(FormulaAlignment alignment)
{
    m_formulaAlignment = alignment;
    m_width = -1;
    m_heights.clear();
}

void TextFlow::setDisplaySpacing(qreal spacing)
{
    m_displaySpacing = spacing;
    m_width = -1;
    m_heights.clear();
}

bool TextFlow::isEmpty() const
{
    return m_text.isEmpty();
}

const TextFlow::Object *TextFlow::objectAt(int position) const
{
    auto it = std::lower_bound(m_objects.begin(), m_objects.end(), position,
                               [](const Object &o, int p) { return o.position < p; });
    if (it != m_objects.end() && it->position == position)
        return &*it;
    return nullptr;
}

// Has to run before lines are broken, because the placeholder widths decide where they break.
// Formats are handed over again only when the runs, a scale or the layout object changed.
void TextFlow::applyFormats(qreal width)
{
    // Formulas wider than the line shrink to fit it (never grow).
    bool changed = m_formatsDirty;
    for (Object &o : m_objects) {
        const qreal w = o.formula.width();
        // A formula 250 wide on a line of 200 gets 0.8. For a width of zero or less the scale
        // stays 1.
        const qreal scale = (width > 0 && w > width) ? width / w : 1.0;
        if (std::abs(scale - o.scale) > 1e-6) {
            o.scale = scale;
            changed = true;
        }
    }
    if (!m_layout) {
        m_layout = std::make_unique<QTextLayout>(m_text);
        if (!m_runs.empty())
            m_layout->setFont(m_runs.front().style.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(Qt::LeftToRight);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        changed = true;
    }
    if (!changed)
        return;
    m_layout->setFormats(buildFormats(false));
    m_formatsDirty = false;
}

QList<QTextLayout::FormatRange> TextFlow::buildFormats(bool fullSize) const
{
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(qsizetype(m_runs.size()));
    for (const Run &run : m_runs) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        range.format = formatFor(run.style);
        if (run.object >= 0) {
            const Object &o = m_objects[size_t(run.object)];
            QFont font = run.style.font;
            const qreal scale = fullSize ? 1.0 : o.scale;
            // The spacing is the wanted width less the letter's own advance. For an advance of 8
            // and a formula 50 wide at scale 0.8 it is 40 - 8 = 32, so the placeholder takes up 40
            // in all. Kerning is off because a neighbouring letter could change that advance.
            font.setLetterSpacing(QFont::AbsoluteSpacing, o.formula.width() * scale - o.advance);
            font.setKerning(false);
            range.format.setFont(font, QTextCharFormat::FontPropertiesAll);
            range.format.setForeground(Qt::transparent);
        }
        formats.append(range);
    }
    return formats;
}

// Works in two passes: the first breaks the lines by width, the second goes down them, grows each
// around its formulas and positions it. The same width with nothing changed returns the kept
// height.
qreal TextFlow::layout(qreal width)
{
    if (m_layout && std::abs(width - m_width) < 1e-6 && !m_formatsDirty)
        return m_height;
    applyFormats(width);
    m_width = width;
    m_lines.clear();
    QTextLayout &layout = *m_layout;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        const int start = line.textStart();
        const int end = textFlowLineEnd(m_text, start, start + line.textLength(), false);
        // Ends the line earlier; the next createLine() continues from there, so the joined piece
        // moves down whole.
        if (end != start + line.textLength())
            line.setNumColumns(end - start, std::max<qreal>(1, width));
    }
    layout.endLayout();

    qreal y = 0;
    const int count = layout.lineCount();
    m_lines.resize(size_t(count));
    size_t objectIndex = 0;
    for (int i = 0; i < count; ++i) {
        QTextLine line = layout.lineAt(i);
        qreal ascent = line.ascent();
        qreal descent = line.descent();
        if (m_lineHeight > 0) {
            // Only missing height is added, half above and half below. Factor 1.5 on a base of 16
            // asks for 24; a line with ascent 15 and descent 4 has 19, so each side gains 2.5. A
            // taller line keeps its size.
            const qreal extra = m_lineHeight * m_basePixelSize - (ascent + descent);
            if (extra > 0) {
                ascent += extra / 2;
                descent += extra / 2;
            }
        }
        const int start = line.textStart();
        const int end = start + line.textLength();
        bool display = false;
        // Objects and lines both follow text order, so this index only moves forward over the
        // whole pass.
        while (objectIndex < m_objects.size() && m_objects[objectIndex].position < start)
            ++objectIndex;
        for (size_t k = objectIndex; k < m_objects.size() && m_objects[k].position < end; ++k) {
            const Object &o = m_objects[k];
            qreal a = o.formula.ascent() * o.scale;
            qreal d = o.formula.descent() * o.scale;
            if (m_formulaAlignment == FormulaAlignment::Middle && !o.display) {
                // The text's centre lies `mid` above the baseline. Line ascent 12 and descent 4
                // give 4; a formula with 20 above and 10 below has half 15, so a becomes 19 and d
                // 11. paint() makes the same shift and has to stay in step.
                const qreal mid = (line.ascent() - line.descent()) / 2;
                const qreal half = (a + d) / 2;
                a = mid + half;
                d = half - mid;
            }
            if (o.display) {
                display = true;
                a += m_displaySpacing;
                d += m_displaySpacing;
            }
            ascent = std::max(ascent, a);
            descent = std::max(descent, d);
        }
        y += ascent;
        qreal x = 0;
        const qreal used = line.naturalTextWidth();
        // A line with a display formula is centred whatever the alignment. The offset stops at 0,
        // so a line wider than the flow starts at the left edge.
        if (display || (m_alignment & Qt::AlignHCenter))
            x = std::max<qreal>(0, (width - used) / 2);
        else if (m_alignment & Qt::AlignRight)
            x = std::max<qreal>(0, width - used);
        // y is the baseline here. Using the line's own ascent, not the grown one, puts the glyphs
        // on it and leaves the extra room above them.
        line.setPosition(QPointF(x, y - line.ascent()));
        m_lines[size_t(i)] = Line{y, x};
        y += descent;
    }
    m_height = y;
    m_heights.insert(qRound(width * kHeightKeyScale), m_height);
    return m_height;
}

qreal TextFlow::height() const
{
    return m_height;
}

qreal TextFlow::heightForWidth(qreal width)
{
    // Widths 100 and 100.1 share the key 400. A hit leaves the current lines alone; a miss breaks
    // the flow anew at this width, so width() and height() change with it.
    const auto it = m_heights.constFind(qRound(width * kHeightKeyScale));
    if (it != m_heights.constEnd())
        return it.value();
    return layout(width);
}

qreal TextFlow::width() const
{
    return m_width;
}

// Measures on a separate layout, so the current lines stay as they are, and takes formulas at full
// size whatever their present scale. ManualWrap ends lines only at line breaks. WordWrap with a
// width of 1 ends them at each break opportunity, so the widest line is the widest piece.
qreal TextFlow::probeWidest(QTextOption::WrapMode mode, qreal lineWidth) const
{
    QTextLayout probe(m_text);
    if (!m_runs.empty())
        probe.setFont(m_runs.front().style.font);
    probe.setFormats(buildFormats(true));
    QTextOption option;
    option.setWrapMode(mode);
    probe.setTextOption(option);
    probe.beginLayout();
    qreal widest = 0;
    while (true) {
        QTextLine line = probe.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        if (mode != QTextOption::ManualWrap) {
            const int start = line.textStart();
            const int end = textFlowLineEnd(m_text, start, start + line.textLength(), true);
            if (end != start + line.textLength())
                line.setNumColumns(end - start, lineWidth);
        }
        widest = std::max(widest, line.naturalTextWidth());
    }
    probe.endLayout();
    return widest;
}

qreal TextFlow::naturalWidth()
{
    if (m_natural < 0)
        m_natural = probeWidest(QTextOption::ManualWrap, 1e7);
    return m_natural;
}

qreal TextFlow::minimumWidth()
{
    // The widest word: every break opportunity taken.
    if (m_minimum < 0)
        m_minimum = probeWidest(QTextOption::WordWrap, 1);
    return m_minimum;
}

int TextFlow::lineCount() const
{
    return int(m_lines.size());
}

qreal TextFlow::firstBaseline() const
{
    return m_lines.empty() ? 0 : m_lines.front().baseline;
}

int TextFlow::length() const
{
    return int(m_text.size());
}

QString TextFlow::text() const
{
    return text(0, length());
}

QString TextFlow::text(int from, int to) const
{
    from = std::clamp(from, 0, length());
    to = std::clamp(to, from, length());
    QString out;
    out.reserve(to - from);
    auto it = std::lower_bound(m_objects.begin(), m_objects.end(), from,
                               [](const Object &o, int p) { return o.position < p; });
    int p = from;
    while (p < to) {
        // Copies up to the next formula, then puts its copy text in place of the placeholder. A
        // formula at 2 in "a x b" with copy text "$y$" gives "a $y$ b", so the result can be
        // longer than the range.
        const int next = (it != m_objects.end() && it->position < to) ? it->position : to;
        for (int i = p; i < next; ++i) {
            const QChar c = m_text.at(i);
            out += c == kLineBreak ? QChar(u'\n') : c;
        }
        if (next < to) {
            out += it->copy;
            ++it;
            p = next + 1;
        } else {
            p = next;
        }
    }
    return out;
}

int TextFlow::hitTest(const QPointF &pos) const
{
    if (!m_layout || m_lines.empty())
        return 0;
    int index = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        index = i;
        // A line reaches halfway from its baseline to the top of the next one, or to its own
        // bottom if that is lower. A point below every line keeps the last index.
        const qreal bottom = i + 1 < int(m_lines.size())
                                 ? (m_lines[size_t(i)].baseline + m_layout->lineAt(i + 1).y()) / 2
                                 : m_height;
        if (pos.y() < std::max(bottom, line.y() + line.height()))
            break;
    }
    const QTextLine line = m_layout->lineAt(index);
    int offset = line.xToCursor(pos.x(), QTextLine::CursorBetweenCharacters);
    // The line separator belongs to the line it ends; a hit past the end stops before it.
    const int end = line.textStart() + line.textLength();
    if (offset >= end && end > line.textStart() && m_text.at(end - 1) == kLineBreak)
        offset = end - 1;
    return offset;
}

int TextFlow::linkAt(const QPointF &pos) const
{
    if (!m_layout)
        return -1;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const qreal top = line.y();
        if (pos.y() < top || pos.y() > top + line.height())
            continue;
        // xToCursor() also answers for points beside the line, so without this check a link at the
        // edge would claim the empty space next to it.
        if (pos.x() < line.x() || pos.x() > line.x() + line.naturalTextWidth())
            return -1;
        const int offset = line.xToCursor(pos.x(), QTextLine::CursorOnCharacter);
        for (const Run &run : m_runs) {
            if (offset >= run.start && offset < run.start + run.length)
                return run.style.link;
        }
        return -1;
    }
    return -1;
}

QList<QRectF> TextFlow::linkRects(int link) const
{
    QList<QRectF> rects;
    if (!m_layout || link < 0)
        return rects;
    for (const Run &run : m_runs) {
        if (run.style.link != link)
            continue;
        const int from = run.start;
        const int to = run.start + run.length;
        for (int i = 0; i < m_layout->lineCount(); ++i) {
            const QTextLine line = m_layout->lineAt(i);
            const int ls = line.textStart();
            const int le = ls + line.textLength();
            const int a = std::max(from, ls);
            const int b = std::min(to, le);
            if (a >= b)
                continue;
            const qreal x1 = line.cursorToX(a);
            const qreal x2 = line.cursorToX(b);
            rects.append(QRectF(QPointF(std::min(x1, x2), line.y()),
                                QPointF(std::max(x1, x2), line.y() + line.height())));
        }
    }
    return rects;
}

QList<int> TextFlow::links() const
{
    QList<int> out;
    for (const Run &run : m_runs) {
        if (run.style.link >= 0 && !out.contains(run.style.link))
            out.append(run.style.link);
    }
    return out;
}

QRectF TextFlow::characterRect(int offset) const
{
    if (!m_layout || m_layout->lineCount() == 0)
        return {};
    offset = std::clamp(offset, 0, length());
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        // The end of the text lies in no line's range, so the last line takes it; there both x
        // values are equal and the rectangle has no width.
        if (offset < line.textStart() + line.textLength() || i + 1 == m_layout->lineCount()) {
            const qreal x1 = line.cursorToX(offset);
            const qreal x2 = line.cursorToX(std::min(offset + 1, line.textStart() + line.textLength()));
            return QRectF(QPointF(x1, line.y()), QPointF(std::max(x1, x2), line.y() + line.height()));
        }
    }
    return {};
}

std::pair<int, int> TextFlow::wordAt(int offset) const
{
    offset = std::clamp(offset, 0, length());
    // The placeholder is a letter, which the boundary finder would join to letters beside it, so a
    // formula counts as a word by itself.
    if (objectAt(offset))
        return {offset, offset + 1};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(offset);
    int from = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                   ? offset
                   : finder.toPreviousBoundary();
    // The backward search may have moved the finder, so it is put back first. A search that finds
    // nothing gives -1, replaced below by the start or end of the text.
    finder.setPosition(offset);
    int to = finder.toNextBoundary();
    if (from < 0)
        from = 0;
    if (to < 0)
        to = length();
    return {from, to};
}

void TextFlow::paint(QPainter &painter, const QPointF &origin, const Selection *selection, int hoveredLink) const
{
    if (!m_layout || m_lines.empty())
        return;
    QList<QTextLayout::FormatRange> extra;
    if (hoveredLink >= 0) {
        for (const Run &run : m_runs) {
            // A foreground colour would make the placeholder letter visible. Formulas in the link
            // take their hover colour further down.
            if (run.style.link != hoveredLink || run.object >= 0)
                continue;
            QTextLayout::FormatRange r;
            r.start = run.start;
            r.length = run.length;
            if (run.style.hoverColor.isValid())
                r.format.setForeground(run.style.hoverColor);
            if (run.style.hoverUnderline) {
                r.format.setFontUnderline(true);
                r.format.setUnderlineColor(run.style.hoverColor.isValid() ? run.style.hoverColor : run.style.color);
            }
            extra.append(r);
        }
    }
    if (selection && selection->to > selection->from) {
        QTextLayout::FormatRange r;
        r.start = selection->from;
        r.length = selection->to - selection->from;
        r.format.setBackground(selection->background);
        extra.append(r);
    }
    m_layout->draw(&painter, origin, extra);
    for (const Object &o : m_objects) {
        // Formulas sit where their placeholders were laid out.
        int lineIndex = -1;
        for (int i = 0; i < m_layout->lineCount(); ++i) {
            const QTextLine line = m_layout->lineAt(i);
            if (o.position >= line.textStart() && o.position < line.textStart() + line.textLength()) {
                lineIndex = i;
                break;
            }
        }
        if (lineIndex < 0)
            continue;
        const QTextLine line = m_layout->lineAt(lineIndex);
        const qreal x = line.cursorToX(o.position);
        qreal baseline = m_lines[size_t(lineIndex)].baseline;
        if (m_formulaAlignment == FormulaAlignment::Middle && !o.display) {
            // The text's centre as a y position. With the numbers from layout() it is 4 above the
            // baseline, and (20 - 10) / 2 puts the formula's baseline 5 below it, so 1 below the
            // text's.
            const qreal mid = baseline - (line.ascent() - line.descent()) / 2;
            baseline = mid + (o.formula.ascent() - o.formula.descent()) * o.scale / 2;
        }
        QColor color = o.formula.color();
        if (o.link >= 0 && o.link == hoveredLink) {
            for (const Run &run : m_runs) {
                if (run.object >= 0 && m_objects[size_t(run.object)].position == o.position
                    && run.style.hoverColor.isValid())
                    color = run.style.hoverColor;
            }
        }
        if (o.scale < 1) {
            painter.save();
            // Moving to the baseline before scaling keeps the offset itself unscaled, so the
            // formula shrinks towards its left end on the baseline.
            painter.translate(origin + QPointF(x, baseline));
            painter.scale(o.scale, o.scale);
            o.formula.paint(painter, QPointF(0, 0), color);
            painter.restore();
        } else {
            o.formula.paint(painter, origin + QPointF(x, baseline), color);
        }
    }
}

} // namespace kelvra
