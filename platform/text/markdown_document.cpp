/*
 * Turns Markdown text into a tree of blocks holding inline spans, and flattens such a tree back to
 * plain text. Each formula is first swapped for a single placeholder character, so that md4c
 * cannot take the "_", "*" or "\" inside it for markup. md4c then calls the Builder, which keeps
 * the open blocks on a stack, moves each finished one into its parent, and exchanges placeholders
 * for formula spans or for the text as written. A placeholder is an index into the formula list,
 * so that list must keep its order and outlive the Builder. Link targets are checked against the
 * permitted schemes while the tree is built.
 */
#include "platform/text/markdown_document.h"

#include "platform/async/log_categories.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <md4c.h>
#include <optional>

namespace kelvra {

namespace {

// Formulas are replaced by one code point each from a private-use plane before md4c reads
// the text; md4c treats them as letters and hands them back inside text runs.
constexpr char32_t kTokenBase = 0xF0000;
// The formula at index 2 travels as U+F0002. addFormula stops handing out tokens at kTokenLast -
// kTokenBase = 65533 formulas, so the numbering stays inside the plane.
constexpr char32_t kTokenLast = 0xFFFFD;

// The source is trimmed and may be rewritten by the caller's preprocessor; raw is what code and
// image descriptions get back.
struct Formula {
    QString source;
    QString raw;  // as written, with its delimiters
    bool display = false;
};

struct Protected {
    QString text;
    std::vector<Formula> formulas;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Longest formula looked for; bounds the scan for a closing delimiter that never comes.
constexpr qsizetype kMaxFormula = 20000;
// An inline formula also ends its search at a line break, so this limit matters for very long
// lines, where each unclosed "$" would otherwise scan the whole rest.
constexpr qsizetype kMaxInlineFormula = 4000;
// Deepest nesting of quotes and lists kept; deeper containers fold into the last one.
constexpr size_t kMaxDepth = 32;

// Finds "close" from position from, skipping escaped characters; -1 when absent.
qsizetype findClosing(const QString &s, qsizetype from, QStringView close, bool stopAtBlankLine)
{
    const qsizetype last = std::min(s.size(), from + kMaxFormula);
    for (qsizetype j = from; j + close.size() <= last; ++j) {
        // A newline followed by nothing but spaces or tabs and another newline is a paragraph
        // break. A formula may not span one: replacing it with a single character would swallow
        // the break and join two paragraphs.
        if (stopAtBlankLine && s.at(j) == u'\n') {
            qsizetype k = j + 1;
            while (k < s.size() && (s.at(k) == u' ' || s.at(k) == u'\t'))
                ++k;
            if (k < s.size() && s.at(k) == u'\n')
                return -1;
        }
        if (QStringView(s).mid(j, close.size()) == close)
            return j;
        // The comparison above runs first, so a delimiter that itself starts with a backslash can
        // match. For "$$" the skip steps over an escaped "\$", which therefore cannot begin the
        // closing pair.
        if (s.at(j) == u'\\' && close.front() != u'\\')
            ++j;
    }
    return -1;
}

// Walks the text once and copies it to the output, putting a token where a formula stood. At each
// position fences are tried first, then backslashes, backticks and dollars; that order lets code
// and escapes pass through untouched before a "$" gets any meaning.
Protected protectMath(const QString &input)
{
    Protected out;
    // Private-use characters of the token plane cannot come from outside.
    QString in;
    in.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c.isHighSurrogate() && i + 1 < input.size()) {
            const char32_t cp = QChar::surrogateToUcs4(c, input.at(i + 1));
            // There is no upper bound, so the private-use plane above is replaced as well. A
            // U+F0000 typed in the input would otherwise come back as the first formula. The
            // character takes two UTF-16 units, hence the extra step over the second.
            if (cp >= kTokenBase) {
                in += QChar(QChar::ReplacementCharacter);
                ++i;
                continue;
            }
        }
        in += c;
    }
    QString &o = out.text;
    o.reserve(in.size());
    const qsizetype n = in.size();
    bool lineStart = true;
    bool inFence = false;
    QChar fenceChar;
    qsizetype fenceLength = 0;
    auto addFormula = [&](const QString &source, const QString &raw, bool display) {
        // Past the limit the formula stays in the text as written, delimiters included, and md4c
        // reads it as ordinary Markdown.
        if (out.formulas.size() >= size_t(kTokenLast - kTokenBase)) {
            o += raw;
            return;
        }
        out.formulas.push_back({source.trimmed(), raw, display});
        const char32_t token = kTokenBase + char32_t(out.formulas.size() - 1);
        o += QString::fromUcs4(&token, 1);
    };
    qsizetype i = 0;
    while (i < n) {
        if (lineStart) {
            lineStart = false;
            qsizetype j = i;
            int spaces = 0;
            // A fence may be indented by up to three spaces; with four the line is indented code
            // in Markdown, and its backticks open nothing.
            while (j < n && in.at(j) == u' ' && spaces < 4) {
                ++j;
                ++spaces;
            }
            if (spaces < 4 && j < n && (in.at(j) == u'`' || in.at(j) == u'~')) {
                const QChar fc = in.at(j);
                qsizetype k = j;
                while (k < n && in.at(k) == fc)
                    ++k;
                const qsizetype run = k - j;
                // A closing fence needs the opening character and at least the opening length:
                // after "````" a line of "```" is still content, and so is "~~~~".
                if (run >= 3 && (!inFence || (fc == fenceChar && run >= fenceLength))) {
                    if (!inFence) {
                        inFence = true;
                        fenceChar = fc;
                        fenceLength = run;
                    } else {
                        inFence = false;
                    }
                    qsizetype end = in.indexOf(u'\n', i);
                    // A last line without a newline runs to the end of the text; otherwise the
                    // newline is copied along with its line, so lineStart holds again.
                    end = end < 0 ? n : end + 1;
                    o += QStringView(in).mid(i, end - i);
                    i = end;
                    lineStart = true;
                    continue;
                }
            }
            // Lines inside a fence are copied whole, so a "$" in them is never looked at.
            if (inFence) {
                qsizetype end = in.indexOf(u'\n', i);
                end = end < 0 ? n : end + 1;
                o += QStringView(in).mid(i, end - i);
                i = end;
                lineStart = true;
                continue;
            }
        }
        const QChar c = in.at(i);
        if (c == u'\n') {
            o += c;
            ++i;
            lineStart = true;
            continue;
        }
        if (c == u'\\' && i + 1 < n) {
            const QChar next = in.at(i + 1);
            if (next == u'(' || next == u'[') {
                const QString close = next == u'(' ? QStringLiteral("\\)") : QStringLiteral("\\]");
                const qsizetype end = findClosing(in, i + 2, close, true);
                if (end >= 0) {
                    // For "\(x^2\)" at i = 0 the search starts at 2 and finds the closing "\)" at
                    // 5: the source is the 3 characters from 2, raw the 7 from 0, and scanning
                    // resumes at 7.
                    addFormula(in.mid(i + 2, end - i - 2), in.mid(i, end + 2 - i), next == u'[');
                    i = end + 2;
                    continue;
                }
            }
            // Copying the backslash together with the next character keeps that one from being
            // examined: the "$" of "\$5" opens no formula, and md4c still sees the escape. An
            // opening "\(" without its partner also ends up here.
            o += c;
            o += next;
            i += 2;
            continue;
        }
        if (c == u'`') {
            qsizetype k = i;
            while (k < n && in.at(k) == u'`')
                ++k;
            const qsizetype run = k - i;
            qsizetype j = k;
            qsizetype close = -1;
            const qsizetype limit = std::min(n, k + kMaxFormula);
            while (j < limit) {
                if (in.at(j) == u'`') {
                    qsizetype m = j;
                    while (m < n && in.at(m) == u'`')
                        ++m;
                    // A code span closes only on a run of the same length as the one that opened
                    // it. In "``a`b``" the single backtick is stepped over and the final pair
                    // closes.
                    if (m - j == run) {
                        close = j;
                        break;
                    }
                    j = m;
                } else {
                    ++j;
                }
            }
            // Without a closing run only the opening backticks are copied, and the text after them
            // is scanned for formulas as usual.
            const qsizetype end = close >= 0 ? close + run : k;
            o += QStringView(in).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'$') {
            if (i + 1 < n && in.at(i + 1) == u'$') {
                const qsizetype end = findClosing(in, i + 2, u"$$", true);
                // A pair with nothing but blanks between, such as "$$ $$", is no formula. Both
                // dollars are then copied at once, so the second is not tried as the start of an
                // inline formula.
                if (end >= 0 && !in.mid(i + 2, end - i - 2).trimmed().isEmpty()) {
                    addFormula(in.mid(i + 2, end - i - 2), in.mid(i, end + 2 - i), true);
                    i = end + 2;
                    continue;
                }
                o += QStringLiteral("$$");
                i += 2;
                continue;
            }
            // An inline formula opens on a "$" followed by a non-blank and closes on a "$"
            // after a non-blank that no digit follows; amounts in reais («R$ 5», «R$5»)
            // never open one.
            const bool currency = i > 0 && (in.at(i - 1) == u'R' || in.at(i - 1) == u'S') && i + 1 < n
                                  && (in.at(i + 1).isDigit() || isBlank(in.at(i + 1)));
            // An "S" before the dollar counts as currency too, so "US$5" opens nothing. "R$x$"
            // still does, because a letter follows the dollar.
            if (i + 1 < n && !isBlank(in.at(i + 1)) && !currency) {
                qsizetype j = i + 1;
                qsizetype close = -1;
                const qsizetype limit = std::min(n, i + 1 + kMaxInlineFormula);
                while (j < limit && in.at(j) != u'\n') {
                    if (in.at(j) == u'\\') {
                        j += 2;
                        continue;
                    }
                    if (in.at(j) == u'$') {
                        // In "$5 and $6" the second dollar follows a blank and precedes a digit,
                        // so it cannot close; no other is found and both amounts stay text.
                        if (!isBlank(in.at(j - 1)) && !(j + 1 < n && in.at(j + 1).isDigit())) {
                            close = j;
                            break;
                        }
                    }
                    ++j;
                }
                if (close > i + 1) {
                    addFormula(in.mid(i + 1, close - i - 1), in.mid(i, close + 1 - i), false);
                    i = close + 1;
                    continue;
                }
            }
        }
        o += c;
        ++i;
    }
    return out;
}

// Expects the entity with its "&" and ";". Numeric forms are converted here, named ones looked up
// in a small table, and a name absent from it comes back as written.
QString decodeEntity(const QString &entity)
{
    if (entity.startsWith(QLatin1String("&#"))) {
        bool ok = false;
        const bool hex = entity.size() > 3 && (entity.at(2) == u'x' || entity.at(2) == u'X');
        // The prefix and the semicolon are cut off: "&#x41;" leaves "41", read as hexadecimal, and
        // "&#65;" leaves "65", read as decimal; both give "A". Zero, surrogates and values beyond
        // Unicode become the replacement character, since none of them can stand as text.
        const uint cp = entity.mid(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)).toUInt(&ok, hex ? 16 : 10);
        if (!ok || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return QString(QChar(QChar::ReplacementCharacter));
        const char32_t c = cp;
        return QString::fromUcs4(&c, 1);
    }
    static const QHash<QString, QString> named = {
        {QStringLiteral("&amp;"), QStringLiteral("&")},      {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},       {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&apos;"), QStringLiteral("'")},     {QStringLiteral("&nbsp;"), QStringLiteral("\u00A0")},
        {QStringLiteral("&copy;"), QStringLiteral("©")},     {QStringLiteral("&reg;"), QStringLiteral("®")},
        {QStringLiteral("&trade;"), QStringLiteral("™")},    {QStringLiteral("&hellip;"), QStringLiteral("…")},
        {QStringLiteral("&mdash;"), QStringLiteral("—")},    {QStringLiteral("&ndash;"), QStringLiteral("–")},
        {QStringLiteral("&laquo;"), QStringLiteral("«")},    {QStringLiteral("&raquo;"), QStringLiteral("»")},
        {QStringLiteral("&deg;"), QStringLiteral("°")},      {QStringLiteral("&plusmn;"), QStringLiteral("±")},
        {QStringLiteral("&times;"), QStringLiteral("×")},    {QStringLiteral("&divide;"), QStringLiteral("÷")},
        {QStringLiteral("&euro;"), QStringLiteral("€")},     {QStringLiteral("&middot;"), QStringLiteral("·")},
        {QStringLiteral("&ordm;"), QStringLiteral("º")},     {QStringLiteral("&ordf;"), QStringLiteral("ª")},
        {QStringLiteral("&sect;"), QStringLiteral("§")},     {QStringLiteral("&para;"), QStringLiteral("¶")},
        {QStringLiteral("&larr;"), QStringLiteral("←")},     {QStringLiteral("&rarr;"), QStringLiteral("→")},
        {QStringLiteral("&le;"), QStringLiteral("≤")},       {QStringLiteral("&ge;"), QStringLiteral("≥")},
        {QStringLiteral("&ne;"), QStringLiteral("≠")},
    };
    return named.value(entity, entity);
}

// Joins the pieces into which md4c splits an attribute such as a link address or a code block's
// info string, decoding entities on the way. A missing or empty attribute returns early, before
// the offset arrays are read.
QString attributeText(const MD_ATTRIBUTE &a)
{
    QString out;
    if (!a.text || a.size == 0)
        return out;
    // Piece i reaches from offset i to offset i + 1. md4c closes the offsets with the total size,
    // which both ends the loop and gives the last piece its end.
    for (int i = 0; a.substr_offsets[i] < a.size; ++i) {
        const MD_OFFSET from = a.substr_offsets[i];
        const MD_OFFSET to = a.substr_offsets[i + 1];
        const QString piece = QString::fromUtf8(a.text + from, qsizetype(to - from));
        switch (a.substr_types[i]) {
        case MD_TEXT_ENTITY:
            out += decodeEntity(piece);
            break;
        case MD_TEXT_NULLCHAR:
            out += QChar(QChar::ReplacementCharacter);
            break;
        default:
            out += piece;
            break;
        }
    }
    return out;
}

// Receives md4c's callbacks and assembles the document. Block callbacks push and pop m_stack, span
// callbacks adjust counters, and text lands in whatever spans() or the open code block offers. It
// holds references to its inputs, so both must outlive it, and run() moves the result out, so an
// instance serves one parse.
class Builder {
public:
    Builder(const Protected &prot, const MarkdownParseOptions &options) : m_prot(prot), m_options(options) {}

    MarkdownDocument run()
    {
        const QByteArray utf8 = m_prot.text.toUtf8();
        MD_PARSER parser{};
        parser.abi_version = 0;
        // With raw HTML disabled, tags in the source arrive as ordinary text.
        parser.flags = MD_FLAG_NOHTML | MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS
                       | MD_FLAG_PERMISSIVEURLAUTOLINKS | MD_FLAG_PERMISSIVEWWWAUTOLINKS
                       | MD_FLAG_PERMISSIVEEMAILAUTOLINKS;
        // md4c takes plain C function pointers; lambdas without captures convert to them, and the
        // Builder itself travels as the user pointer given to md_parse.
        parser.enter_block = [](MD_BLOCKTYPE t, void *d, void *u) { return static_cast<Builder *>(u)->enterBlock(t, d); };
        parser.leave_block = [](MD_BLOCKTYPE t, void *d, void *u) { return static_cast<Builder *>(u)->leaveBlock(t, d); };
        parser.enter_span = [](MD_SPANTYPE t, void *d, void *u) { return static_cast<Builder *>(u)->enterSpan(t, d); };
        parser.leave_span = [](MD_SPANTYPE t, void *d, void *u) { return static_cast<Builder *>(u)->leaveSpan(t, d); };
        parser.text = [](MD_TEXTTYPE t, const MD_CHAR *text, MD_SIZE size, void *u) {
            return static_cast<Builder *>(u)->text(t, QString::fromUtf8(text, qsizetype(size)));
        };
        if (md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, this) != 0)
            qCWarning(lcText) << "⚠️ markdown could not be read; showing it as text";
        // Also reached when parsing succeeds but yields no block, as with a text made only of a
        // link definition. The whole text then becomes one unstyled paragraph, in which formulas
        // are still recognised by their tokens.
        if (m_doc.blocks.empty() && !m_prot.text.trimmed().isEmpty()) {
            MarkdownBlock p;
            addText(p.spans, m_prot.text, 0, -1);
            m_doc.blocks.push_back(std::move(p));
        }
        return std::move(m_doc);
    }

private:
    MarkdownBlock &top() { return m_stack.back(); }

    // Ends the paragraph that spans() opened on its own. md4c knows nothing of that paragraph and
    // sends no leave call for it, so it has to be closed before a sibling starts or its parent
    // ends.
    void closeImplicit()
    {
        if (!m_stack.empty() && m_implicit.back())
            popBlock();
    }

    void pushBlock(MarkdownBlock b, bool implicit = false)
    {
        m_stack.push_back(std::move(b));
        m_implicit.push_back(implicit);
    }

    // A block joins its parent, or the document when none is open, only once it is complete. Both
    // vectors shrink together, so m_implicit always describes the block at the same index of
    // m_stack.
    void popBlock()
    {
        MarkdownBlock b = std::move(m_stack.back());
        m_stack.pop_back();
        m_implicit.pop_back();
        if (m_stack.empty())
            m_doc.blocks.push_back(std::move(b));
        else
            m_stack.back().children.push_back(std::move(b));
    }

    int enterBlock(MD_BLOCKTYPE type, void *detail)
    {
        if (type == MD_BLOCK_DOC)
            return 0;
        const bool container = type == MD_BLOCK_QUOTE || type == MD_BLOCK_UL || type == MD_BLOCK_OL
                               || type == MD_BLOCK_LI;
        // Folded containers are only counted, and their content goes to the last one kept. Testing
        // m_folded as well as the depth keeps everything nested in a folded container folded even
        // if the stack has shrunk meanwhile, so leaveBlock can count down before it pops anything.
        if (container && (m_folded > 0 || m_stack.size() >= kMaxDepth)) {
            ++m_folded;
            return 0;
        }
        closeImplicit();
        MarkdownBlock b;
        switch (type) {
        case MD_BLOCK_QUOTE:
            b.kind = MarkdownBlockKind::Quote;
            break;
        case MD_BLOCK_UL: {
            const auto *d = static_cast<MD_BLOCK_UL_DETAIL *>(detail);
            b.kind = MarkdownBlockKind::List;
            b.tight = d->is_tight != 0;
            break;
        }
        case MD_BLOCK_OL: {
            const auto *d = static_cast<MD_BLOCK_OL_DETAIL *>(detail);
            b.kind = MarkdownBlockKind::List;
            b.ordered = true;
            // Clamped while still unsigned, so the conversion to int cannot overflow.
            b.start = int(std::min<unsigned>(d->start, 999999999));
            b.tight = d->is_tight != 0;
            break;
        }
        case MD_BLOCK_LI: {
            const auto *d = static_cast<MD_BLOCK_LI_DETAIL *>(detail);
            b.kind = MarkdownBlockKind::ListItem;
            // 1 is a ticked box and 0 an empty one; an ordinary item keeps the field's default.
            if (d->is_task)
                b.task = (d->task_mark == 'x' || d->task_mark == 'X') ? 1 : 0;
            break;
        }
        case MD_BLOCK_HR:
            b.kind = MarkdownBlockKind::Rule;
            break;
        case MD_BLOCK_H:
            b.kind = MarkdownBlockKind::Heading;
            b.level = int(std::clamp<unsigned>(static_cast<MD_BLOCK_H_DETAIL *>(detail)->level, 1, 6));
            break;
        case MD_BLOCK_CODE:
            b.kind = MarkdownBlockKind::CodeBlock;
            b.info = attributeText(static_cast<MD_BLOCK_CODE_DETAIL *>(detail)->info);
            break;
        case MD_BLOCK_TABLE:
            b.kind = MarkdownBlockKind::Table;
            break;
        // Table sections, rows and cells never go on the stack: the table stays on top while they
        // fill it. leaveBlock must therefore return for them without popping, or the table would
        // be closed too early.
        case MD_BLOCK_THEAD:
            m_inHead = true;
            return 0;
        case MD_BLOCK_TBODY:
            m_inHead = false;
            return 0;
        case MD_BLOCK_TR:
            if (!m_stack.empty() && top().kind == MarkdownBlockKind::Table) {
                top().rows.emplace_back();
                if (m_inHead)
                    ++top().headRows;
            }
            return 0;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD: {
            const auto *d = static_cast<MD_BLOCK_TD_DETAIL *>(detail);
            // While m_cell holds a value, spans() directs inline content into it; leaveBlock moves
            // the finished cell into the table's last row.
            m_cell = MarkdownTableCell{};
            m_cell->alignment = d->align == MD_ALIGN_CENTER  ? Qt::AlignHCenter
                                : d->align == MD_ALIGN_RIGHT ? Qt::AlignRight
                                                             : Qt::AlignLeft;
            return 0;
        }
        case MD_BLOCK_P:
        case MD_BLOCK_HTML:
        default:
            b.kind = MarkdownBlockKind::Paragraph;
            break;
        }
        pushBlock(std::move(b));
        return 0;
    }

    // Mirrors enterBlock: whatever was folded there is counted down here, whatever was pushed is
    // popped, and the table parts do neither.
    int leaveBlock(MD_BLOCKTYPE type, void *)
    {
        const bool container = type == MD_BLOCK_QUOTE || type == MD_BLOCK_UL || type == MD_BLOCK_OL
                               || type == MD_BLOCK_LI;
        if (container && m_folded > 0) {
            --m_folded;
            return 0;
        }
        switch (type) {
        case MD_BLOCK_DOC:
            // Text directly under the document may have left an implicit paragraph open, which no
            // other call would close.
            while (!m_stack.empty())
                popBlock();
            return 0;
        case MD_BLOCK_THEAD:
        case MD_BLOCK_TBODY:
        case MD_BLOCK_TR:
            return 0;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            if (m_cell && !m_stack.empty() && top().kind == MarkdownBlockKind::Table && !top().rows.empty())
                top().rows.back().push_back(std::move(*m_cell));
            m_cell.reset();
            return 0;
        default:
            break;
        }
        // For a tight item "- a" the stack holds the item and the implicit paragraph with "a". The
        // paragraph has to go first; otherwise popBlock would remove it in place of the item, and
        // every later leave would be one level off.
        closeImplicit();
        if (!m_stack.empty()) {
            // Only the newline ending the last line is dropped, so blank lines written at the end
            // of the code survive: "a\n\n" becomes "a\n".
            if (top().kind == MarkdownBlockKind::CodeBlock && top().code.endsWith(u'\n'))
                top().code.chop(1);
            popBlock();
        }
        return 0;
    }

    // Styles are counted rather than switched, because spans of the same kind can nest: when an
    // inner strong span ends, the count falls from 2 to 1 and the outer one remains in force.
    int enterSpan(MD_SPANTYPE type, void *detail)
    {
        switch (type) {
        case MD_SPAN_EM:
            ++m_em;
            break;
        case MD_SPAN_STRONG:
            ++m_strong;
            break;
        case MD_SPAN_CODE:
            ++m_code;
            break;
        case MD_SPAN_DEL:
            ++m_strike;
            break;
        case MD_SPAN_A: {
            const QString href = attributeText(static_cast<MD_SPAN_A_DETAIL *>(detail)->href).trimmed();
            int index = -1;
            if (!href.isEmpty() && isAllowedLinkTarget(href, m_options.linkSchemes)) {
                m_doc.links.push_back({href});
                index = int(m_doc.links.size()) - 1;
            }
            // A refused or empty target pushes -1, so its text appears without a link and the pop
            // in leaveSpan still has its partner.
            m_links.push_back(index);
            break;
        }
        case MD_SPAN_IMG:
            // Only the outermost image sets the source. One nested in its description adds just
            // its own text to m_imageAlt, and a single span is emitted when the count returns to
            // zero.
            if (m_image++ == 0) {
                m_imageSrc = attributeText(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src).trimmed();
                m_imageAlt.clear();
            }
            break;
        default:
            break;
        }
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type, void *)
    {
        switch (type) {
        case MD_SPAN_EM:
            --m_em;
            break;
        case MD_SPAN_STRONG:
            --m_strong;
            break;
        case MD_SPAN_CODE:
            --m_code;
            break;
        case MD_SPAN_DEL:
            --m_strike;
            break;
        case MD_SPAN_A:
            if (!m_links.empty())
                m_links.pop_back();
            break;
        case MD_SPAN_IMG:
            if (--m_image == 0) {
                MarkdownSpan s;
                s.kind = MarkdownSpan::Kind::Image;
                // For an image span, text carries the address and alt the description. An image
                // inside a link keeps that link's index.
                s.text = m_imageSrc;
                s.alt = m_imageAlt.trimmed();
                s.link = currentLink();
                spans().push_back(std::move(s));
            }
            break;
        default:
            break;
        }
        return 0;
    }

    int currentLink() const
    {
        return m_links.empty() ? -1 : m_links.back();
    }

    quint8 flags() const
    {
        quint8 f = 0;
        if (m_strong > 0)
            f |= MarkdownSpan::Strong;
        if (m_em > 0)
            f |= MarkdownSpan::Emphasis;
        if (m_code > 0)
            f |= MarkdownSpan::Code;
        if (m_strike > 0)
            f |= MarkdownSpan::Strike;
        return f;
    }

    // Chooses where inline content goes: the open cell, else the open paragraph or heading, else a
    // new paragraph. It may push onto m_stack, so the reference is to be used at once and not kept
    // across another block.
    std::vector<MarkdownSpan> &spans()
    {
        if (m_cell)
            return m_cell->spans;
        if (m_stack.empty() || (top().kind != MarkdownBlockKind::Paragraph && top().kind != MarkdownBlockKind::Heading)) {
            // Text straight inside a list item (tight lists) or the document gets a paragraph.
            MarkdownBlock p;
            // Marked implicit so that closeImplicit can tell it from a paragraph md4c opened and
            // will close itself.
            pushBlock(std::move(p), true);
        }
        return top().spans;
    }

    // Splits text at formula tokens; inside code, formulas go back to what was written.
    void addText(std::vector<MarkdownSpan> &out, const QString &text, quint8 flags, int link)
    {
        QString run;
        auto flush = [&]() {
            if (run.isEmpty())
                return;
            // md4c delivers a stretch of text in pieces, for instance "a &amp; b" as three; pieces
            // with equal style and link are joined into one span.
            if (!out.empty() && out.back().kind == MarkdownSpan::Kind::Text && out.back().flags == flags
                && out.back().link == link)
                out.back().text += run;
            else
                out.push_back(MarkdownSpan{MarkdownSpan::Kind::Text, flags, link, run, {}});
            run.clear();
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size()) {
                const char32_t cp = QChar::surrogateToUcs4(c, text.at(i + 1));
                // The index is checked against the list, so a private-use character without a
                // formula stays ordinary text.
                if (cp >= kTokenBase && cp - kTokenBase < m_prot.formulas.size()) {
                    const Formula &f = m_prot.formulas[cp - kTokenBase];
                    ++i;
                    // Code can still contain tokens: protectMath gives up on a code span longer
                    // than kMaxFormula and scans its inside.
                    if ((flags & MarkdownSpan::Code) || !m_options.math) {
                        run += f.raw;
                        continue;
                    }
                    // The text gathered so far must go out before the formula to keep the order:
                    // "a $x$ b" gives a text, a math and another text span.
                    flush();
                    out.push_back(MarkdownSpan{f.display ? MarkdownSpan::Kind::DisplayMath : MarkdownSpan::Kind::Math,
                                               flags, link, f.source, {}});
                    continue;
                }
            }
            run += c;
        }
        flush();
    }

