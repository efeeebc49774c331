/*
 * Checks Markdown from source text to the widget on screen. The parser tests turn the block tree
 * and the text spans into short strings and compare them with table rows, so a failure prints as a
 * readable difference. The flow tests lay out text and formulas without a widget and measure lines
 * and rectangles, while the view tests show a real widget and drive it with mouse, keyboard,
 * clipboard and accessibility calls. Math fonts are loaded once before the tests, since the
 * formula cases depend on them. The runner at the end executes the whole class and returns its
 * result.
 */
#include "platform/text/markdown_document.h"
#include "platform/text/markdown_view.h"
#include "platform/text/math_fonts.h"
#include "platform/text/text_flow.h"
#include "platform/text/text_flow_view.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QFontMetricsF>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// Puts the details worth comparing into the name: heading level, first number of an ordered list,
// task state, table size as rows by columns. The switch has no default case, so a compiler can
// warn when a new kind is added without a name.
QString kindName(const MarkdownBlock &b)
{
    switch (b.kind) {
    case MarkdownBlockKind::Paragraph:
        return QStringLiteral("P");
    case MarkdownBlockKind::Heading:
        return QStringLiteral("H%1").arg(b.level);
    case MarkdownBlockKind::Quote:
        return QStringLiteral("Quote");
    case MarkdownBlockKind::List:
        return b.ordered ? QStringLiteral("OL%1").arg(b.start) : QStringLiteral("UL");
    case MarkdownBlockKind::ListItem:
        return b.task < 0 ? QStringLiteral("LI") : QStringLiteral("Task%1").arg(b.task);
    case MarkdownBlockKind::CodeBlock:
        return QStringLiteral("Code");
    case MarkdownBlockKind::Table:
        return QStringLiteral("Table%1x%2").arg(b.rows.size()).arg(b.rows.empty() ? 0 : b.rows.front().size());
    case MarkdownBlockKind::Rule:
        return QStringLiteral("Rule");
    }
    return {};
}

