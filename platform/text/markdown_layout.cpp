/*
 * Turns a parsed Markdown document into positioned text, image slots and painted boxes in two
 * stages. setContent first builds a tree of nodes that refer by index to shared lists of flows and
 * images, and numbers the characters of the selectable flows. layout then walks that tree for one
 * width, sets every position and collects the decorations; it can be repeated for a new width
 * without building again. Painting and the position queries read what the last layout left, so
 * they need both calls first. Positions are relative to the layout's own top left corner, while
 * character offsets run through all selectable flows.
 */
#include "platform/text/markdown_layout.h"

#include "platform/text/math_formula.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace kelvra {

// Sizes within 0.01 of a whole number are set as pixels, which QFont takes only as an integer. At
// 96 dpi, 13.6 px becomes 13.6 * 72 / 96 = 10.2 pt.
QFont fontAtPixelSize(QFont font, qreal pixels)
{
    // QFont does not accept a size of zero or less, so such a value falls back to 16 px.
    if (pixels <= 0)
        pixels = 16;
    if (std::abs(pixels - std::round(pixels)) < 0.01) {
        font.setPixelSize(int(std::round(pixels)));
    } else {
        // Fractional pixel sizes go through points at the screen's logical resolution, the
        // one text layout measures with.
        qreal dpi = 96;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInchY();
        font.setPointSizeF(pixels * 72.0 / dpi);
    }
    return font;
}

// An empty family list keeps the application's default family, and the weight is held to 100–900.
// Underline stays off in the font because runStyle carries it in the run's own flag, where links
// and hovering can change it.
QFont MarkdownTextStyle::font() const
{
    QFont f;
    if (!families.isEmpty())
        f.setFamilies(families);
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    f.setItalic(italic);
    f.setUnderline(false);
    return fontAtPixelSize(f, size);
}

// Derives a whole style from one size and one text colour. With size 16 a level 1 heading gets
// 25.6 px, a level 4 heading 17.6 px in demi-bold, and blocks stand 12 px apart.
MarkdownStyle MarkdownStyle::standard(qreal size, const QColor &text)
{
    MarkdownStyle s;
    s.paragraph.size = size;
    s.paragraph.color = text;
    s.paragraph.lineHeight = 1.5;
    static constexpr qreal scales[] = {1.6, 1.4, 1.2, 1.1, 1.0, 0.9};
    for (int i = 0; i < 6; ++i) {
        // Headings start as a copy of the paragraph style, so whatever they share with it has to
        // be set before this loop. The code block style is copied in the same way further down.
        s.headings[size_t(i)] = s.paragraph;
        s.headings[size_t(i)].size = size * scales[i];
        s.headings[size_t(i)].weight = i < 3 ? QFont::Bold : QFont::DemiBold;
        s.headings[size_t(i)].lineHeight = 1.3;
        s.headingSpaceAbove[size_t(i)] = size * 0.5;
        s.headingSpaceBelow[size_t(i)] = size * 0.25;
    }
    s.codeBlock = s.paragraph;
    s.codeBlock.families = {QStringLiteral("monospace")};
    s.codeBlock.size = size * 0.9;
    s.codeBlock.lineHeight = 1.4;
    // Light text implies a dark page. The boxes and lines are then translucent white instead of
    // translucent black, so they show on the page without its colour being known here.
    const bool dark = text.lightness() > 128;
    s.codeBackground = dark ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 18);
    s.codeBlockBackground = s.codeBackground;
    s.codeBlockBorder = dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30);
    s.quoteBackground = dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 10);
    s.quoteBarColor = dark ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 70);
    s.tableBorderColor = s.codeBlockBorder;
    s.ruleColor = s.codeBlockBorder;
    s.blockSpacing = size * 0.75;
    return s;
}

// One item of the layout tree. flow, marker and image are indexes into m_flows and m_images, with
// -1 for unused; indexes stay valid when those vectors grow, pointers would not. above and below
// count only between neighbours in a stack, and a negative gap stands for the style's block
// spacing. cells holds flow indexes, with exactly columns entries in each row.
struct MarkdownLayout::Node {
    enum class Kind : quint8 { Flow, Image, Stack, Quote, Code, ListItem, Table, Rule };
    Kind kind = Kind::Flow;
    int flow = -1;
    int marker = -1;
    int image = -1;
    std::vector<Node> children;
    qreal above = 0;
    qreal below = 0;
    qreal gap = -1;
    int columns = 0;
    int headRows = 0;
    std::vector<std::vector<int>> cells;
    std::vector<Qt::Alignment> alignments;
};

// Constructor and destructor are defined here because the header only declares Node, and a vector
// of Node can be destroyed only where the type is complete.
MarkdownLayout::MarkdownLayout() = default;
MarkdownLayout::~MarkdownLayout() = default;