    // For places that hold plain strings, where no formula span can stand. Indented code needs it:
    // protectMath skips only fenced blocks and backtick spans, so "$x$" on a line indented by four
    // spaces arrives here as a token.
    QString restoreTokens(const QString &text) const
    {
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size()) {
                const char32_t cp = QChar::surrogateToUcs4(c, text.at(i + 1));
                if (cp >= kTokenBase && cp - kTokenBase < m_prot.formulas.size()) {
                    out += m_prot.formulas[cp - kTokenBase].raw;
                    ++i;
                    continue;
                }
            }
            out += c;
        }
        return out;
    }

    // The destination is decided in order: an open image takes everything as its description, then
    // an open code block collects raw characters, and only what remains becomes spans.
    int text(MD_TEXTTYPE type, const QString &text)
    {
        if (m_image > 0) {
            // Alternative text of an image.
            if (type == MD_TEXT_ENTITY)
                m_imageAlt += decodeEntity(text);
            else if (type == MD_TEXT_SOFTBR || type == MD_TEXT_BR)
                m_imageAlt += u' ';
            else
                m_imageAlt += restoreTokens(text);
            return 0;
        }
        if (!m_cell && !m_stack.empty() && top().kind == MarkdownBlockKind::CodeBlock) {
            top().code += restoreTokens(type == MD_TEXT_ENTITY ? decodeEntity(text) : text);
            return 0;
        }
        switch (type) {
        case MD_TEXT_BR:
            // Breaks carry no style or link. As they are not text spans, they also stop addText
            // from joining the words on either side.
            spans().push_back(MarkdownSpan{MarkdownSpan::Kind::LineBreak, 0, -1, {}, {}});
            break;
        case MD_TEXT_SOFTBR:
            spans().push_back(MarkdownSpan{MarkdownSpan::Kind::SoftBreak, 0, -1, {}, {}});
            break;
        case MD_TEXT_ENTITY:
            addText(spans(), decodeEntity(text), flags(), currentLink());
            break;
        case MD_TEXT_NULLCHAR:
            addText(spans(), QString(QChar(QChar::ReplacementCharacter)), flags(), currentLink());
            break;
        default:
            addText(spans(), text, flags(), currentLink());
            break;
        }
        return 0;
    }

    const Protected &m_prot;
    const MarkdownParseOptions &m_options;
    MarkdownDocument m_doc;
    std::vector<MarkdownBlock> m_stack;
    // Runs parallel to m_stack, one entry per open block; change both only through pushBlock and
    // popBlock.
    std::vector<bool> m_implicit;
    std::optional<MarkdownTableCell> m_cell;
    // Indices into the document's links for the open link spans, innermost last; -1 stands for a
    // refused target.
    std::vector<int> m_links;
    bool m_inHead = false;
    // Number of open containers beyond the depth limit, which have no entry on m_stack.
    int m_folded = 0;
    int m_em = 0;
    int m_strong = 0;
    int m_code = 0;
    int m_strike = 0;
    int m_image = 0;
    QString m_imageSrc;
    QString m_imageAlt;
};