// Blocks as "Kind(children…)", e.g. "UL(LI(P) LI(P))".
QString shape(const std::vector<MarkdownBlock> &blocks)
{
    // Calls itself for the children, so nesting shows up as brackets: for "- a\n  - b\n- c" the
    // first item holds a paragraph and an inner list and gives "LI(P UL(LI(P)))". Table cells are
    // kept in rows, not in children, and do not appear.
    QStringList parts;
    for (const MarkdownBlock &b : blocks) {
        QString s = kindName(b);
        if (!b.children.empty())
            s += QLatin1Char('(') + shape(b.children) + QLatin1Char(')');
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}

// Spans as "T:text", with flags (S strong, E emphasis, C code, X struck), links (L0…),
// math (M: inline, D: display), images (I:url|alt) and breaks (BR, SB).
QString spansOf(const std::vector<MarkdownSpan> &spans)
{
    // Flags are appended in the fixed order S, E, C, X and then the link number, so the expected
    // strings must use it too. An emphasised formula x comes out as "ME:x".
    QStringList out;
    for (const MarkdownSpan &s : spans) {
        QString tag;
        switch (s.kind) {
        case MarkdownSpan::Kind::Text:
            tag = QStringLiteral("T");
            break;
        case MarkdownSpan::Kind::Math:
            tag = QStringLiteral("M");
            break;
        case MarkdownSpan::Kind::DisplayMath:
            tag = QStringLiteral("D");
            break;
        case MarkdownSpan::Kind::Image:
            tag = QStringLiteral("I");
            break;
        case MarkdownSpan::Kind::LineBreak:
            out << QStringLiteral("BR");
            continue;
        case MarkdownSpan::Kind::SoftBreak:
            out << QStringLiteral("SB");
            continue;
        }
        if (s.flags & MarkdownSpan::Strong)
            tag += u'S';
        if (s.flags & MarkdownSpan::Emphasis)
            tag += u'E';
        if (s.flags & MarkdownSpan::Code)
            tag += u'C';
        if (s.flags & MarkdownSpan::Strike)
            tag += u'X';
        if (s.link >= 0)
            tag += QStringLiteral("L%1").arg(s.link);
        // For an image, text holds the address and alt the description; a missing description
        // still leaves the bar, as in "I:b.png|".
        out << tag + u':' + s.text + (s.kind == MarkdownSpan::Kind::Image ? u'|' + s.alt : QString());
    }
    return out.join(QLatin1Char(' '));
}

// Follows the first child downwards until a block has spans, or a table is reached and its first
// cell is used. The result is a reference into doc, so the caller has to keep the document in a
// variable that outlives it.
const std::vector<MarkdownSpan> &firstSpans(const MarkdownDocument &doc)
{
    // Static, so that the reference returned for a document without spans stays valid after the
    // call.
    static const std::vector<MarkdownSpan> none;
    const std::vector<MarkdownBlock> *blocks = &doc.blocks;
    while (!blocks->empty()) {
        const MarkdownBlock &b = blocks->front();
        if (!b.spans.empty())
            return b.spans;
        if (b.kind == MarkdownBlockKind::Table && !b.rows.empty() && !b.rows.front().empty())
            return b.rows.front().front().spans;
        blocks = &b.children;
    }
    return none;
}

// Fixes the font family for paragraphs and headings, so that measured widths do not hang on the
// platform's default font.
MarkdownStyle testStyle()
{
    MarkdownStyle style = MarkdownStyle::standard(16, Qt::black);
    style.paragraph.families = {QStringLiteral("DejaVu Sans")};
    for (auto &h : style.headings)
        h.families = style.paragraph.families;
    return style;
}

TextRunStyle runStyle(qreal px = 16)
{
    TextRunStyle s;
    s.font.setFamilies({QStringLiteral("DejaVu Sans")});
    s.font.setPixelSize(int(px));
    return s;
}

// A widget whose size hint can change after it was built, as a loading image does.
class FakeImage : public QWidget {
public:
    explicit FakeImage(QWidget *parent) : QWidget(parent) {}
    QSize sizeHint() const override { return m_size; }
    void setLoaded(QSize size)
    {
        // The size is stored before updateGeometry(), which makes the parent ask for the hint
        // again. For a visible widget that request arrives as a posted event, so the tests wait
        // for the new size instead of reading it at once.
        m_size = size;
        updateGeometry();
    }

private:
    QSize m_size{120, 40};
};

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase() before the rest. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestMarkdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void blocksFollowTheMarkdown_data();
    void blocksFollowTheMarkdown();
    void spansCarryStylesFormulasAndImages_data();
    void spansCarryStylesFormulasAndImages();
    void onlySafeLinkTargetsBecomeLinks_data();
    void onlySafeLinkTargetsBecomeLinks();
    void htmlIsShownAsText_data();
    void htmlIsShownAsText();
    void formulaPreprocessorRewritesFormulasOnly();
    void hostileInputStaysBounded();
    void flowGrowsAroundTallFormulas();
    void flowWrapsAndShrinksFormulas();
    void unitsWithASlashStayOnOneLine_data();
    void unitsWithASlashStayOnOneLine();
    void middleAlignmentCentresFormulasOnTheLine();
    void viewHeightFollowsWidthInAScrollArea();
    void clickingALinkReportsItsTarget();
    void selectionCopiesTextWithFormulaSources();
    void screenReadersGetTheTextAndLinks();
    void imagesComeFromTheBuilderAndReflow();
    void invalidFormulaShowsItsSource();
};

void TestMarkdown::initTestCase()
{
    // The formula tests need these fonts. When the check below fails in initTestCase(), Qt Test
    // runs none of the test functions.
    loadMathFonts(kelvra::test::buildDataPath(u"fonts"));
    QVERIFY(mathFontsAvailable());
}

void TestMarkdown::blocksFollowTheMarkdown_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("shape");
    QTest::newRow("paragraphs") << "um\n\ndois" << "P P";
    QTest::newRow("headings") << "# A\n## B\n###### F" << "H1 H2 H6";
    // Items of a tight list still hold a paragraph block, although HTML output would write their
    // text without one.
    QTest::newRow("tight list") << "- a\n- b" << "UL(LI(P) LI(P))";
    QTest::newRow("ordered from 3") << "3. a\n4. b" << "OL3(LI(P) LI(P))";
    QTest::newRow("nested list") << "- a\n  - b\n- c" << "UL(LI(P UL(LI(P))) LI(P))";
    QTest::newRow("tasks") << "- [ ] a\n- [x] b" << "UL(Task0(P) Task1(P))";
    QTest::newRow("quote") << "> citação\n> continua" << "Quote(P)";
    QTest::newRow("code") << "```cpp\nint x;\n```" << "Code";
    // The line of dashes is not a row: the header and two body rows give 3, with 2 columns.
    QTest::newRow("table") << "| a | b |\n|---|:-:|\n| 1 | 2 |\n| 3 | 4 |" << "Table3x2";
    QTest::newRow("rule") << "a\n\n---\n\nb" << "P Rule P";
    QTest::newRow("display formula paragraph") << "$$x^2$$" << "P";
    QTest::newRow("empty") << "" << "";
}

