/*
 * Checks the printed answer key: how GabaritoBlock spreads questions over columns, which letters
 * and subtitle it picks, how GabaritoRow draws each circle, and how a long key runs over several
 * pages. The column and letter rules are called directly as static functions, while the circles
 * are painted into a recording device whose shapes and texts are turned back into short
 * descriptions. The paging check goes through PdfDocument's layout and reads the question range of
 * each placed part. Questions come from the small builders at the top, and the tests that draw or
 * lay out share one set of fonts loaded before the first of them.
 */
#include "core/services/pdf/widgets/gabarito_block.h"
#include "core/services/pdf/widgets/gabarito_rows.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_document.h"
#include "pdf_metatypes.h"
#include "questions_pdf_support.h"
#include "support/multi_test.h"

#include <QPainter>
#include <QTest>
#include <numeric>

using namespace kelvra;
using namespace kelvra::questions_pdf;

namespace {

// Makes one alternative per character of letters, in the order given, all with the same filler
// text. Leaving out correct stands for a question without a key, and leaving out chosen for one
// left blank.
PdfQuestion question(int number, const QString &letters, std::optional<QString> correct = std::nullopt,
                     std::optional<QString> chosen = std::nullopt)
{
    PdfQuestion q;
    q.number = number;
    for (const QChar c : letters)
        q.alternatives.append({QString(c), QStringLiteral("texto")});
    q.correctLetter = std::move(correct);
    q.chosenLetter = std::move(chosen);
    return q;
}

// Numbers start at 1 here, while the blocks speak of questions by their index from 0, so question
// 1 is index 0 in the expected lists.
QList<PdfQuestion> numbered(int count)
{
    QList<PdfQuestion> out;
    for (int i = 1; i <= count; ++i)
        out << question(i, QStringLiteral("ABCDE"));
    return out;
}

// An invalid colour means that nothing was recorded for that part and reads as "none". The upper
// case is needed because name() answers in lower case and the expected texts are written as
// #2E7D32.
QString hex(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexRgb).toUpper() : QStringLiteral("none");
}

} // namespace