namespace {

// Builds the look of one run by applying its flags over the base style in a fixed order: strong,
// emphasis, code, link. A later colour replaces an earlier one, so a link inside code has the link
// colour. Weights are only ever raised: a base of 400 with an extra weight of 600 and a strong
// weight of 700 gives 700.
TextRunStyle runStyle(const MarkdownTextStyle &base, const MarkdownStyle &style, quint8 flags, int link,
                      qreal scale, int extraWeight)
{
    TextRunStyle rs;
    QFont font = base.font();
    qreal size = base.size * scale;
    QColor color = base.color;
    if (extraWeight > 0)
        font.setWeight(QFont::Weight(std::max<int>(font.weight(), extraWeight)));
    if (flags & MarkdownSpan::Strong) {
        font.setWeight(QFont::Weight(std::max<int>(font.weight(), style.strongWeight)));
        if (style.strongColor.isValid())
            color = style.strongColor;
    }
    if (flags & MarkdownSpan::Emphasis) {
        font.setItalic(true);
        if (style.emphasisColor.isValid())
            color = style.emphasisColor;
    }
    if (flags & MarkdownSpan::Code) {
        // Code starts from a fresh font, so the weight and slant gathered so far are carried over
        // by hand. The base families follow the code families as fallbacks.
        QFont code;
        code.setFamilies(style.codeFamilies + base.families);
        code.setStyleHint(QFont::Monospace);
        code.setWeight(font.weight());
        code.setItalic(font.italic());
        font = code;
        size *= style.codeScale;
        if (style.codeColor.isValid())
            color = style.codeColor;
        rs.background = style.codeBackground;
    }
    // The size is applied last, since code both replaces the font and scales the size.
    rs.font = fontAtPixelSize(font, size);
    rs.strikeOut = (flags & MarkdownSpan::Strike) != 0;
    rs.underline = base.underline;
    if (link >= 0) {
        rs.link = link;
        color = style.linkColor;
        rs.underline = rs.underline || style.linkUnderline;
        // Without a hover colour of its own, a link keeps its normal colour under the pointer.
        rs.hoverColor = style.linkHoverColor.isValid() ? style.linkHoverColor : style.linkColor;
        rs.hoverUnderline = style.linkHoverUnderline;
    }
    rs.color = color;
    return rs;
}

// Only white space and line breaks count as blank; a formula or an image is content whatever its
// text. This keeps the space between two images in a paragraph from becoming an empty flow.
bool isBlankSpans(const std::vector<MarkdownSpan> &spans)
{
    for (const MarkdownSpan &s : spans) {
        if (s.kind != MarkdownSpan::Kind::Text && s.kind != MarkdownSpan::Kind::SoftBreak
            && s.kind != MarkdownSpan::Kind::LineBreak)
            return false;
        if (s.kind == MarkdownSpan::Kind::Text && !s.text.trimmed().isEmpty())
            return false;
    }
    return true;
}

// The signs repeat after three levels, so depth 3 shows the same one as depth 0. depth must not be
// negative, as the remainder would then index before the array.
QString bulletFor(int depth)
{
    static const QString bullets[] = {QStringLiteral("•"), QStringLiteral("◦"), QStringLiteral("▪")};
    return bullets[depth % 3];
}

} // namespace

