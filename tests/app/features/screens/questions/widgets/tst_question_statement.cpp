// Plain question texts with formulas: which inline formulas take the display style, how a
// text becomes blocks, the red source of a refused formula, and the shared cache of built
// texts (its key, its eviction, and views that draw the same content).

#include "core/widgets/block_math.h"
#include "core/widgets/zoomable_image.h"
#include "core/widgets/questions/question/formula_error_view.h"
#include "core/widgets/questions/question/math_text_view.h"
#include "core/widgets/questions/question/question_markdown_content.h"
#include "core/widgets/questions/question/question_statement.h"
#include "core/widgets/questions/question/question_statement_cache.h"
#include "platform/text/text_flow_view.h"
#include "platform/ui/tokens.h"
#include "question_views_support.h"
#include "support/multi_test.h"

#include <QImage>
#include <QTest>

using namespace kelvra;
using Kind = MathTextBlock::Kind;

// Checks how a question text is turned into drawable blocks and how the built result is shared.
// Some tests work without widgets, passing a key to MathTextContent::build or to the cache and
// inspecting the blocks or pointers that come back. Others place QuestionStatement widgets in a
// test host and look at the view found inside them. The cache is a single instance shared by the
// whole process, so its size checks hold only because it is emptied before every test function and
// data row.
Q_DECLARE_METATYPE(QList<kelvra::MathTextBlock::Kind>)

namespace {

// Builds a key with fixed defaults, so a test names only the field it varies. The fields are
// filled by position and must follow the declaration order of MathTextKey.
MathTextKey keyFor(const QString &text, qreal size = 16, QRgb color = 0xFFFFFFFF)
{
    return MathTextKey{text, size, color, true, std::nullopt, false};
}

// Reduces the built content to its sequence of block kinds, so one comparison covers both the
// number of blocks and their order.
QList<Kind> kindsOf(const MathTextContent &content)
{
    QList<Kind> out;
    for (const MathTextBlock &b : content.blocks)
        out << b.kind;
    return out;
}

} // namespace

class TestQuestionStatement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }
    // Runs before each test function and each data row. Without it, entries left by an earlier
    // test would upset the exact sizes expected below.
    void init() { QuestionStatementCache::instance().clear(); }

    void heavyMath_data();
    void heavyMath();
    void textBecomesBlocks_data();
    void textBecomesBlocks();
    void aRefusedFormulaShowsItsSourceInRed();
    void cacheKeepsColourAndSizeApart();
    void cacheDropsTheEntryUsedLongestAgo();
    void viewsShareTheBuiltContentAndFollowTheScope();
    void markdownTextsLoseTheirImagesWhenImagesAreOff();
    void plainFormulasReadAsTextAndChemistryUpright();
};

// The rows pair commands that count as heavy with names that merely contain them: \overline begins
// like \over, \tfrac ends in frac, \liminf begins with lim and \iint ends in int. A plain
// substring search would fail the false rows.
void TestQuestionStatement::heavyMath_data()
{
    QTest::addColumn<QString>("tex");
    QTest::addColumn<bool>("heavy");
    QTest::newRow("frac") << "\\frac{1}{2}" << true;
    QTest::newRow("dfrac") << "\\dfrac{a}{b}" << true;
    QTest::newRow("lim") << "\\lim_{x\\to 0} f" << true;
    QTest::newRow("over as a command") << "{a \\over b}" << true;
    QTest::newRow("sum with subscript") << "\\sum_{i=1}^n i" << true;
    // A TeX command name ends at the first character that is not a letter, so \int2x is \int
    // followed by 2x and still counts.
    QTest::newRow("int before a digit") << "\\int2x" << true;
    QTest::newRow("overline") << "\\overline{AB}" << false;
    QTest::newRow("tfrac") << "\\tfrac{1}{2}" << false;
    QTest::newRow("liminf") << "\\liminf a_n" << false;
    QTest::newRow("iint") << "\\iint f" << false;
    QTest::newRow("plain") << "x^2 + 1" << false;
}

void TestQuestionStatement::heavyMath()
{
    QFETCH(QString, tex);
    QTEST(isHeavyMath(tex), "heavy");
}

void TestQuestionStatement::textBecomesBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("showImages");
    // A list of kinds can be a test column because its type is declared to the meta-type system at
    // the top.
    QTest::addColumn<QList<Kind>>("kinds");
    QTest::newRow("no formulas: one paragraph") << "Um texto simples." << true << QList<Kind>{Kind::Paragraph};
    QTest::newRow("inline formulas stay in the paragraph")
        << "Seja $x$ tal que $x^2 = 4$." << true << QList<Kind>{Kind::Paragraph};
    QTest::newRow("line breaks around a display formula make no empty paragraphs")
        << "Antes:\n\n$$a^2 + b^2 = c^2$$\n\nDepois." << true
        << QList<Kind>{Kind::Paragraph, Kind::Display, Kind::Paragraph};
    QTest::newRow("an image between paragraphs") << "Veja:\n![fig](https://example.org/f.png)\nAcima." << true
                                                 << QList<Kind>{Kind::Paragraph, Kind::Image, Kind::Paragraph};
    // The image splits the text in the row above into three blocks. With images off the same text
    // gives one paragraph, not two halves with a gap between them.
    QTest::newRow("images off leave no trace") << "Veja:\n![fig](https://example.org/f.png)\nAcima." << false
                                               << QList<Kind>{Kind::Paragraph};
    QTest::newRow("a price is no formula") << "Custa R$ 5,00." << true << QList<Kind>{Kind::Paragraph};
}