// For each slot with a twin ending in _data, Qt Test runs the slot once per row. QFETCH finds a
// column by its name and exact type, so a renamed or retyped column must change in both places.
class TestPdfAnswerKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_fonts = test::pdfTestFonts(); }

    void columnsHoldTheRowsInListOrder_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("letters");
        QTest::addColumn<QList<int>>("perColumn");
        QTest::newRow("10: two columns of 5") << 10 << 5 << QList<int>{5, 5};
        // The columns fill to the rounded-up share before the next one starts: 15 over two gives 8
        // and then 7, and 16 over three gives 6, 6 and the 4 left over.
        QTest::newRow("15: two columns of 8 and 7") << 15 << 5 << QList<int>{8, 7};
        QTest::newRow("16: three columns of 6, 6 and 4") << 16 << 5 << QList<int>{6, 6, 4};
        QTest::newRow("1: the second column has its header only") << 1 << 5 << QList<int>{1, 0};
        QTest::newRow("16 with A to H: rows too wide for three columns") << 16 << 8 << QList<int>{8, 8};
    }

    void columnsHoldTheRowsInListOrder()
    {
        QFETCH(int, questions);
        QFETCH(int, letters);
        QFETCH(QList<int>, perColumn);
        const QList<QList<int>> columns =
            GabaritoBlock::columnsOf(0, questions, GabaritoBlock::columnCount(questions, letters));
        QList<int> sizes;
        QList<int> order;
        // The sizes show where the list is cut, and the joined columns show that no index is lost,
        // repeated or moved. Either check alone would let the other kind of mistake through.
        for (const QList<int> &c : columns) {
            sizes << int(c.size());
            order << c;
        }
        QCOMPARE(sizes, perColumn);
        QList<int> expected(questions);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(order, expected);
    }

    void lettersAndSubtitle_data()
    {
        QTest::addColumn<QList<PdfQuestion>>("questions");
        QTest::addColumn<QStringList>("letters");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("A to E with A to D: five letters in every row")
            << QList<PdfQuestion>{question(1, QStringLiteral("ABCDE")), question(2, QStringLiteral("DCBA"))}
            << QStringList{"A", "B", "C", "D", "E"} << QStringLiteral("· Registre sua resposta marcando a alternativa correta");
        // Capital C (67) comes before a (97) and b (98), so the order is not alphabetical
        // regardless of case. Only the first question has a correct letter, and that is enough to
        // change the subtitle for the whole key.
        QTest::newRow("sorted by character codes, keyed")
            << QList<PdfQuestion>{question(1, QStringLiteral("ba"), QStringLiteral("a")), question(2, QStringLiteral("C"))}
            << QStringList{"C", "a", "b"} << QStringLiteral("· Certa preenchida em verde; a sua, quando errou, em vermelho");
    }

    void lettersAndSubtitle()
    {
        QFETCH(QList<PdfQuestion>, questions);
        QFETCH(QStringList, letters);
        QFETCH(QString, subtitle);
        QCOMPARE(GabaritoBlock::letters(questions), letters);
        QCOMPARE(GabaritoBlock::subtitle(questions), subtitle);
    }

    void noAlternativesGiveNoTable()
    {
        PdfQuestion bare;
        // Questions that exist but have no alternatives, and no questions at all, both end in a
        // block of height zero rather than a title above an empty table.
        QCOMPARE(GabaritoBlock::build({bare, bare}, m_fonts)->heightFor(kMeasureWidth), 0.0);
        QCOMPARE(GabaritoBlock::build({}, m_fonts)->heightFor(kMeasureWidth), 0.0);
    }

    // Each circle as drawn, letter by letter: "fill/outline width/letter colour weight".
    void circlesAreDrawnByTheirCase_data()
    {
        QTest::addColumn<PdfQuestion>("question");
        QTest::addColumn<QStringList>("circles");
        const QString grey = QStringLiteral("none/#CBD5E1 0.7/#94A3B8 regular");
        // The fill tells the right letter and the 1.4 outline the chosen one. Here A is right but
        // not chosen, so it is filled with a 0.7 outline, and C is chosen but wrong, so it gets a
        // red 1.4 outline and no fill.
        QTest::newRow("right A, chose C")
            << question(1, QStringLiteral("ABCDE"), QStringLiteral("A"), QStringLiteral("C"))
            << QStringList{"#2E7D32/#2E7D32 0.7/#FFFFFF bold", grey, "none/#C62828 1.4/#C62828 regular", grey, grey};
        QTest::newRow("right A, chose A")
            << question(2, QStringLiteral("ABCDE"), QStringLiteral("A"), QStringLiteral("A"))
            << QStringList{"#2E7D32/#2E7D32 1.4/#FFFFFF bold", grey, grey, grey, grey};
        QTest::newRow("left blank: only the right circle")
            << question(3, QStringLiteral("ABCDE"), QStringLiteral("B"))
            << QStringList{grey, "#2E7D32/#2E7D32 0.7/#FFFFFF bold", grey, grey, grey};
        // The letters come from the table and not from the question, so a question with A to D
        // still gets a circle for E.
        QTest::newRow("bank paper: every circle grey, even the missing letter")
            << question(4, QStringLiteral("ABCD")) << QStringList{grey, grey, grey, grey, grey};
    }

    void circlesAreDrawnByTheirCase()
    {
        QFETCH(PdfQuestion, question);
        QFETCH(QStringList, circles);
        const QStringList letters{"A", "B", "C", "D", "E"};
        const documents::PdfUnitPtr row = GabaritoRow::build(question, letters, m_fonts);
        test::RecordingDevice device;
        {
            // The inner scope ends the painter before the recorded shapes and texts are read.
            QPainter painter(&device);
            row->paint(painter, QRectF(0, 0, 300, row->heightFor(300)));
        }
        const auto &engine = device.engine;
        // The circles are the 14-point shapes; the row's own box is wider.
        std::vector<test::RecordingPaintEngine::Shape> round;
        for (const auto &s : engine.shapes) {
            // The tolerance takes in any shape wider and higher than 12 and narrower and lower
            // than 16 points, which leaves room for the outline's width.
            if (std::abs(s.bounds.width() - 14) < 2 && std::abs(s.bounds.height() - 14) < 2)
                round.push_back(s);
        }
        QStringList drawn;
        for (const QString &letter : letters) {
            const auto text = std::find_if(engine.texts.begin(), engine.texts.end(),
                                           [&](const auto &t) { return t.text == letter; });
            QVERIFY2(text != engine.texts.end(), qPrintable(letter));
            QColor fill, outline;
            qreal width = 0;
            for (const auto &s : round) {
                // A letter belongs to the shape whose bounds, grown by one point, contain its
                // drawing position. Fill and outline are taken separately because a circle may be
                // recorded as two shapes, one with only a fill and one with only an outline.
                if (s.bounds.adjusted(-1, -1, 1, 1).contains(text->at)) {
                    if (s.fill.isValid())
                        fill = s.fill;
                    if (s.outline.isValid()) {
                        outline = s.outline;
                        width = s.outlineWidth;
                    }
                }
            }
            drawn << QStringLiteral("%1/%2 %3/%4 %5")
                         .arg(hex(fill), hex(outline), QString::number(width), hex(text->color),
                              text->weight >= QFont::Bold ? QStringLiteral("bold") : QStringLiteral("regular"));
        }
        QCOMPARE(drawn, circles);
    }

    // A key too long for one page body continues on the next pages: every question once,
    // the title on the first part only, nothing cut.
    void aLongKeyContinuesOnLaterPages()
    {
        const QList<PdfQuestion> questions = numbered(120);
        documents::PdfSection section;
        section.format = documents::PdfPageFormat::a4(pageMargins());
        section.body = {GabaritoBlock::build(questions, m_fonts)};
        documents::PdfDocument document;
        document.addSection(section);
        QList<int> seen;
        int titled = 0;
        int pages = 0;
        for (const documents::PdfPagePlan &page : document.layout()) {
            ++pages;
            for (const documents::PdfPlacement &placed : page.body) {
                QVERIFY(!placed.clipped);
                QVERIFY(placed.rect.bottom() <= page.bodyRect.bottom() + 0.01);
                // Every placed unit must be a GabaritoBlock, since only that type can tell which
                // questions it holds. The cast gives null for any other unit and the next check
                // stops the test.
                const auto *part = dynamic_cast<const GabaritoBlock *>(placed.unit.get());
                QVERIFY(part);
                titled += part->hasTitle() ? 1 : 0;
                // first() and count() describe a range of indexes: a part with first 40 and count
                // 30 adds 40 to 69. Joined over the pages, the ranges must give 0 to 119 with no
                // gap or repeat.
                for (int i = part->first(); i < part->first() + part->count(); ++i)
                    seen << i;
            }
        }
        QVERIFY(pages >= 2);
        QCOMPARE(titled, 1);
        QList<int> expected(120);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(seen, expected);
    }

private:
    // Filled by initTestCase before any test runs, and afterwards only passed on to the builders.
    PdfFonts m_fonts;
};

KELVRA_TEST_CLASS(TestPdfAnswerKey)
#include "tst_pdf_answer_key.moc"