// Appends one flow made of the spans and returns its index for a node to keep. The order of these
// calls is the order of m_flows, and with it the order of character offsets, copied text and plain
// text.
int MarkdownLayout::addFlow(const std::vector<MarkdownSpan> &spans, const MarkdownTextStyle &base, bool selectable,
                            qreal scale, int extraWeight)
{
    Flow f;
    f.selectable = selectable;
    TextFlow &flow = f.flow;
    // A second look for formulas: the code families in the error colour, at the size of the
    // surrounding text. It is handed to the flow along with each formula's source.
    TextRunStyle error = runStyle(base, m_style, 0, -1, scale, extraWeight);
    QFont mono;
    mono.setFamilies(m_style.codeFamilies);
    mono.setStyleHint(QFont::Monospace);
    error.font = fontAtPixelSize(mono, base.size * scale);
    error.color = m_style.mathErrorColor;
    for (const MarkdownSpan &span : spans) {
        const TextRunStyle rs = runStyle(base, m_style, span.flags, span.link, scale, extraWeight);
        // A link can be cut into several spans by its formatting, so its text is gathered piece by
        // piece: "see " and a strong "this" give "see this". The list grows if an index lies
        // beyond the links setContent made room for.
        if (span.link >= 0) {
            if (size_t(span.link) >= m_linkTexts.size())
                m_linkTexts.resize(size_t(span.link) + 1);
            m_linkTexts[size_t(span.link)] += span.kind == MarkdownSpan::Kind::Image ? span.alt : span.text;
        }
        switch (span.kind) {
        case MarkdownSpan::Kind::Text:
            flow.addText(span.text, rs);
            break;
        case MarkdownSpan::Kind::Math:
        case MarkdownSpan::Kind::DisplayMath: {
            const bool display = span.kind == MarkdownSpan::Kind::DisplayMath;
            // The preprocessor changes only what is typeset. The source passed along in dollar
            // signs below is still the one written in the document.
            const QString source = m_options.mathPreprocessor ? m_options.mathPreprocessor(span.text) : span.text;
            const qreal px = base.size * scale * (display ? m_style.displayMathScale : m_style.inlineMathScale);
            const MathFormula formula =
                MathFormula::typeset(source, display ? MathStyle::Display : MathStyle::Text, px, rs.color);
            if (display)
                flow.addDisplayFormula(formula, QStringLiteral("$$") + span.text + QStringLiteral("$$"), error);
            else
                flow.addFormula(formula, QLatin1Char('$') + span.text + QLatin1Char('$'), rs, error);
            break;
        }
        case MarkdownSpan::Kind::LineBreak:
            flow.addLineBreak(rs);
            break;
        case MarkdownSpan::Kind::SoftBreak:
            if (m_options.softBreaksAsLineBreaks)
                flow.addLineBreak(rs);
            else
                flow.addText(QStringLiteral(" "), rs);
            break;
        // Images arrive here when they are not shown, and also from headings and table cells,
        // since only paragraphs split images off. They are replaced by their alternative text, or
        // by nothing if that is empty.
        case MarkdownSpan::Kind::Image:
            if (!span.alt.isEmpty())
                flow.addText(span.alt, rs);
            break;
        }
    }
    flow.setLineHeight(base.lineHeight, base.size * scale);
    flow.setDisplaySpacing(base.size * scale * 0.25);
    m_flows.push_back(std::move(f));
    return int(m_flows.size()) - 1;
}

// Replaces all earlier content. Style, options and showImages are stored before building because
// buildBlock and addFlow read them from the members. Afterwards the width is -1 and the height 0
// until layout is called.
void MarkdownLayout::setContent(const MarkdownDocument &document, const MarkdownStyle &style,
                                const MarkdownRenderOptions &options, bool showImages)
{
    m_style = style;
    m_options = options;
    m_showImages = showImages;
    m_flows.clear();
    m_root.clear();
    m_images.clear();
    // One entry per document link, so that a span's link number is also the index of its text.
    m_linkTexts.assign(document.links.size(), QString());
    m_decorations.clear();
    m_listDepth = 0;
    buildBlocks(document.blocks, m_root, m_style.paragraph);
    // Offsets can be given out only once every flow exists, as each depends on the lengths of
    // those before it.
    renumber();
    m_width = -1;
    m_height = 0;
}

void MarkdownLayout::buildBlocks(const std::vector<MarkdownBlock> &blocks, std::vector<Node> &out,
                                 const MarkdownTextStyle &text)
{
    for (const MarkdownBlock &b : blocks)
        buildBlock(b, out, text);
}

