// What identifies a question and what follows its answer: the header's chips and the
// simple line, the figure grid's columns by count and width, and the solution panel's
// initial state, toggling and its ask-the-AI button.

#include "core/models/question_model.h"
#include "core/widgets/questions/question/ask_ai_button.h"
#include "core/widgets/questions/question/info_chip.h"
#include "core/widgets/questions/question/question_header.h"
#include "core/widgets/questions/question/question_header_labels.h"
#include "core/widgets/questions/question/question_images_grid.h"
#include "core/widgets/questions/question/question_images_section.h"
#include "core/widgets/questions/question/question_solution_panel.h"
#include "core/widgets/questions/question/simple_meta_line.h"
#include "core/widgets/questions/shared/column_grid.h"
#include "question_views_support.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QTest>
#include <ctime>

using namespace kelvra;

// Builds the widgets that surround a question from small hand-made models and compares what they
// show with expected text, geometry and state. The table-driven tests fetch one row, build a fresh
// host of a given width, place the widget in it and read it back through its accessors. Layout and
// visibility settle through the event loop, so those checks wait with QTRY macros before anything
// is measured or clicked. The time zone is process-wide state: it is changed once before the first
// test and put back after the last, since the answer dates in the chips depend on it.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// Gives the fields the tests here rely on and leaves the optional ones unset, so a chip appears
// just for what a test adds. The header table overwrites the year.
QuestionModel question()
{
    QuestionModel q;
    q.id = QStringLiteral("q1");
    q.year = 2022;
    return q;
}

// The last field runs from count - 1 down to 0 while the list is built, so the widgets must sort
// by it: for 3 the input order is a2, a1, a0 and the expected display is f0, f1, f2.
QList<QuestionAssetModel> assets(int count)
{
    QList<QuestionAssetModel> out;
    for (int i = count - 1; i >= 0; --i)  // given in reverse order
        out.append({QStringLiteral("a%1").arg(i), QStringLiteral("q1"), QStringLiteral("https://example.org/f%1.png").arg(i), i});
    return out;
}

} // namespace

class TestQuestionHeader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void headerAndSimpleLine_data();
    void headerAndSimpleLine();
    void chipsReadOnEitherTheme_data();
    void chipsReadOnEitherTheme();
    void figureColumns_data();
    void figureColumns();
    void figuresShowInOrderWithTheirTitle();
    void solutionPanelStartsAsTheCardSays();

private:
    // The TZ value found at start, kept as raw bytes so it can be written back unchanged. Empty
    // stands for "was not set".
    QByteArray m_tz;
};

void TestQuestionHeader::initTestCase()
{
    test::loadQuestionFonts();
    // Answer dates are shown in the device's zone: Brasília here, three hours behind UTC.
    m_tz = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // The C library keeps its own copy of the zone, so it has to be told to read TZ again after
    // the variable changes; the same holds when the old value is restored.
    tzset();
}

void TestQuestionHeader::cleanupTestCase()
{
    if (m_tz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_tz);
    tzset();
}

void TestQuestionHeader::headerAndSimpleLine_data()
{
    QTest::addColumn<std::optional<QString>>("olympiad");
    QTest::addColumn<std::optional<QString>>("level");
    QTest::addColumn<std::optional<QString>>("customTerm");
    QTest::addColumn<std::optional<QString>>("subject");
    QTest::addColumn<qint64>("year");
    QTest::addColumn<std::optional<bool>>("lastCorrect");
    QTest::addColumn<std::optional<QDateTime>>("answeredAt");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QString>("simpleLine");
    using S = std::optional<QString>;
    // The trailing Z makes Qt parse the text as UTC, so the shift to local time is left to the
    // widget under test.
    const auto utc = [](const char *iso) { return std::optional<QDateTime>(QDateTime::fromString(iso, Qt::ISODate)); };

    // 01:30 UTC on 1 March 2024 is 22:30 on the day before in the test's zone, and 2024 is a leap
    // year, so the chip must read 29/02. The simple line leaves out the verdict, and level "0" has
    // wording of its own.
    QTest::newRow("level 0, right answer just after midnight UTC")
        << S("ORM") << S("0") << S() << S("Matemática") << qint64(2022) << std::optional<bool>(true)
        << utc("2024-03-01T01:30:00Z") << QStringList{"ORM", "Nível Único", "2022", "Você acertou em 29/02", "Matemática"}
        << "ORM · Nível Único · 2022 · Matemática";
    // The custom term takes the level's place among the chips, while the simple line still uses
    // the level. Both are stored with outer spaces and must come out trimmed: " 2 " gives "Nível
    // 2".
    QTest::newRow("custom term in the header only")
        << S("OEF") << S(" 2 ") << S(" Fase final ") << S() << qint64(2023) << std::optional<bool>()
        << std::optional<QDateTime>() << QStringList{"OEF", "Fase final", "2023"} << "OEF · Nível 2 · 2023";
    // A custom term made of spaces counts as none, so the level returns to the header, shown as
    // written because it is not a number. The answer time is given here on purpose: a wrong answer
    // must not show a date.
    QTest::newRow("a level that is no number; wrong answer whatever its time")
        << S() << S("Júnior") << S("  ") << S() << qint64(2021) << std::optional<bool>(false)
        << utc("2024-05-10T12:00:00Z") << QStringList{"Júnior", "2021", "Você errou, tente de novo"}
        << "Júnior · 2021";
    // Year 0 is printed as "0" and not hidden, and a right answer with no time drops the date part
    // of its text. With nothing else set, the year is the whole simple line.
    QTest::newRow("right without a time; no year stored")
        << S() << S() << S() << S() << qint64(0) << std::optional<bool>(true) << std::optional<QDateTime>()
        << QStringList{"0", "Você acertou"} << "0";
}

