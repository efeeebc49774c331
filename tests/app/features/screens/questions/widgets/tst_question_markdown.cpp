// Markdown statements: how a statement is cut into label, text and source blocks and the
// gaps between them, that the blocks view follows the bank scope, that a "$" stays text,
// and that a tapped link reaches the system only for web and mail addresses.

#include "core/widgets/questions/question/question_blocks.h"
#include "core/widgets/questions/question/question_link.h"
#include "core/widgets/questions/question/question_markdown.h"
#include "core/widgets/questions/question/question_markdown_content.h"
#include "core/widgets/questions/question/question_source_line.h"
#include "core/widgets/questions/question/question_text_label.h"
#include "platform/system/url_opener.h"
#include "platform/text/markdown_view.h"
#include "question_views_support.h"
#include "support/multi_test.h"

#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;
using K = QuestionBlockKind;

// Follows a Markdown statement from raw text to what a reader can see, select and tap. The
// splitter is tested as a plain function on strings; the content widget then stacks one view for
// each block it returns, and the single Markdown view is checked for style, literal characters,
// links and selection. Widgets placed in a host take theme and font size from its scope, so a test
// can change the notifier and read the view again. Tests that touch links first put a recording
// opener in place of the system's, and it has to stay in place while the link is activated.
Q_DECLARE_METATYPE(QList<kelvra::QuestionBlock>)

namespace {
// Gives four blocks: the bold line is a label, the two sentences about the game join into one
// text, the FONTE paragraph is a source and the last word is text again. The order matters to the
// gap test, which needs a text both after a label and after a source.
const QString kSituation = QStringLiteral(
    "**Situação**\n\nEm uma gincana, cada equipe ganha 3 pontos por vitória.\n\nA equipe Azul disputou 8 partidas."
    "\n\nFONTE: enunciado elaborado para este banco de exemplo.\n\nResponda.");
} // namespace

class TestQuestionMarkdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }

    void blocks_data();
    void blocks();
    void blocksAreMemoisedPerText();
    void contentStacksBlocksWithTheirGaps();
    void markdownFollowsTheScopeAndKeepsDollars();
    void linksOpenOnlyWebAndMail_data();
    void linksOpenOnlyWebAndMail();
    void aLinkInTheViewReachesTheOpener();
    void theCardsSelectionAreaMakesItsTextsSelectable();
};

// Each row pairs a raw statement with the blocks expected from it. Most of them pin one edge of
// the rules for labels, sources and paragraph breaks, where a small change in the pattern would
// turn a heading into text or the reverse.
void TestQuestionMarkdown::blocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QuestionBlock>>("expected");
    // The marker is cut off and the rest trimmed, so the spaces on both sides of the author do not
    // reach the source line.
    QTest::newRow("paragraph then source, trimmed")
        << QStringLiteral("Texto.\n\nFONTE:   Autor, 2020.  ")
        << QList<QuestionBlock>{{K::text, "Texto."}, {K::source, "Autor, 2020."}};
    // The marker is matched exactly, capitals and following space included. Neighbouring
    // paragraphs that are plain text become one block, joined by an empty line.
    QTest::newRow("source word in another case or without the space stays text")
        << QStringLiteral("A.\n\nFonte: B.\n\nFONTE:C.")
        << QList<QuestionBlock>{{K::text, "A.\n\nFonte: B.\n\nFONTE:C."}};
    QTest::newRow("a lone bold span is a label") << QStringLiteral("**Texto I**\n\nCorpo.")
                                                 << QList<QuestionBlock>{{K::label, "Texto I"}, {K::text, "Corpo."}};
    QTest::newRow("bold followed by words is text") << QStringLiteral("**Texto I** continua")
                                                    << QList<QuestionBlock>{{K::text, "**Texto I** continua"}};
    // The limit counts the characters between the asterisks: 60 of them still make a label
    // although the paragraph is 64 long, and 61 do not. Past the limit the asterisks stay, so
    // Markdown draws the text in bold.
    const QString sixty(60, QLatin1Char('a'));
    const QString sixtyOne(61, QLatin1Char('a'));
    QTest::newRow("a 60-character label") << QStringLiteral("**%1**").arg(sixty)
                                          << QList<QuestionBlock>{{K::label, sixty}};
    QTest::newRow("61 characters is text") << QStringLiteral("**%1**").arg(sixtyOne)
                                           << QList<QuestionBlock>{{K::text, QStringLiteral("**%1**").arg(sixtyOne)}};
    QTest::newRow("an asterisk inside is text") << QStringLiteral("**a*b**") << QList<QuestionBlock>{{K::text, "**a*b**"}};
    // Lines holding just spaces or a tab count as blank, and a run of them collapses to a single
    // empty line between paragraphs.
    QTest::newRow("blank lines with spaces and a tab join with one empty line")
        << QStringLiteral("Um.\n\n\nDois.\n \t\nTrês.") << QList<QuestionBlock>{{K::text, "Um.\n\nDois.\n\nTrês."}};
    // A carriage return between the line feeds keeps the paragraphs from being separated, so the
    // whole text stays one block and neither the label nor the source is recognised.
    QTest::newRow("CR-LF line ends are not cut") << QStringLiteral("**A**\r\n\r\nB\r\n\r\nFONTE: C")
                                                 << QList<QuestionBlock>{{K::text, "**A**\r\n\r\nB\r\n\r\nFONTE: C"}};
    // Blank input gives an empty list and not one empty block, so the content widget has nothing
    // to place.
    QTest::newRow("blank text") << QStringLiteral("  \n\n \t ") << QList<QuestionBlock>{};
}