// Appends the nodes for one block to out, calling itself through buildBlocks for nested ones. text
// is the style inherited from the surroundings; headings and code blocks use their own instead.
// Blank paragraphs, quotes and lists without children and tables without columns add no node, so
// they leave no double gap.
void MarkdownLayout::buildBlock(const MarkdownBlock &block, std::vector<Node> &out, const MarkdownTextStyle &text)
{
    switch (block.kind) {
    case MarkdownBlockKind::Paragraph: {
        // Images stand on their own between the text before and after them.
        std::vector<Node> parts;
        std::vector<MarkdownSpan> run;
        // Ends the current stretch of text: it becomes a flow of its own unless it is blank, and
        // the collection starts afresh.
        auto flush = [&]() {
            if (!isBlankSpans(run)) {
                Node n;
                n.kind = Node::Kind::Flow;
                n.flow = addFlow(run, text, true);
                parts.push_back(std::move(n));
            }
            run.clear();
        };
        for (const MarkdownSpan &s : block.spans) {
            if (s.kind == MarkdownSpan::Kind::Image && m_showImages) {
                flush();
                Node n;
                n.kind = Node::Kind::Image;
                // The index is read before the push, so it names the image added on the next line.
                n.image = int(m_images.size());
                m_images.push_back({s.text, s.alt, s.link, {}});
                parts.push_back(std::move(n));
            } else {
                run.push_back(s);
            }
        }
        flush();
        if (parts.empty())
            return;
        // A paragraph in one piece goes in directly. Only a mixture such as text, image, text
        // needs a stack, which spaces its parts by imageSpacing rather than by the block spacing.
        if (parts.size() == 1) {
            parts.front().below = m_style.paragraphSpaceBelow;
            out.push_back(std::move(parts.front()));
            return;
        }
        Node stack;
        stack.kind = Node::Kind::Stack;
        stack.gap = m_style.imageSpacing;
        stack.children = std::move(parts);
        stack.below = m_style.paragraphSpaceBelow;
        out.push_back(std::move(stack));
        return;
    }
    case MarkdownBlockKind::Heading: {
        // The level becomes an array index from 0 to 5; a level outside 1–6 is pulled to the
        // nearest one, so 0 is treated as 1 and 9 as 6.
        const size_t level = size_t(std::clamp(block.level, 1, 6) - 1);
        Node n;
        n.kind = Node::Kind::Flow;
        n.flow = addFlow(block.spans, m_style.headings[level], true);
        n.above = m_style.headingSpaceAbove[level];
        n.below = m_style.headingSpaceBelow[level];
        out.push_back(std::move(n));
        return;
    }
    case MarkdownBlockKind::Quote: {
        Node n;
        n.kind = Node::Kind::Quote;
        // A quote style of its own replaces the inherited one for everything inside that takes the
        // text style, including lists and nested quotes.
        buildBlocks(block.children, n.children, m_style.quote ? *m_style.quote : text);
        if (!n.children.empty())
            out.push_back(std::move(n));
        return;
    }
    case MarkdownBlockKind::List: {
        Node list;
        list.kind = Node::Kind::Stack;
        list.gap = block.tight ? m_style.listItemSpacing : m_style.blockSpacing;
        int number = block.start;
        for (const MarkdownBlock &item : block.children) {
            Node li;
            li.kind = Node::Kind::ListItem;
            QString mark;
            // A task box takes the place of the number, but the item still counts: a list starting
            // at 3 whose second item is a task shows "3.", the box, "5.".
            if (item.task >= 0)
                mark = item.task ? QStringLiteral("☑") : QStringLiteral("☐");
            else if (block.ordered)
                mark = QString::number(number) + QLatin1Char('.');
            else
                mark = bulletFor(m_listDepth);
            ++number;
            MarkdownTextStyle markStyle = text;
            if (m_style.bulletColor.isValid())
                markStyle.color = m_style.bulletColor;
            // The marker's flow is added before the item's content so that it comes first in
            // m_flows, which plainText relies on to write both on one line. It is not selectable
            // and therefore takes up no character offsets.
            li.marker = addFlow({MarkdownSpan{MarkdownSpan::Kind::Text, 0, -1, mark, {}}}, markStyle, false);
            m_flows[size_t(li.marker)].flow.setAlignment(Qt::AlignRight);
            // The depth is raised only around the item's children, so lists nested in them get the
            // next bullet while the following items of this list keep theirs.
            ++m_listDepth;
            buildBlocks(item.children, li.children, text);
            --m_listDepth;
            list.children.push_back(std::move(li));
        }
        if (!list.children.empty())
            out.push_back(std::move(list));
        return;
    }
    case MarkdownBlockKind::ListItem:
        buildBlocks(block.children, out, text);
        return;
    case MarkdownBlockKind::CodeBlock: {
        Node n;
        n.kind = Node::Kind::Code;
        std::vector<MarkdownSpan> spans;
        // Line ends become line break spans and an empty line adds no text: "a", an empty line and
        // "b" give a, break, break, b. The whole block stays one flow and can be selected across
        // its lines.
        const QStringList lines = block.code.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                spans.push_back(MarkdownSpan{MarkdownSpan::Kind::LineBreak, 0, -1, {}, {}});
            if (!lines[i].isEmpty())
                spans.push_back(MarkdownSpan{MarkdownSpan::Kind::Text, 0, -1, lines[i], {}});
        }
        n.flow = addFlow(spans, m_style.codeBlock, true);
        out.push_back(std::move(n));
        return;
    }
    case MarkdownBlockKind::Table: {
        Node n;
        n.kind = Node::Kind::Table;
        n.headRows = block.headRows;
        // The widest row sets the number of columns. Shorter rows are filled up with empty flows
        // below, because place reads every column of every row.
        for (const auto &row : block.rows)
            n.columns = std::max(n.columns, int(row.size()));
        if (n.columns == 0)
            return;
        n.alignments.assign(size_t(n.columns), Qt::AlignLeft);
        for (size_t r = 0; r < block.rows.size(); ++r) {
            std::vector<int> cells;
            for (int c = 0; c < n.columns; ++c) {
                const bool head = int(r) < block.headRows;
                const auto &row = block.rows[r];
                const std::vector<MarkdownSpan> empty;
                const auto &spans = size_t(c) < row.size() ? row[size_t(c)].spans : empty;
                // A head or body style of its own is used as it stands. Without one the cell takes
                // the surrounding text style, and head cells are raised to at least
                // tableHeadWeight.
                const std::optional<MarkdownTextStyle> &own = head ? m_style.tableHead : m_style.tableBody;
                const int flow = own ? addFlow(spans, *own, true, 1, 0)
                                     : addFlow(spans, text, true, 1, head ? m_style.tableHeadWeight : 0);
                if (size_t(c) < row.size()) {
                    const Qt::Alignment a = row[size_t(c)].alignment;
                    m_flows[size_t(flow)].flow.setAlignment(a);
                    if (r == 0)
                        n.alignments[size_t(c)] = a;
                }
                cells.push_back(flow);
            }
            n.cells.push_back(std::move(cells));
        }
        out.push_back(std::move(n));
        return;
    }
    case MarkdownBlockKind::Rule: {
        Node n;
        n.kind = Node::Kind::Rule;
        out.push_back(std::move(n));
        return;
    }
    }
}