// Feeds one model to both widgets, so a row shows where their rules differ. QTEST compares with
// the named column of the current row, and the accessible name must match the visible line.
void TestQuestionHeader::headerAndSimpleLine()
{
    QuestionModel q = question();
    QFETCH(std::optional<QString>, olympiad);
    QFETCH(std::optional<QString>, level);
    QFETCH(std::optional<QString>, customTerm);
    QFETCH(std::optional<QString>, subject);
    QFETCH(qint64, year);
    QFETCH(std::optional<bool>, lastCorrect);
    QFETCH(std::optional<QDateTime>, answeredAt);
    q.olympiadShortName = olympiad;
    q.level = level;
    q.customTerm = customTerm;
    q.subjectName = subject;
    q.year = year;
    q.myLastIsCorrect = lastCorrect;
    q.myLastAnsweredAt = answeredAt;
    test::BankHost host(390);
    auto *header = host.place(new QuestionHeader(q));
    QTEST(header->labels(), "chips");
    auto *line = host.place(new SimpleMetaLine(q));
    QTEST(line->text(), "simpleLine");
    QTEST(line->accessibleName(), "simpleLine");
}

void TestQuestionHeader::chipsReadOnEitherTheme_data()
{
    QTest::addColumn<bool>("light");
    QTest::addColumn<bool>("lastCorrect");
    QTest::newRow("dark, right") << false << true;
    QTest::newRow("dark, wrong") << false << false;
    QTest::newRow("light, right") << true << true;
    QTest::newRow("light, wrong") << true << false;
}

// Every chip (olympiad badge, level, exam, year, last answer, subject) keeps its colour's
// tint and border; on the light theme its ink is a shade of that colour that reads at
// 4.5:1 on the tint, while on the dark theme it is the colour itself.
void TestQuestionHeader::chipsReadOnEitherTheme()
{
    QFETCH(bool, light);
    QFETCH(bool, lastCorrect);
    QuestionModel q = question();
    q.olympiadShortName = QStringLiteral("OBMEP");
    q.level = QStringLiteral("2");
    q.examName = QStringLiteral("Primeira fase");
    q.subjectName = QStringLiteral("Geometria");
    q.myLastIsCorrect = lastCorrect;
    test::BankHost host(600);
    // The theme is set before the header is built, so the chips are made under the theme being
    // checked.
    host.notifier->setThemeMode(light ? QuestionsThemeMode::light : QuestionsThemeMode::dark);
    auto *header = host.place(new QuestionHeader(q));
    // Guards the loop below: a chip that went missing would otherwise just leave fewer colours
    // checked.
    QCOMPARE(header->chips().size(), 6);
    for (const InfoChip *chip : header->chips()) {
        const QColor ink = chip->inkColor();
        // The tint is worked out over the card background of the current theme, because contrast
        // depends on the colour that ends up behind the ink.
        const QColor tint = InfoChip::tintOn(chip->color(), host.notifier->cardBackground());
        if (!light) {
            QCOMPARE(ink, chip->color());
            continue;
        }
        // The hue check after this one skips nearly grey chips, whose hue carries no meaning. Hue
        // runs from 0 to 1, so the tolerance of 0.02 is about 7 degrees.
        QVERIFY2(InfoChip::contrast(ink, tint) >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3").arg(chip->label(), ink.name(), tint.name())));
        // Still the chip's colour: the same hue, only darker.
        if (chip->color().hslSaturationF() > 0.1)
            QVERIFY2(std::abs(ink.hslHueF() - chip->color().hslHueF()) < 0.02, qPrintable(chip->label()));
        // Equality is allowed, for a colour that already reads well on its tint and needs no
        // darkening.
        QVERIFY(ink.lightnessF() <= chip->color().lightnessF());
    }
    // Theme and verdict are both in the name, so the four rows do not overwrite one another's
    // picture.
    test::saveSnapshot(host.scope.get(), QStringLiteral("question-header-%1-%2")
                                             .arg(QLatin1String(light ? "light" : "dark"), QLatin1String(lastCorrect ? "right" : "wrong")));
}

// The rows sit around the points where the column count changes. Two columns fit at 400 but not at
// 399; three figures get three columns at 680 and drop to two at 600. The count is also a ceiling:
// one figure stays in one column even at 1200.
void TestQuestionHeader::figureColumns_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("one figure, wide") << 1 << 1200 << 1;
    QTest::newRow("two at 700") << 2 << 700 << 2;
    QTest::newRow("three at 700") << 3 << 700 << 3;
    QTest::newRow("three at 680") << 3 << 680 << 3;
    QTest::newRow("three at 600") << 3 << 600 << 2;
    QTest::newRow("five at 399") << 5 << 399 << 1;
    QTest::newRow("two at 400") << 2 << 400 << 2;
}