void TestQuestionStatement::textBecomesBlocks()
{
    QFETCH(QString, text);
    QFETCH(bool, showImages);
    // The key is copied from the defaults and only showImages is changed, so the rows differ in
    // text and image setting alone.
    MathTextKey key = keyFor(text);
    key.showImages = showImages;
    const auto content = MathTextContent::build(key);
    QTEST(kindsOf(*content), "kinds");
    // The kinds alone would not reveal a line break left at the edge of a paragraph, which would
    // draw as an empty line. Only paragraphs are looked at here, through their flow.
    for (const MathTextBlock &b : content->blocks) {
        if (b.kind == Kind::Paragraph) {
            QVERIFY(!b.flow->text().startsWith(QLatin1Char('\n')));
            QVERIFY(!b.flow->text().endsWith(QLatin1Char('\n')));
        }
    }
}

void TestQuestionStatement::aRefusedFormulaShowsItsSourceInRed()
{
    test::BankHost host(500);
    QuestionStatement::Options options;
    auto *statement = host.place(new QuestionStatement(
        QStringLiteral("Válido $x+1$ e quebrado $\\frac{1}{$.\n\n$$\\badcommand{2} = y$$"), options));
    auto *text = qobject_cast<MathTextView *>(statement->content());
    QVERIFY(text);
    // The inline source is drawn in place of the formula, in the error colour.
    auto *paragraph = text->findChild<TextFlowView *>();
    QVERIFY(paragraph->flow().text().contains(QStringLiteral("\\frac{1}{")));
    // The display piece is replaced by the red monospace view of its source.
    auto *error = text->findChild<FormulaErrorView *>();
    QVERIFY(error);
    QVERIFY(error->text().contains(QStringLiteral("\\badcommand")));
    QCOMPARE(error->palette().color(QPalette::WindowText), QColor(ui::color::Danger));
    // Compares the requested style hint, not the resolved family, so the result does not depend on
    // the fonts installed.
    QCOMPARE(error->font().styleHint(), QFont::Monospace);
    // Retries while events are processed, since showing and layout may finish only after the
    // widget is placed.
    QTRY_VERIFY(error->isVisible() && error->width() > 0);
}

void TestQuestionStatement::cacheKeepsColourAndSizeApart()
{
    QuestionStatementCache &cache = QuestionStatementCache::instance();
    const QString text = QStringLiteral("Se $a = 2$, então $a^2 = 4$.");
    const auto white = cache.get(keyFor(text, 16, 0xFFFFFFFF));
    // Compares addresses, not contents: a second request with an equal key must return the very
    // object built first.
    QCOMPARE(cache.get(keyFor(text, 16, 0xFFFFFFFF)).get(), white.get());
    const auto red = cache.get(keyFor(text, 16, 0xFFEF5350));
    const auto larger = cache.get(keyFor(text, 18.4, 0xFFFFFFFF));
    QVERIFY(red.get() != white.get() && larger.get() != white.get());
    // Four requests so far, but three entries: white at 16, red at 16 and white at 18.4. The
    // repeated white request added none.
    QCOMPARE(cache.size(), 3);
    MathTextKey images = keyFor(text);
    // The image height is part of the key even for a text without images, so this makes a fourth
    // entry.
    images.imageHeight = 160;
    QVERIFY(cache.get(images).get() != white.get());
    QCOMPARE(cache.size(), 4);
}

void TestQuestionStatement::cacheDropsTheEntryUsedLongestAgo()
{
    QuestionStatementCache &cache = QuestionStatementCache::instance();
    const auto first = keyFor(QStringLiteral("texto 0"));
    const auto second = keyFor(QStringLiteral("texto 1"));
    // Fills the cache exactly to capacity. Rounds 0 and 1 use the same texts as first and second,
    // so those two become the oldest entries, in that order.
    for (int i = 0; i < QuestionStatementCache::kCapacity; ++i)
        (void)cache.get(keyFor(QStringLiteral("texto %1").arg(i)));
    QCOMPARE(cache.size(), QuestionStatementCache::kCapacity);
    const auto kept = cache.get(first);  // used again: now the most recent
    (void)cache.get(keyFor(QStringLiteral("texto novo")));
    QCOMPARE(cache.size(), QuestionStatementCache::kCapacity);
    QVERIFY(cache.contains(first));
    // Reading first again left second as the oldest, so the new text pushes it out. The question
    // goes through contains because get would build a missing entry and hide the eviction.
    QVERIFY(!cache.contains(second));
    QCOMPARE(cache.get(first).get(), kept.get());
}