// Gives each selectable flow its first character offset, leaving one position between flows as a
// separator: lengths 5 and 3 give the bases 0 and 6. Markers do not move the count on.
void MarkdownLayout::renumber()
{
    int base = 0;
    for (Flow &f : m_flows) {
        f.base = base;
        if (f.selectable)
            base += f.flow.length() + 1;
    }
}

// Decorations are cleared first because place only appends to them. The content gets at least 1 px
// of width, while m_width keeps the value that was asked for.
qreal MarkdownLayout::layout(qreal width, const ImageSizer &sizer)
{
    m_width = width;
    m_decorations.clear();
    m_height = placeStack(m_root, 0, 0, std::max<qreal>(1, width), m_style.blockSpacing, sizer);
    return m_height;
}

// Places nodes one below the other and returns the height used. Between two nodes the gap, the
// upper one's below and the lower one's above add up: 12, 4 and 8 make 24. The space above the
// first and below the last is left out, so a stack ends flush with its content.
qreal MarkdownLayout::placeStack(std::vector<Node> &nodes, qreal x, qreal y, qreal width, qreal gap,
                                 const ImageSizer &sizer)
{
    qreal cursor = y;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0)
            cursor += gap + nodes[i - 1].below + nodes[i].above;
        cursor += place(nodes[i], x, cursor, width, sizer);
    }
    return cursor - y;
}