void TestQuestionHeader::figureColumns()
{
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(int, columns);
    // The rule is checked by itself first, so a wrong column count is told apart from a wrong
    // layout.
    QCOMPARE(QuestionImagesGrid::columnsFor(count, width), columns);
    test::BankHost host(width);
    auto *grid = host.place(new QuestionImagesGrid(assets(count)));
    QTRY_COMPARE(grid->width(), width);
    const QList<QWidget *> cells = grid->grid()->cells();
    // The cells get their size when the layout runs, so the last one is waited for before any
    // width is compared.
    QTRY_VERIFY(cells.back()->width() > 0);
    // The gaps between columns are taken off before dividing. Three figures at 600 have two
    // columns, so one gap is subtracted and the rest halved; the third figure has index 2, and 2 %
    // 2 = 0 puts it at the left edge of the second row. Integer division drops a remainder, hence
    // the tolerance of one pixel in the checks.
    const int cellWidth = (width - (columns - 1) * QuestionImagesGrid::kGap) / columns;
    for (QWidget *cell : cells)
        QVERIFY2(std::abs(cell->width() - cellWidth) <= 1, qPrintable(QString::number(cell->width())));
    // A short last row keeps the width of the others, beside empty room.
    QVERIFY(std::abs(cells.back()->x() - ((count - 1) % columns) * (cellWidth + QuestionImagesGrid::kGap)) <= 1);
}

void TestQuestionHeader::figuresShowInOrderWithTheirTitle()
{
    test::BankHost host(700);
    auto *section = host.place(new QuestionImagesSection(assets(3)));
    QCOMPARE(section->grid()->shownUrls(),
             (QStringList{"https://example.org/f0.png", "https://example.org/f1.png", "https://example.org/f2.png"}));
    QCOMPARE(QuestionImagesSection::title(3), QStringLiteral("Figuras (3)"));
    QCOMPARE(QuestionImagesSection::title(1), QStringLiteral("Figura"));
    auto *empty = host.place(new QuestionImagesSection({}));
    // A section without figures builds no grid at all, so callers of grid() have to expect null.
    QVERIFY(!empty->grid());
}

// Covers both ways a card can open the panel: expanded with a callback for the ask button, and
// collapsed without one. What assistive technology is told must agree with the visible state in
// both.
void TestQuestionHeader::solutionPanelStartsAsTheCardSays()
{
    test::BankHost host(600);
    const QString solution = QStringLiteral("Pela área, $$h = \\frac{48}{10} = 4{,}8.$$");
    int asked = 0;
    auto *wrong = host.place(new QuestionSolutionPanel(solution, true, [&asked] { ++asked; }));
    QVERIFY(wrong->expanded());
    QVERIFY(test::spokenState(wrong->header()).checked);
    QTRY_VERIFY(wrong->body()->isVisible());
    auto *ask = wrong->body()->findChild<AskAiButton *>();
    QVERIFY(ask);
    // A simulated click lands at the centre of the widget, so the button needs its size first.
    QTRY_VERIFY(ask->width() > 0);
    QTest::mouseClick(ask, Qt::LeftButton);
    QTRY_COMPARE(asked, 1);

    // With no callback passed the panel has no ask button, which is checked further down, after
    // opening, when the body is shown.
    auto *right = host.place(new QuestionSolutionPanel(solution, false));
    QVERIFY(!right->expanded() && !right->body()->isVisible());
    QCOMPARE(test::spokenDescription(right->header()), QStringLiteral("recolhida"));
    QTRY_VERIFY(right->header()->height() > 0);
    QTest::mouseClick(right->header(), Qt::LeftButton);
    // The expanded flag flips within the click itself, while the body's visibility may follow
    // later and is therefore waited for.
    QVERIFY(right->expanded());
    QTRY_VERIFY(right->body()->isVisible());
    QVERIFY(!right->body()->findChild<AskAiButton *>());
    QCOMPARE(test::spokenDescription(right->header()), QStringLiteral("expandida"));
}

KELVRA_TEST_CLASS(TestQuestionHeader)
#include "tst_question_header.moc"