void TestMarkdown::blocksFollowTheMarkdown()
{
    QFETCH(QString, markdown);
    QFETCH(QString, shape);
    const MarkdownDocument doc = MarkdownDocument::parse(markdown);
    // The leading :: is needed because QFETCH declared a local variable shape that hides the
    // function.
    QCOMPARE(::shape(doc.blocks), shape);
    if (shape == QLatin1String("Code")) {
        QCOMPARE(doc.blocks.front().code, QStringLiteral("int x;"));
        QCOMPARE(doc.blocks.front().info, QStringLiteral("cpp"));
    }
    if (shape.startsWith(QLatin1String("Table"))) {
        QCOMPARE(doc.blocks.front().headRows, 1);
        // Cell [1][1] is the 2 in the first body row; it takes its centring from the :-: in the
        // second column of the delimiter line.
        QCOMPARE(doc.blocks.front().rows[1][1].alignment, Qt::AlignHCenter);
    }
}

void TestMarkdown::spansCarryStylesFormulasAndImages_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("spans");
    // Spaces around a word belong to the plain span next to it. The span " e " prints as "T: e ",
    // and the joining space follows, which is why two spaces stand before the next tag.
    QTest::newRow("emphasis") << "**forte** e *ênfase* e `código` e ~~riscado~~"
                              << "TS:forte T: e  TE:ênfase T: e  TC:código T: e  TX:riscado";
    // The underscores and asterisks could be taken for emphasis, so the formula has to win over
    // inline markup or its source would lose characters.
    QTest::newRow("inline formula keeps markdown characters")
        << "Seja $a_1 * b_2$ e $c*d$." << "T:Seja  M:a_1 * b_2 T: e  M:c*d T:.";
    QTest::newRow("backslash parentheses") << R"(Com \(x^2\) aqui)" << "T:Com  M:x^2 T: aqui";
    QTest::newRow("display dollars") << "Antes $$\\frac{a}{b}$$ depois" << R"(T:Antes  D:\frac{a}{b} T: depois)";
    QTest::newRow("display brackets") << R"(\[ \sum_i x_i \])" << R"(D:\sum_i x_i)";
    QTest::newRow("display across lines") << "$$\na + b\n= c\n$$" << "D:a + b\n= c";
    // Pairing the two dollar signs would turn " 5,00 ou R" into a formula; the next row has the
    // same trap with "5 a ".
    QTest::newRow("reais are text") << "Custa R$ 5,00 ou R$10,00." << "T:Custa R$ 5,00 ou R$10,00.";
    QTest::newRow("amounts are text") << "de $5 a $10" << "T:de $5 a $10";
    QTest::newRow("escaped dollar") << R"(a \$5 e $b$)" << "T:a $5 e  M:b";
    QTest::newRow("formula in code stays code") << "`$x$` e $y$" << "TC:$x$ T: e  M:y";
    QTest::newRow("formula in emphasis") << "*seja $x$*" << "TE:seja  ME:x";
    QTest::newRow("image") << "![fig 1](figuras/a.png)" << "I:figuras/a.png|fig 1";
    QTest::newRow("image without alt") << "![](b.png)" << "I:b.png|";
    // Two spaces at the end of a line make the hard break and are dropped from the text, while a
    // plain line end gives SB.
    QTest::newRow("soft and hard breaks") << "um\ndois  \ntrês" << "T:um SB T:dois BR T:três";
    QTest::newRow("formula in table cell") << "| $x^2$ |\n|---|\n| a |" << "M:x^2";
    QTest::newRow("entities decoded") << "&lt;b&gt; &amp; &#233;" << "T:<b> & é";
    QTest::newRow("private-use characters are replaced") << QString::fromUcs4(U"a\U000F0000b") << QString::fromUcs4(U"T:a\uFFFDb");
}

void TestMarkdown::spansCarryStylesFormulasAndImages()
{
    QFETCH(QString, markdown);
    QFETCH(QString, spans);
    const MarkdownDocument doc = MarkdownDocument::parse(markdown);
    QCOMPARE(spansOf(firstSpans(doc)), spans);
}