// Places one node with its top left corner at x, y and returns its height. On the way it stores
// flow positions and image rectangles and appends decorations, calling itself through placeStack
// for nested nodes.
qreal MarkdownLayout::place(Node &node, qreal x, qreal y, qreal width, const ImageSizer &sizer)
{
    switch (node.kind) {
    case Node::Kind::Flow: {
        Flow &f = m_flows[size_t(node.flow)];
        f.pos = QPointF(x, y);
        return f.flow.layout(width);
    }
    case Node::Kind::Image: {
        Image &img = m_images[size_t(node.image)];
        QSizeF size = sizer ? sizer(node.image, width) : QSizeF();
        // Only the width is capped here and the height is taken as given, so a sizer that wants to
        // keep an image's proportions has to respect the width it is passed.
        size.setWidth(std::min(size.width(), width));
        img.rect = QRectF(QPointF(x, y), size);
        return size.height();
    }
    case Node::Kind::Stack:
        return placeStack(node.children, x, y, width, node.gap >= 0 ? node.gap : m_style.blockSpacing, sizer);
    case Node::Kind::Quote: {
        const QMarginsF pad = m_style.quotePadding;
        // The children are placed first, since the height of the background and the bar follows
        // from theirs.
        const qreal inner = placeStack(node.children, x + pad.left(), y + pad.top(),
                                       std::max<qreal>(1, width - pad.left() - pad.right()), m_style.blockSpacing, sizer);
        const qreal h = inner + pad.top() + pad.bottom();
        if (m_style.quoteBackground.isValid() && m_style.quoteBackground.alpha() > 0)
            m_decorations.push_back({Decoration::Kind::Fill, QRectF(x, y, width, h), m_style.quoteBackground,
                                     m_style.quoteRadius, 0, true});
        if (m_style.quoteBarColor.isValid() && m_style.quoteBarWidth > 0)
            m_decorations.push_back({Decoration::Kind::Fill, QRectF(x, y, m_style.quoteBarWidth, h),
                                     m_style.quoteBarColor, 0, 0, false});
        return h;
    }
    case Node::Kind::Code: {
        const qreal pad = m_style.codeBlockPadding;
        Flow &f = m_flows[size_t(node.flow)];
        f.pos = QPointF(x + pad, y + pad);
        // The padding comes off both sides and is added back above and below: at a width of 400
        // with a padding of 12 the text gets 376. The floor of 1 keeps the width positive in very
        // narrow places.
        const qreal h = f.flow.layout(std::max<qreal>(1, width - 2 * pad)) + 2 * pad;
        const QRectF rect(x, y, width, h);
        if (m_style.codeBlockBackground.isValid())
            m_decorations.push_back({Decoration::Kind::Fill, rect, m_style.codeBlockBackground,
                                     m_style.codeBlockRadius, 0, false});
        if (m_style.codeBlockBorder.isValid())
            m_decorations.push_back({Decoration::Kind::Frame, rect, m_style.codeBlockBorder,
                                     m_style.codeBlockRadius, 1, false});
        return h;
    }
    case Node::Kind::ListItem: {
        const qreal indent = m_style.listIndent;
        // The content has to be placed before the marker, whose height depends on where the first
        // line of text ended up.
        const qreal content = placeStack(node.children, x + indent, y, std::max<qreal>(1, width - indent),
                                         m_style.blockSpacing, sizer);
        Flow &marker = m_flows[size_t(node.marker)];
        // The marker is aligned to the right in a box 6 px narrower than the indent, so numbers of
        // different lengths end at the same distance from the text. An indent of 24 leaves 18 for
        // the marker.
        const qreal markerWidth = std::max<qreal>(1, indent - 6);
        marker.flow.layout(markerWidth);
        // The marker's baseline meets the first line of the item's text.
        qreal baseline = marker.flow.firstBaseline();
        // Follows the first child down to the first leaf, so an item that opens with a quote or a
        // nested list still lines up with its first line of text. If the leaf is an image, a table
        // or a rule, or the item is empty, the marker stays at the top of the item.
        const Node *first = &node;
        while (first && !first->children.empty())
            first = &first->children.front();
        if (first && first != &node && (first->kind == Node::Kind::Flow || first->kind == Node::Kind::Code)) {
            const Flow &ff = m_flows[size_t(first->flow)];
            // The leaf's position is measured from the top of the item, so any padding above its
            // text is included.
            baseline = ff.pos.y() - y + ff.flow.firstBaseline();
        }
        marker.pos = QPointF(x, y + baseline - marker.flow.firstBaseline());
        // An item shorter than its marker, such as an empty one, still takes the marker's height.
        return std::max(content, marker.pos.y() - y + marker.flow.height());
    }
    case Node::Kind::Table: {
        const qreal pad = m_style.tableCellPadding;
        const qreal padX = m_style.tableCellPaddingX >= 0 ? m_style.tableCellPaddingX : pad;
        const int cols = node.columns;
        // For each column, the width its cells want without wrapping and the least they can do
        // with, both with padding and 1 px to spare. Each cell's least width is capped at an even
        // share of the table, so that one very long word cannot crowd out the other columns.
        std::vector<qreal> natural(size_t(cols), 0), minimum(size_t(cols), 0);
        for (const auto &row : node.cells) {
            for (int c = 0; c < cols; ++c) {
                TextFlow &f = m_flows[size_t(row[size_t(c)])].flow;
                natural[size_t(c)] = std::max(natural[size_t(c)], f.naturalWidth() + 2 * padX + 1);
                minimum[size_t(c)] = std::max(minimum[size_t(c)], std::min(f.minimumWidth(), width / cols) + 2 * padX + 1);
            }
        }
        qreal sumNatural = 0, sumMinimum = 0;
        for (int c = 0; c < cols; ++c) {
            sumNatural += natural[size_t(c)];
            sumMinimum += minimum[size_t(c)];
        }
        std::vector<qreal> widths(static_cast<size_t>(cols), 0.0);
        if (m_style.tableEqualColumns) {
            widths.assign(size_t(cols), width / cols);
        } else if (sumNatural <= width) {
            // Everything fits unwrapped, so the table may end up narrower than the space
            // available.
            widths = natural;
        } else if (sumMinimum >= width) {
            // Not even the least widths fit, so all shrink by the same factor: two columns of 167
            // in a width of 300 get 150 each.
            for (int c = 0; c < cols; ++c)
                widths[size_t(c)] = width * minimum[size_t(c)] / sumMinimum;
        } else {
            // Each column gets its least width and a part of the rest in proportion to what it
            // still lacks. With a width of 300, least widths 50 and 100 and natural widths 100 and
            // 350, the extra 150 splits into 25 and 125, giving 75 and 225. want is above zero
            // here, because the sum of natural widths exceeds the width and the sum of least
            // widths is below it.
            const qreal extra = width - sumMinimum;
            const qreal want = sumNatural - sumMinimum;
            for (int c = 0; c < cols; ++c)
                widths[size_t(c)] = minimum[size_t(c)] + extra * (natural[size_t(c)] - minimum[size_t(c)]) / want;
        }
        qreal tableWidth = 0;
        for (qreal w : widths)
            tableWidth += w;
        qreal cy = y;
        std::vector<qreal> rowTops;
        for (size_t r = 0; r < node.cells.size(); ++r) {
            rowTops.push_back(cy);
            qreal rowHeight = 0;
            qreal cx = x;
            for (int c = 0; c < cols; ++c) {
                Flow &f = m_flows[size_t(node.cells[r][size_t(c)])];
                f.pos = QPointF(cx + padX, cy + pad);
                // Laying out the cell at its final width gives its real height, and the tallest
                // cell sets the height of the row.
                rowHeight = std::max(rowHeight, f.flow.layout(std::max<qreal>(1, widths[size_t(c)] - 2 * padX)));
                cx += widths[size_t(c)];
            }
            rowHeight += 2 * pad;
            // Head backgrounds are added before the border lines and so are painted beneath them.
            if (int(r) < node.headRows && m_style.tableHeadBackground.isValid())
                m_decorations.push_back({Decoration::Kind::Fill, QRectF(x, cy, tableWidth, rowHeight),
                                         m_style.tableHeadBackground, 0, 0, false});
            cy += rowHeight;
        }
        // The bottom edge closes the list, so n rows give n + 1 horizontal lines.
        rowTops.push_back(cy);
        // The lines are 1 px thick and centred on the cell edges, hence the shift by half a pixel.
        // They take no space in the layout.
        if (m_style.tableBorderColor.isValid()) {
            const QColor c = m_style.tableBorderColor;
            for (qreal top : rowTops)
                m_decorations.push_back({Decoration::Kind::Fill, QRectF(x, top - 0.5, tableWidth, 1), c, 0, 0, false});
            qreal cx = x;
            for (int col = 0; col <= cols; ++col) {
                m_decorations.push_back({Decoration::Kind::Fill, QRectF(cx - 0.5, y, 1, cy - y), c, 0, 0, false});
                if (col < cols)
                    cx += widths[size_t(col)];
            }
        }
        return cy - y;
    }
    case Node::Kind::Rule: {
        // The rule takes up at least half a pixel of height, even when its colour is invalid and
        // nothing is drawn.
        const qreal t = std::max<qreal>(0.5, m_style.ruleThickness);
        if (m_style.ruleColor.isValid())
            m_decorations.push_back({Decoration::Kind::Fill, QRectF(x, y, width, t), m_style.ruleColor, 0, 0, false});
        return t;
    }
    }
    return 0;
}