void TestQuestionMarkdown::blocks()
{
    QFETCH(QString, text);
    QFETCH(QList<QuestionBlock>, expected);
    const QList<QuestionBlock> got = *splitQuestionBlocks(text);
    // The sizes are compared first because a failed QCOMPARE leaves the function, which keeps the
    // loop from indexing past the end of the expected list.
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].kind, expected[i].kind);
        QCOMPARE(got[i].text, expected[i].text);
    }
}

void TestQuestionMarkdown::blocksAreMemoisedPerText()
{
    // This handle is kept through the whole test. It keeps the first list alive after the memo has
    // dropped it, so the new list cannot land at the same address and make the pointer comparison
    // meaningless.
    const QuestionBlocks first = splitQuestionBlocks(kSituation);
    // The same pointer, and not just equal content, proves that the second call did not split the
    // text again.
    QCOMPARE(splitQuestionBlocks(kSituation).get(), first.get());
    // Past the memo's capacity the text is split again into a new list.
    for (int i = 0; i < kQuestionBlocksMemoCapacity; ++i)
        (void)splitQuestionBlocks(QStringLiteral("texto %1").arg(i));
    const QuestionBlocks again = splitQuestionBlocks(kSituation);
    QVERIFY(again.get() != first.get());
    // Dropping an entry costs time but must not change the result.
    QCOMPARE(*again, *first);
}

// The gap above a block depends on its kind and on the one before it: none above the first, 10
// between label and text, 8 between text and source, 20 when text resumes after a source.
void TestQuestionMarkdown::contentStacksBlocksWithTheirGaps()
{
    test::BankHost host(600);
    auto *content = host.place(new QuestionMarkdownContent(kSituation));
    QList<std::pair<K, int>> got;
    for (const auto &p : content->placed())
        got.append({p.kind, p.gapAbove});
    const QList<std::pair<K, int>> expected{{K::label, 0}, {K::text, 10}, {K::source, 8}, {K::text, 20}};
    QCOMPARE(got, expected);
    // The gaps are really there on screen, and the label shows in upper case.
    QTRY_VERIFY(content->placed()[1].view->y() >= content->placed()[0].view->geometry().bottom() + 10);
    // The cast relies on a label block being shown by a QuestionTextLabel. Upper case is applied
    // for display, accents included, while the block keeps its text as written.
    QCOMPARE(static_cast<QuestionTextLabel *>(content->placed()[0].view)->shownText(), QStringLiteral("SITUAÇÃO"));

    // One text block: the whole input, untrimmed, as one Markdown view.
    const QString single = QStringLiteral("  Um.\n\nDois.  ");
    auto *one = host.place(new QuestionMarkdownContent(single));
    QCOMPARE(one->placed().size(), 1);
    QCOMPARE(static_cast<QuestionMarkdown *>(one->placed()[0].view)->view()->markdown(), single);
    QCOMPARE(host.place(new QuestionMarkdownContent(QStringLiteral(" \n\n ")))->placed().size(), 0);
}