void TestMarkdown::onlySafeLinkTargetsBecomeLinks_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("target");  // empty: shown as plain text
    QTest::newRow("https") << "[site](https://kelvra.app/x?y=1)" << "https://kelvra.app/x?y=1";
    QTest::newRow("http") << "[site](http://example.com)" << "http://example.com";
    QTest::newRow("mailto") << "[fale](mailto:ajuda@example.com)" << "mailto:ajuda@example.com";
    QTest::newRow("no scheme passes on") << "[rota](ciclo-de-estudos)" << "ciclo-de-estudos";
    QTest::newRow("autolink www") << "veja www.example.com hoje" << "http://www.example.com";
    QTest::newRow("autolink angle") << "<https://example.com>" << "https://example.com";
    QTest::newRow("javascript") << "[x](javascript:alert(1))" << "";
    QTest::newRow("javascript upper case") << "[x](JavaScript:alert(1))" << "";
    // The entity stands for the letter j, so decoding it gives the javascript address again; the
    // row below hides the same word with a tab.
    QTest::newRow("javascript as entity") << "[x](&#106;avascript:alert(1))" << "";
    QTest::newRow("javascript with a tab") << "[x](<java\tscript:alert(1)>)" << "";
    QTest::newRow("file") << "[x](file:///etc/passwd)" << "";
    QTest::newRow("data") << "[x](data:text/html,oi)" << "";
    QTest::newRow("custom scheme") << "[x](appRoute://ciclo)" << "";
    QTest::newRow("empty target") << "[x]()" << "";
}

void TestMarkdown::onlySafeLinkTargetsBecomeLinks()
{
    QFETCH(QString, markdown);
    QFETCH(QString, target);
    const MarkdownDocument doc = MarkdownDocument::parse(markdown);
    const auto &spans = firstSpans(doc);
    QVERIFY(!spans.empty());
    if (target.isEmpty()) {
        QVERIFY(doc.links.empty());
        // -1 means no link. With the table of links empty, an index of 0 or more would point at
        // nothing.
        for (const MarkdownSpan &s : spans)
            QCOMPARE(s.link, -1);
        // The text stays readable.
        QVERIFY(doc.plainText().contains(u'x'));
    } else {
        QCOMPARE(int(doc.links.size()), 1);
        QCOMPARE(doc.links.front().href, target);
        QVERIFY(std::any_of(spans.begin(), spans.end(), [](const MarkdownSpan &s) { return s.link == 0; }));
    }
    // A caller can widen the schemes, e.g. for its own in-app routes.
    MarkdownParseOptions withRoutes;
    // The scheme is listed in lower case but matches appRoute in the address. The options apply to
    // this one parse; the default parse above refuses the same link.
    withRoutes.linkSchemes << QStringLiteral("approute");
    if (markdown.contains(QLatin1String("appRoute")))
        QCOMPARE(MarkdownDocument::parse(markdown, withRoutes).links.size(), size_t(1));
}

void TestMarkdown::formulaPreprocessorRewritesFormulasOnly()
{
    MarkdownParseOptions options;
    QStringList seen;
    // The hook gets the formula source without its dollar signs, and what it returns is stored in
    // the span. The list is captured by reference so the calls can be checked afterwards.
    options.formulaPreprocessor = [&seen](const QString &source) {
        seen << source;
        return QString(source).replace(QLatin1String("\\sen"), QLatin1String("\\sin"));
    };
    const QString markdown = QStringLiteral("O \\sen de $\\sen x$ e `$\\sen y$`:\n\n$$ \\sen^2 z $$");
    const MarkdownDocument doc = MarkdownDocument::parse(markdown, options);
    // The same \sen stays as it was in plain text and in code. The last span is the text ":",
    // which prints as "T::".
    QCOMPARE(spansOf(doc.blocks.at(0).spans), QStringLiteral("T:O \\sen de  M:\\sin x T: e  TC:$\\sen y$ T::"));
    QCOMPARE(spansOf(doc.blocks.at(1).spans), QStringLiteral("D:\\sin^2 z"));
    // Each formula once, trimmed; neither the text around them nor code reaches it.
    QCOMPARE(seen.size(), 2);
    // The source was written with a space on each side, so this also shows that trimming comes
    // before the hook.
    QVERIFY(seen.contains(QStringLiteral("\\sen^2 z")));
    QVERIFY(!seen.contains(QStringLiteral("O \\sen de ")));
}

void TestMarkdown::htmlIsShownAsText_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("text");
    QTest::newRow("inline tags") << "<b>negrito</b> e <i>x</i>" << "<b>negrito</b> e <i>x</i>";
    QTest::newRow("script block") << "<script>alert(1)</script>" << "<script>alert(1)</script>";
    QTest::newRow("image tag") << "<img src=x onerror=alert(1)>" << "<img src=x onerror=alert(1)>";
    QTest::newRow("comment") << "a <!-- oculto --> b" << "a <!-- oculto --> b";
}