// Takes the widest single flow rather than a sum. A marker counts with the list indent added to
// its own width.
qreal MarkdownLayout::naturalWidth()
{
    qreal widest = 0;
    for (Flow &f : m_flows)
        widest = std::max(widest, f.flow.naturalWidth() + (f.selectable ? 0 : m_style.listIndent));
    return widest;
}

// Draws all decorations before any text, so no box can cover a character. The selection ends may
// come in either order, and equal ends mean no selection.
void MarkdownLayout::paint(QPainter &painter, const QPointF &origin, int selectionFrom, int selectionTo,
                           int hoveredLink) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Decoration &d : m_decorations) {
        const QRectF r = d.rect.translated(origin);
        if (d.kind == Decoration::Kind::Fill) {
            if (d.radius <= 0) {
                painter.fillRect(r, d.color);
            } else if (d.rightCornersOnly) {
                // Squares off the left corners by joining the rounded shape with a plain rectangle
                // over its left side. With a radius of 8 that rectangle is 16 wide, or as wide as
                // the box if the box is narrower.
                QPainterPath path;
                path.addRoundedRect(r, d.radius, d.radius);
                QPainterPath square;
                square.addRect(QRectF(r.left(), r.top(), std::min(r.width(), d.radius * 2), r.height()));
                painter.fillPath(path.united(square), d.color);
            } else {
                QPainterPath path;
                path.addRoundedRect(r, d.radius, d.radius);
                painter.fillPath(path, d.color);
            }
        } else {
            painter.setPen(QPen(d.color, d.width));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on its path, so the frame is drawn inwards by half the line width
            // to stay within the rectangle.
            const qreal half = d.width / 2;
            painter.drawRoundedRect(r.adjusted(half, half, -half, -half), d.radius, d.radius);
        }
    }
    painter.restore();
    const int from = std::min(selectionFrom, selectionTo);
    const int to = std::max(selectionFrom, selectionTo);
    for (const Flow &f : m_flows) {
        TextFlow::Selection sel;
        const TextFlow::Selection *selPtr = nullptr;
        if (f.selectable && to > from) {
            // Turns the document range into one of this flow's own. For a base of 6 and a length
            // of 3, the selection 2 to 8 becomes 0 to 2; a flow outside the selection ends up with
            // an empty range and gets none.
            sel.from = std::clamp(from - f.base, 0, f.flow.length());
            sel.to = std::clamp(to - f.base, 0, f.flow.length());
            sel.background = m_style.selectionBackground;
            if (sel.to > sel.from)
                selPtr = &sel;
        }
        f.flow.paint(painter, origin + f.pos, selPtr, hoveredLink);
    }
}

// The end of the last selectable flow, with no separator after it: bases 0 and 6 with lengths 5
// and 3 give 9.
int MarkdownLayout::length() const
{
    for (auto it = m_flows.rbegin(); it != m_flows.rend(); ++it) {
        if (it->selectable)
            return it->base + it->flow.length();
    }
    return 0;
}