// A formula contributes its source without delimiters, so "$x^2$" reads "x^2"; an image
// contributes its description, not its address.
void appendSpansText(const std::vector<MarkdownSpan> &spans, QString &out)
{
    for (const MarkdownSpan &s : spans) {
        switch (s.kind) {
        case MarkdownSpan::Kind::Text:
            out += s.text;
            break;
        case MarkdownSpan::Kind::Math:
        case MarkdownSpan::Kind::DisplayMath:
            out += s.text;
            break;
        case MarkdownSpan::Kind::Image:
            out += s.alt;
            break;
        case MarkdownSpan::Kind::LineBreak:
            out += u'\n';
            break;
        case MarkdownSpan::Kind::SoftBreak:
            out += u' ';
            break;
        }
    }
}

void appendBlockText(const MarkdownBlock &b, QString &out)
{
    // Starts a new line only when the output is neither empty nor already at one, so blocks are
    // separated by a single newline and the text never begins with one.
    auto line = [&out]() {
        if (!out.isEmpty() && !out.endsWith(u'\n'))
            out += u'\n';
    };
    switch (b.kind) {
    case MarkdownBlockKind::Paragraph:
    case MarkdownBlockKind::Heading:
        line();
        appendSpansText(b.spans, out);
        break;
    case MarkdownBlockKind::CodeBlock:
        line();
        out += b.code;
        break;
    case MarkdownBlockKind::Table:
        for (const auto &row : b.rows) {
            line();
            QStringList cells;
            for (const auto &cell : row) {
                QString c;
                appendSpansText(cell.spans, c);
                cells << c;
            }
            out += cells.join(QLatin1Char('\t'));
        }
        break;
    case MarkdownBlockKind::Rule:
        break;
    default:
        // Quotes, lists and items add no marker of their own: "- a" and "- b" give "a" and "b" on
        // two lines. In parsed documents the recursion stays shallow because kMaxDepth limits
        // nesting.
        for (const MarkdownBlock &child : b.children)
            appendBlockText(child, out);
        break;
    }
}

} // namespace