void TestMarkdown::htmlIsShownAsText()
{
    QFETCH(QString, markdown);
    QFETCH(QString, text);
    const MarkdownDocument doc = MarkdownDocument::parse(markdown);
    // Both the parsed document and the view are compared, since the view builds its own text from
    // the same source.
    QCOMPARE(doc.plainText(), text);
    MarkdownView view;
    view.setMarkdown(markdown);
    QCOMPARE(view.plainText(), text);
}

void TestMarkdown::hostileInputStaysBounded()
{
    auto depth = [](const std::vector<MarkdownBlock> &blocks) {
        // std::function lets the lambda call itself through d. An empty list has depth 0 and a
        // single paragraph depth 1.
        std::function<int(const std::vector<MarkdownBlock> &)> d = [&](const std::vector<MarkdownBlock> &bs) {
            int best = 0;
            for (const MarkdownBlock &b : bs)
                best = std::max(best, 1 + d(b.children));
            return best;
        };
        return d(blocks);
    };
    // Thousands of nested quotes or lists fold into a bounded tree that keeps the text.
    const MarkdownDocument quotes = MarkdownDocument::parse(QString(3000, u'>') + QStringLiteral(" fundo"));
    QVERIFY(depth(quotes.blocks) <= 40);
    QVERIFY(quotes.plainText().contains(QStringLiteral("fundo")));
    QString lists;
    // Item i is indented by 2 * i spaces, which nests it in the item before it; the last one has
    // 798 spaces in front.
    for (int i = 0; i < 400; ++i)
        lists += QString(i * 2, u' ') + QStringLiteral("- item\n");
    const MarkdownDocument nested = MarkdownDocument::parse(lists);
    QVERIFY(depth(nested.blocks) <= 40);
    QCOMPARE(nested.plainText().count(QStringLiteral("item")), 400);
    // Delimiters that never close stay text.
    const MarkdownDocument dollars = MarkdownDocument::parse(QStringLiteral("$a ").repeated(20000));
    // 20000 pieces of 3 characters make 60000; the final space is stripped, which leaves 59999.
    QCOMPARE(dollars.plainText().size(), 3 * 20000 - 1);
    const MarkdownDocument ticks = MarkdownDocument::parse(QStringLiteral("`` a ").repeated(20000));
    QVERIFY(!ticks.blocks.empty());
    MarkdownView view;
    view.setMarkdown(QString(3000, u'>') + QStringLiteral(" fundo"));
    QVERIFY(view.heightForWidth(300) > 0);
}

void TestMarkdown::flowGrowsAroundTallFormulas()
{
    const TextRunStyle style = runStyle();
    TextFlow plain;
    plain.addText(QStringLiteral("texto simples"), style);
    const qreal plainHeight = plain.layout(400);

    TextFlow inlineSmall;
    inlineSmall.addText(QStringLiteral("seja "), style);
    inlineSmall.addFormula(MathFormula::typeset(QStringLiteral("x"), MathStyle::Text, 16), QStringLiteral("$x$"), style, style);
    // An inline x fits within the ascent and descent of the font, so the line must not grow at
    // all.
    QCOMPARE(inlineSmall.layout(400), plainHeight);

    TextFlow tall;
    tall.addText(QStringLiteral("seja "), style);
    const MathFormula frac = MathFormula::typeset(QStringLiteral(R"(\dfrac{\dfrac{a}{b}}{c})"), MathStyle::Display, 16);
    tall.addFormula(frac, QStringLiteral("$f$"), style, style);
    tall.addText(QStringLiteral(" fim"), style);
    const qreal tallHeight = tall.layout(400);
    QCOMPARE(tall.lineCount(), 1);
    QVERIFY(tallHeight >= frac.height());
    // The text baseline moves down to make room above it.
    QVERIFY(tall.firstBaseline() >= frac.ascent());

    TextFlow display;
    display.addText(QStringLiteral("antes"), style);
    display.addDisplayFormula(frac, QStringLiteral("$$f$$"), style);
    display.addText(QStringLiteral("depois"), style);
    display.layout(400);
    // A display formula takes a line of its own, and the text gains a newline before and after it
    // though none was added here.
    QCOMPARE(display.lineCount(), 3);
    QCOMPARE(display.text(), QStringLiteral("antes\n$$f$$\ndepois"));
}