// Finds the selectable flow nearest to a point, or -1 if there is none. Vertical distance weighs a
// thousand times as much as horizontal, so a point beside a line chooses that line rather than a
// closer one above or below. On a tie the earlier flow wins.
int MarkdownLayout::flowAt(const QPointF &pos) const
{
    int best = -1;
    qreal bestDistance = 0;
    for (size_t i = 0; i < m_flows.size(); ++i) {
        const Flow &f = m_flows[i];
        if (!f.selectable)
            continue;
        const QRectF r(f.pos, QSizeF(std::max<qreal>(1, f.flow.width()), f.flow.height()));
        const qreal dy = pos.y() < r.top() ? r.top() - pos.y() : (pos.y() > r.bottom() ? pos.y() - r.bottom() : 0);
        const qreal dx = pos.x() < r.left() ? r.left() - pos.x() : (pos.x() > r.right() ? pos.x() - r.right() : 0);
        const qreal distance = dy * 1000 + dx;
        if (best < 0 || distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

// A point outside all text still gives an offset, that of the nearest flow, which lets a selection
// be dragged past the edges. Without selectable text the result is 0. pos must have the origin
// given to paint already taken off.
int MarkdownLayout::hitTest(const QPointF &pos) const
{
    const int i = flowAt(pos);
    if (i < 0)
        return 0;
    const Flow &f = m_flows[size_t(i)];
    return f.base + f.flow.hitTest(pos - f.pos);
}

// Unlike hitTest this needs a real hit: the point must lie within a flow or an image. Text is
// asked first, then images that carry a link.
int MarkdownLayout::linkAt(const QPointF &pos) const
{
    for (const Flow &f : m_flows) {
        const QRectF r(f.pos, QSizeF(f.flow.width(), f.flow.height()));
        if (!r.contains(pos))
            continue;
        const int link = f.flow.linkAt(pos - f.pos);
        if (link >= 0)
            return link;
    }
    for (const Image &img : m_images) {
        if (img.link >= 0 && img.rect.contains(pos))
            return img.link;
    }
    return -1;
}

QList<QRectF> MarkdownLayout::linkRects(int link) const
{
    QList<QRectF> out;
    for (const Flow &f : m_flows) {
        for (const QRectF &r : f.flow.linkRects(link))
            out.append(r.translated(f.pos));
    }
    return out;
}

// An index outside the known links, -1 included, gives an empty string.
QString MarkdownLayout::linkText(int link) const
{
    return link >= 0 && size_t(link) < m_linkTexts.size() ? m_linkTexts[size_t(link)] : QString();
}

// Copies the range flow by flow with a line end between the pieces: with bases 0 and 6 and lengths
// 5 and 3, the range 2 to 8 takes three characters, a line end and two more. Markers are left out.
// A range with from after to gives an empty string, as the ends are not swapped here.
QString MarkdownLayout::text(int from, int to) const
{
    QString out;
    bool first = true;
    for (const Flow &f : m_flows) {
        if (!f.selectable)
            continue;
        const int a = std::max(from, f.base);
        const int b = std::min(to, f.base + f.flow.length());
        if (a >= b)
            continue;
        if (!first)
            out += u'\n';
        out += f.flow.text(a - f.base, b - f.base);
        first = false;
    }
    return out;
}

// Unlike text this includes the list markers. A marker is followed by a space instead of a line
// end, so an item reads "• One" on one line.
QString MarkdownLayout::plainText() const
{
    QString out;
    bool afterMarker = false;
    for (const Flow &f : m_flows) {
        if (f.flow.isEmpty())
            continue;
        if (!out.isEmpty())
            out += afterMarker ? u' ' : u'\n';
        out += f.flow.text();
        afterMarker = !f.selectable;
    }
    return out;
}

// The offset just past a flow's last character still belongs to that flow. The next base lies one
// further on, so no offset fits two flows. An offset outside every flow comes back as an empty
// range.
std::pair<int, int> MarkdownLayout::wordAt(int offset) const
{
    for (const Flow &f : m_flows) {
        if (f.selectable && offset >= f.base && offset <= f.base + f.flow.length()) {
            const auto [a, b] = f.flow.wordAt(offset - f.base);
            return {a + f.base, b + f.base};
        }
    }
    return {offset, offset};
}

// Finds the flow as wordAt does and moves its rectangle to the flow's place in the layout. An
// offset outside every flow gives a null rectangle.
QRectF MarkdownLayout::characterRect(int offset) const
{
    for (const Flow &f : m_flows) {
        if (f.selectable && offset >= f.base && offset <= f.base + f.flow.length())
            return f.flow.characterRect(offset - f.base).translated(f.pos);
    }
    return {};
}

} // namespace kelvra