// A single newline must also survive as a line break, where plain Markdown would join the two
// lines with a space.
void TestQuestionMarkdown::markdownFollowsTheScopeAndKeepsDollars()
{
    test::BankHost host(600);
    auto *md = host.place(new QuestionMarkdown(QStringLiteral("Cada caderno custa R$ 12,00 e $x$ fica texto.\nNova linha.")));
    QCOMPARE(md->view()->markdownStyle().paragraph.color, QColor(Qt::white));
    QVERIFY(md->view()->plainText().contains(QStringLiteral("R$ 12,00 e $x$ fica texto.")));
    QVERIFY(md->view()->plainText().contains(QStringLiteral("texto.\nNova linha.")));

    // The view already exists when the notifier changes, so the next checks prove that it restyles
    // itself and does not just read the scope once when built.
    host.notifier->setThemeMode(QuestionsThemeMode::light);
    host.notifier->setFontSize(QuestionsFontSize::large);
    QCOMPARE(md->view()->markdownStyle().paragraph.color.rgba(), 0xFF1C1C2Eu);
    QCOMPARE(md->view()->markdownStyle().paragraph.size, 18.4);

    // Raw HTML is shown as written, never as markup.
    auto *html = host.place(new QuestionMarkdown(QStringLiteral("<b>negrito</b> <img src=x>")));
    QVERIFY(html->view()->plainText().contains(QStringLiteral("<b>negrito</b>")));

    // Outside any scope a view draws with the defaults, whatever the user stored.
    QuestionMarkdown loose(QStringLiteral("Solto."));
    QCOMPARE(loose.view()->markdownStyle().paragraph.color, QColor(Qt::white));
}

// Only http, https and mailto targets are expected to open. The refused ones include a path with
// no scheme, an empty target and one with a space in its host, which QUrl rejects as invalid.
void TestQuestionMarkdown::linksOpenOnlyWebAndMail_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.org/a?b=1" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("mailto") << "mailto:prof@example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "steam://run/1" << false;
    QTest::newRow("bare path") << "/usr/bin/xterm" << false;
    QTest::newRow("does not parse") << "http://exa mple.org" << false;
    QTest::newRow("empty") << "" << false;
}

void TestQuestionMarkdown::linksOpenOnlyWebAndMail()
{
    QFETCH(QString, target);
    QFETCH(bool, opened);
    system::RecordingUrlOpener opener;
    // The seam swaps the recorder in for as long as it lives. The recorder is declared first and
    // so outlives it, and no test run launches a real program.
    system::ScopedSeam<system::UrlOpener> seam(opener);
    QCOMPARE(openQuestionLink(target), opened);
    // The return value and the recorder must agree: a refusal that still reached the opener, or a
    // success that did not, fails here.
    QCOMPARE(!opener.opened.isEmpty(), opened);
    if (opened)
        QCOMPARE(opener.opened.front().toString(), target);
}

void TestQuestionMarkdown::aLinkInTheViewReachesTheOpener()
{
    system::RecordingUrlOpener opener;
    system::ScopedSeam<system::UrlOpener> seam(opener);
    test::BankHost host(600);
    auto *source = host.place(new QuestionSourceLine(
        QStringLiteral("[site](https://example.org/fonte) e [arquivo](file:///tmp/x)")));
    MarkdownView *view = source->text()->view();
    QCOMPARE(view->markdownStyle().paragraph.italic, true);
    // The refusal already happens when the text is laid out, so index 0 below is the web link and
    // there is no index 1.
    QCOMPARE(view->linkCount(), 1);  // the file link is no link at all
    view->activateLink(0);
    QCOMPARE(opener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/fonte"))});
}

// The same arguments build both views, so the only difference is the marked ancestor. The second
// view has no parent when it is constructed, so it must notice the area when it is added to the
// layout later.
void TestQuestionMarkdown::theCardsSelectionAreaMakesItsTextsSelectable()
{
    test::BankHost host(600);
    auto *alone = host.place(new QuestionMarkdown(QStringLiteral("Alternativa."), std::nullopt, false));
    QVERIFY(!alone->view()->isSelectable());

    auto *area = host.place(new QWidget);
    markSelectionArea(area);
    auto *layout = new QVBoxLayout(area);
    auto *inside = new QuestionMarkdown(QStringLiteral("Enunciado."), std::nullopt, false);
    layout->addWidget(inside);  // placed after it was built, as the card does
    inside->show();
    QVERIFY(isUnderSelectionArea(inside));
    QVERIFY(inside->view()->isSelectable());
    // Selecting for real shows that the flag has an effect, and that the selection holds the plain
    // text of the view.
    inside->view()->selectAll();
    QCOMPARE(inside->view()->selectedText(), QStringLiteral("Enunciado."));
}

KELVRA_TEST_CLASS(TestQuestionMarkdown)
#include "tst_question_markdown.moc"