bool isAllowedLinkTarget(const QString &target, const QStringList &schemes)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return false;
    // Control characters and blanks inside a scheme can hide one from a URL parser.
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    // Serves the decision only; the target itself is not altered. "java", a tab and "script:" are
    // squeezed to "javascript:", which is then compared with the permitted schemes like any other.
    QString squeezed;
    for (const QChar c : t) {
        if (c.unicode() > 0x20 && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            squeezed += c;
    }
    const auto m = schemePattern.match(squeezed);
    if (!m.hasMatch()) {
        // No scheme at all: a host or a path, completed by the caller. A colon before any
        // slash still marks something scheme-like ("java script:").
        const qsizetype colon = squeezed.indexOf(u':');
        const qsizetype slash = squeezed.indexOf(u'/');
        // In "example.com/a:b" the slash at 11 precedes the colon at 13, so the colon belongs to
        // the path and the target passes. "1a:b" has a colon and no slash and is refused.
        return colon < 0 || (slash >= 0 && slash < colon);
    }
    const QString scheme = m.captured(1).toLower();
    // An empty list refuses every target that has a scheme, while those without one have already
    // been decided above.
    for (const QString &s : schemes) {
        if (s.compare(scheme, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

MarkdownDocument MarkdownDocument::parse(const QString &markdown, const MarkdownParseOptions &options)
{
    // With math off the text goes to md4c unchanged and the formula list is empty, so no character
    // can be taken for a token.
    Protected prot = options.math ? protectMath(markdown) : Protected{markdown, {}};
    // Runs once per formula before the tree is built and replaces only the source; raw stays as
    // written, so a formula shown in code is not affected.
    if (options.formulaPreprocessor) {
        for (Formula &f : prot.formulas)
            f.source = options.formulaPreprocessor(f.source);
    }
    Builder builder(prot, options);
    return builder.run();
}

QString MarkdownDocument::plainText() const
{
    QString out;
    for (const MarkdownBlock &b : blocks)
        appendBlockText(b, out);
    return out;
}

} // namespace kelvra