void TestMarkdown::flowWrapsAndShrinksFormulas()
{
    const TextRunStyle style = runStyle();
    TextFlow flow;
    for (int i = 0; i < 20; ++i) {
        flow.addText(QStringLiteral("palavra "), style);
        flow.addFormula(MathFormula::typeset(QStringLiteral("x_%1").arg(i), MathStyle::Text, 16),
                        QStringLiteral("$x_%1$").arg(i), style, style);
        flow.addText(QStringLiteral(", "), style);
    }
    flow.layout(200);
    QVERIFY(flow.lineCount() > 5);
    // Every character maps back: hit testing the end lands at the end.
    QCOMPARE(flow.hitTest(QPointF(1000, flow.height() - 1)), flow.length());
    QVERIFY(flow.text().startsWith(QStringLiteral("palavra $x_0$, palavra $x_1$")));

    // A formula wider than the line shrinks to it instead of overflowing or wrapping.
    TextFlow wide;
    const MathFormula f = MathFormula::typeset(QStringLiteral(R"(a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p)"), MathStyle::Text, 16);
    wide.addFormula(f, QStringLiteral("$…$"), style, style);
    // Half the natural width forces a scale of about one half. The rectangle of character 0 below
    // shows it, because that rectangle covers the formula as a whole.
    const qreal h = wide.layout(f.width() / 2);
    QCOMPARE(wide.lineCount(), 1);
    QVERIFY(h <= std::max(f.height(), 30.0));
    QVERIFY(std::abs(wide.characterRect(0).width() - f.width() / 2) < 1.0);
    // Measuring the natural width leaves the laid-out lines as they were.
    QVERIFY(wide.naturalWidth() >= f.width() - 1);
    QVERIFY(std::abs(wide.characterRect(0).width() - f.width() / 2) < 1.0);
    // Laying out again at the same width must give the same height, so the shrinking does not
    // build up from one call to the next.
    QCOMPARE(wide.layout(f.width() / 2), h);
}

void TestMarkdown::unitsWithASlashStayOnOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whole"); // the piece no line may cut
    QTest::newRow("acceleration") << "acelera a 2 m/s² durante 5 s" << "m/s²";
    QTest::newRow("speed") << "anda a 60 km/h na estrada" << "km/h";
    QTest::newRow("fraction") << "metade é 1/2 do total" << "1/2";
}

// A unit or a fraction written with a slash is one piece for line breaking: at any width
// no line ends inside it, the narrowest the flow gets is no narrower than it, and the
// copied text is the text given.
void TestMarkdown::unitsWithASlashStayOnOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, whole);
    const TextRunStyle style = runStyle();
    TextFlow flow;
    flow.addText(text, style);
    QCOMPARE(flow.text(), text);
    const qreal pieceWidth = QFontMetricsF(style.font).horizontalAdvance(whole);
    QVERIFY2(flow.minimumWidth() >= pieceWidth - 0.5, qPrintable(QString::number(flow.minimumWidth())));
    const qreal natural = flow.naturalWidth();
    // Starts at the tightest width the piece fits in and goes up in steps of 3 px; from the
    // natural width on, nothing has to wrap.
    for (qreal width = pieceWidth; width < natural; width += 3) {
        flow.layout(width);
        // The piece's characters all sit on one line.
        const int at = int(flow.text().indexOf(whole));
        QVERIFY(at >= 0);
        const qreal top = flow.characterRect(at).top();
        QCOMPARE(flow.characterRect(at + int(whole.size()) - 1).top(), top);
    }
}

void TestMarkdown::middleAlignmentCentresFormulasOnTheLine()
{
    const TextRunStyle style = runStyle(16);
    // Tall above its baseline and nothing below it.
    const MathFormula tall = MathFormula::typeset(QStringLiteral("A^{B^{C^{D^{E}}}}"), MathStyle::Display, 24);
    // Guards the premise of the test: a formula this lopsided is what makes the two alignments
    // differ measurably.
    QVERIFY(tall.ascent() > 3 * tall.descent());
    auto build = [&](FormulaAlignment alignment) {
        TextFlow flow;
        flow.setFormulaAlignment(alignment);
        flow.addText(QStringLiteral("vetor "), style);
        flow.addFormula(tall, QStringLiteral("$v$"), style, style);
        flow.layout(400);
        return flow;
    };
    const QFontMetricsF fm(style.font);
    // Distance from the text's middle to the line's top and to its bottom.
    auto imbalance = [&](const TextFlow &flow) {
        const qreal textMiddle = flow.firstBaseline() - (fm.ascent() - fm.descent()) / 2;
        return std::abs((flow.height() - textMiddle) - textMiddle);
    };
    TextFlow baseline = build(FormulaAlignment::Baseline);
    TextFlow middle = build(FormulaAlignment::Middle);
    QVERIFY(baseline.height() >= tall.height());
    QVERIFY(middle.height() >= tall.height());
    // Centred: the formula reaches as far above the text's middle as below it.
    QVERIFY(imbalance(middle) < 2.0);
    // On the baseline the formula rises far above the text with little below it. The imbalance
    // must be large here, which proves that the measure can tell the two modes apart.
    QVERIFY(imbalance(baseline) > 10.0);

    TextFlowView view;
    TextFlow flow;
    for (int i = 0; i < 12; ++i)
        flow.addText(QStringLiteral("texto longo "), style);
    view.setFlow(std::move(flow));
    QVERIFY(view.heightForWidth(100) > view.heightForWidth(400));
    QCOMPARE(view.accessibleName(), QStringLiteral("texto longo ").repeated(12));
}