void TestQuestionStatement::viewsShareTheBuiltContentAndFollowTheScope()
{
    test::BankHost host(500);
    const QString text = QStringLiteral("Calcule $\\frac{1}{2} + x$ para $x = 1$.");
    QuestionStatement::Options options;
    auto *a = host.place(new QuestionStatement(text, options));
    auto *b = host.place(new QuestionStatement(text, options));
    auto contentOf = [](QuestionStatement *s) { return qobject_cast<MathTextView *>(s->content())->content(); };
    QCOMPARE(contentOf(a).get(), contentOf(b).get());
    QCOMPARE(QColor::fromRgba(contentOf(a)->key.color), QColor(Qt::white));
    QCOMPARE(QuestionStatementCache::instance().size(), 1);

    // A change of scale or theme builds new content under a new key; the old stays cached.
    host.notifier->setFontSize(QuestionsFontSize::small);
    // The base size 16 times 0.88 gives 14.08, and the key carries this scaled size.
    QCOMPARE(contentOf(a)->key.scaledSize, 16 * 0.88);
    host.notifier->setThemeMode(QuestionsThemeMode::light);
    QCOMPARE(contentOf(b)->key.color, 0xFF1C1C2Eu);
    QCOMPARE(contentOf(a).get(), contentOf(b).get());
    // One entry per distinct look, not per view: white at 16, white at 14.08 and the dark text
    // colour at 14.08. Two views with the same key add only one entry at each change.
    QCOMPARE(QuestionStatementCache::instance().size(), 3);

    // The paragraph is drawn: ink of the text colour on the light card.
    QTRY_VERIFY(a->height() > 0);
    QImage shot = a->grab().toImage();
    bool ink = false;
    for (int y = 0; y < shot.height() && !ink; ++y)
        for (int x = 0; x < shot.width() && !ink; ++x)
            ink = qAlpha(shot.pixel(x, y)) > 0 && qRed(shot.pixel(x, y)) < 0x60;
    QVERIFY(ink);

    // Outside any scope the default dark palette applies.
    QuestionStatement loose(text, options);
    QCOMPARE(QColor::fromRgba(qobject_cast<MathTextView *>(loose.content())->content()->key.color), QColor(Qt::white));
}

void TestQuestionStatement::markdownTextsLoseTheirImagesWhenImagesAreOff()
{
    test::BankHost host(500);
    QuestionStatement::Options options;
    options.isMarkdown = true;
    options.showImages = false;
    const QString text = QStringLiteral("Veja ![mapa](https://example.org/m.png) ao lado.");
    auto *statement = host.place(new QuestionStatement(text, options));
    QVERIFY(qobject_cast<QuestionMarkdownContent *>(statement->content()));
    QVERIFY(statement->findChildren<ZoomableImage *>().isEmpty());
    // Only the image markup is cut. The spaces on both sides of it stay, which is why two of them
    // meet in the result.
    QCOMPARE(QuestionStatement::withoutImages(text), QStringLiteral("Veja  ao lado."));
    options.showImages = true;
    // A second statement is built because the options are handed over at construction. It shows
    // that the text does yield an image when allowed, so the empty result above is due to the
    // option.
    auto *withImages = host.place(new QuestionStatement(text, options));
    QCOMPARE(withImages->findChildren<ZoomableImage *>().size(), 1);
    QCOMPARE(QuestionStatementCache::instance().size(), 0);  // Markdown is not cached here
}

KELVRA_TEST_CLASS(TestQuestionStatement)

// In running text (Today's question of the day, the bank) "$18$" is the text "18" and
// "$H_2O$" a formula, set upright by the typesetter.
void TestQuestionStatement::plainFormulasReadAsTextAndChemistryUpright()
{
    const QString text = QStringLiteral("Em $18$ g de $H_2O$ há $x^2$ mols.");
    const auto content = QuestionStatementCache::instance().get(keyFor(text));
    // A single block means that the number and both formulas stay within the running paragraph. It
    // also guards the access to the front block that follows.
    QCOMPARE(content->blocks.size(), std::size_t(1));
    const QString flowText = content->blocks.front().flow->text();
    // A formula keeps its source for copying ("$…$"); the number became plain text.
    QVERIFY(flowText.contains(QStringLiteral("18")));
    QVERIFY(!flowText.contains(QStringLiteral("$18$")));
    QVERIFY(flowText.contains(QStringLiteral("$H_2O$")));
    // Saves a picture only when the variable names a folder; otherwise the test ends here. The
    // result of saving is discarded, so a failed write does not fail the test.
    if (const QByteArray folder = qgetenv("KELVRA_SNAPSHOT_DIR"); !folder.isEmpty()) {
        test::BankHost host(420);
        auto *statement = host.place(new QuestionStatement(text, {}));
        QTRY_VERIFY(statement->width() > 0);
        (void)statement->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/plain-formulas.png"));
    }
}

#include "tst_question_statement.moc"