void TestMarkdown::viewHeightFollowsWidthInAScrollArea()
{
    QString text;
    // arg(i) replaces both %1 markers, so the sentence number and the exponent are the same.
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("Frase número %1 com uma fórmula $x^{%1}$. ").arg(i);
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *view = new MarkdownView;
    view->setMarkdownStyle(testStyle());
    view->setMarkdown(text);
    layout->addWidget(view);
    layout->addStretch();
    // From here the area owns the content, and the content owns the view through its layout, so
    // nothing is deleted by hand.
    area.setWidget(content);
    area.resize(420, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const int narrow = view->heightForWidth(200);
    const int wide = view->heightForWidth(600);
    // A third of the width needs about three times the lines; only twice the height is asked for,
    // to leave room for uneven wrapping.
    QVERIFY(narrow > wide * 2);
    QTRY_COMPARE(view->height(), view->heightForWidth(view->width()));
    QVERIFY(view->width() < 420);
    // Taller than the viewport: the area scrolls.
    QVERIFY(content->height() > area.viewport()->height());
}

void TestMarkdown::clickingALinkReportsItsTarget()
{
    MarkdownView view;
    view.setMarkdownStyle(testStyle());
    view.setMarkdown(QStringLiteral("Leia [o guia](https://kelvra.app/guia) ou [isto](javascript:alert(1)) agora."));
    view.resize(500, view.heightForWidth(500));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &MarkdownView::linkActivated);
    // Just one of the two links in the source is accepted; the javascript one is left as text.
    QCOMPARE(view.linkCount(), 1);
    const QList<QRectF> rects = view.linkRects(0);
    QVERIFY(!rects.isEmpty());
    QTest::mouseClick(&view, Qt::LeftButton, {}, rects.first().center().toPoint());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("https://kelvra.app/guia"));
    // The refused link is ordinary text: clicking it reports nothing.
    const QString plain = view.plainText();
    QVERIFY(plain.contains(QStringLiteral("isto")));
    const QRectF after = rects.last();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(int(after.right() + 40), int(after.center().y())));
    QCOMPARE(spy.count(), 1);
    // A drag that starts on a link selects instead of following it.
    const QPoint start = rects.first().center().toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    // A move changes no button, hence NoButton, but the left button must be listed as held for the
    // view to see a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(60, 0)), view.mapToGlobal(QPointF(start + QPoint(60, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, start + QPoint(60, 0));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!view.selectedText().isEmpty());
}

void TestMarkdown::selectionCopiesTextWithFormulaSources()
{
    MarkdownView view;
    view.setMarkdownStyle(testStyle());
    view.setMarkdown(QStringLiteral("# Título\n\nA área é $A = \\pi r^2$ metros.\n\n- item"));
    view.resize(500, view.heightForWidth(500));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.selectAll();
    const QString all = view.selectedText();
    // Blocks are joined by one newline, the heading and list markers are left out, and the formula
    // comes back as its source with the dollar signs.
    QCOMPARE(all, QStringLiteral("Título\nA área é $A = \\pi r^2$ metros.\nitem"));
    view.setFocus();
    QTest::keySequence(&view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), all);

    // Double-clicking a word selects it.
    view.clearSelection();
    QVERIFY(view.selectedText().isEmpty());
    MarkdownView single;
    single.setMarkdownStyle(testStyle());
    single.setMarkdown(QStringLiteral("palavra"));
    single.resize(300, single.heightForWidth(300));
    single.show();
    QVERIFY(QTest::qWaitForWindowExposed(&single));
    QTest::mouseDClick(&single, Qt::LeftButton, {}, QPoint(10, single.height() / 2));
    QCOMPARE(single.selectedText(), QStringLiteral("palavra"));

    // Not selectable: a drag selects nothing.
    single.setSelectable(false);
    QTest::mousePress(&single, Qt::LeftButton, {}, QPoint(2, single.height() / 2));
    QTest::mouseRelease(&single, Qt::LeftButton, {}, QPoint(80, single.height() / 2));
    // Selecting by code is refused too. The word picked by the double click was selected before
    // setSelectable(false), so an empty result also shows that it was dropped.
    single.selectAll();
    QVERIFY(single.selectedText().isEmpty());
}

void TestMarkdown::screenReadersGetTheTextAndLinks()
{
    MarkdownView view;
    view.setMarkdownStyle(testStyle());
    view.setMarkdown(QStringLiteral("Veja [a ajuda](https://kelvra.app/ajuda) sobre $x^2$."));
    view.resize(500, view.heightForWidth(500));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Veja a ajuda sobre $x^2$."));
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Veja a ajuda sobre $x^2$."));
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface *link = iface->child(0);
    QVERIFY(link);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("a ajuda"));
    // Accessible rectangles are in screen coordinates and are mapped back before the check.
    QVERIFY(view.rect().contains(view.mapFromGlobal(link->rect().center())));
    QSignalSpy spy(&view, &MarkdownView::linkActivated);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("https://kelvra.app/ajuda"));
}

void TestMarkdown::imagesComeFromTheBuilderAndReflow()
{
    MarkdownView view;
    view.setMarkdownStyle(testStyle());
    QStringList built;
    // QPointer turns null when the widget is destroyed, so the check below also shows that the
    // view kept it alive.
    QPointer<FakeImage> image;
    // Set before the text, because the builder is called while setMarkdown() runs: the list is
    // checked right after that call.
    view.setImageBuilder([&](const QString &url, const QString &alt, QWidget *parent) -> QWidget * {
        built << url + u'|' + alt;
        image = new FakeImage(parent);
        return image;
    });
    view.setMarkdown(QStringLiteral("Antes do gráfico.\n\n![gráfico](https://example.com/g.png)\n\nDepois."));
    QCOMPARE(built, QStringList{QStringLiteral("https://example.com/g.png|gráfico")});
    view.resize(400, view.heightForWidth(400));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(image);
    QCOMPARE(image->parentWidget(), &view);
    QCOMPARE(image->size(), QSize(120, 40));
    // Between the two paragraphs.
    const QRect g = image->geometry();
    QVERIFY(g.top() > 10);
    QVERIFY(g.bottom() < view.height() - 10);
    // Taken before the size changes. The image grows from 40 to 200 px in height, so the whole
    // view must grow by 160 and the text around it must keep its height.
    const int before = view.heightForWidth(400);
    image->setLoaded(QSize(300, 200));
    QTRY_COMPARE(image->size(), QSize(300, 200));
    QCOMPARE(view.heightForWidth(400), before + 160);
    // Wider than the text: scaled to its width.
    image->setLoaded(QSize(800, 400));
    // 800 px has to fit into 400, a factor of one half, so the height goes from 400 to 200.
    QTRY_COMPARE(image->width(), 400);
    QCOMPARE(image->height(), 200);

    // Without a builder an image is its alternative text.
    MarkdownView plain;
    plain.setMarkdown(QStringLiteral("![gráfico](g.png)"));
    QCOMPARE(plain.plainText(), QStringLiteral("gráfico"));
}

void TestMarkdown::invalidFormulaShowsItsSource()
{
    MarkdownView view;
    view.setMarkdownStyle(testStyle());
    // The first formula leaves a brace open and the second uses an unknown command; in both cases
    // the reader still gets the source.
    view.setMarkdown(QStringLiteral("Erro em $\\frac{1}{$ e em $$\\foo$$ aqui."));
    QVERIFY(view.plainText().contains(QStringLiteral("\\frac{1}{")));
    QVERIFY(view.plainText().contains(QStringLiteral("\\foo")));
    // The clean-up hook sees every formula before it is typeset.
    QStringList seen;
    MarkdownRenderOptions options;
    options.mathPreprocessor = [&](const QString &tex) {
        seen << tex;
        return QString(tex).replace(QStringLiteral("\\sen"), QStringLiteral("\\sin"));
    };
    view.setRenderOptions(options);
    // Clears what the hook may have recorded while the options were applied to the text already
    // set, so that the list covers the next text alone.
    seen.clear();
    view.setMarkdown(QStringLiteral("$\\sen x$ e $$y$$"));
    // One call per formula, in document order and without the dollar signs, for inline and display
    // alike.
    QCOMPARE(seen, (QStringList{QStringLiteral("\\sen x"), QStringLiteral("y")}));
}

#include "tst_markdown.moc"

// qExec() returns 0 when the tests pass and a non-zero value otherwise, so the result can serve as
// an exit code. The caller has to create the QApplication first, since the tests build widgets.
int runMarkdownTests(int argc, char **argv)
{
    TestMarkdown t;
    return QTest::qExec(&t, argc, argv);
}
