// The question stage answered through the names its tiles announce, its figure's
// geometry, and the focus stage's ring and bars at rest, entering and leaving.

#include "features/user/presentation/stages/alternativa.h"
#include "features/user/presentation/stages/barra.h"
#include "features/user/presentation/stages/focus_ring.h"
#include "features/user/presentation/stages/focus_stage.h"
#include "features/user/presentation/stages/grid_polygon_painter.h"
#include "features/user/presentation/stages/question_stage.h"
#include "features/user/presentation/stages/veredito.h"
#include "platform/ui/fonts.h"
#include "presentation_test_support.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "support/paint_warnings.h"
#include "support/stage_harness.h"

#include <QTest>

using namespace kelvra;
using stage::AltEstado;

// Lets QTest hold a list of states in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(QList<AltEstado>)

namespace {
// Builds the name a tile announces from its letter, which also picks the value: 'A' is 0 and gives
// "2", 'E' is 4 and gives "6". Only A to E are valid, since the string has five characters.
QString alternativeName(QChar letter)
{
    static const QString values = QStringLiteral("23456");
    return QStringLiteral("Alternativa %1: %2").arg(letter).arg(values.at(letter.unicode() - 'A'));
}

// The states come in the order of alternatives(), so position 0 is A and position 4 is E, matching
// the lists in the rows.
QList<AltEstado> statesOf(const QuestionStage &stage)
{
    QList<AltEstado> out;
    for (const stage::Alternativa *tile : stage.alternatives())
        out << tile->estado();
    return out;
}
} // namespace

class TestQuestionFocusStages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void everyPick_data();
    void everyPick();
    void tileColoursGlideAndTheLineCrossFades();
    void figureGeometry_data();
    void figureGeometry();
    void focusAtRestEnteringAndLeaving();
    void focusReplaysEveryVisitAndTurnsRoundMidway();
    void ringRepaintsOnlyWhenItsProgressChanges();
};

void TestQuestionFocusStages::initTestCase()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

void TestQuestionFocusStages::init()
{
    test::failOnPaintWarnings();
}

void TestQuestionFocusStages::everyPick_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<QList<AltEstado>>("states");
    QTest::addColumn<QString>("verdict");

    // The verdict is looked up as one text, the lead-in followed directly by the explanation. Only
    // the lead-in differs between a wrong and a right pick.
    const QString wrong = stage::Veredito::leadIn(false) + stage::Veredito::explanation();
    const QString right = stage::Veredito::leadIn(true) + stage::Veredito::explanation();
    using E = AltEstado;
    // Box widths vary so taps go through the scaled input at several scales.
    QTest::newRow("A") << QChar('A') << 186 << QList<E>{E::errada, E::apagada, E::apagada, E::apagada, E::certa} << wrong;
    QTest::newRow("B") << QChar('B') << 372 << QList<E>{E::apagada, E::errada, E::apagada, E::apagada, E::certa} << wrong;
    QTest::newRow("C") << QChar('C') << 600 << QList<E>{E::apagada, E::apagada, E::errada, E::apagada, E::certa} << wrong;
    QTest::newRow("D") << QChar('D') << 300 << QList<E>{E::apagada, E::apagada, E::apagada, E::errada, E::certa} << wrong;
    // E ends as certa whichever tile is tapped. A wrong pick also turns the tapped tile to errada,
    // and the tiles left over become apagada; when E itself is tapped, no tile is errada.
    QTest::newRow("E, the right one") << QChar('E') << 250
                                      << QList<E>{E::apagada, E::apagada, E::apagada, E::apagada, E::certa} << right;
}

void TestQuestionFocusStages::everyPick()
{
    QFETCH(QChar, letter);
    QFETCH(int, boxWidth);
    QFETCH(QList<AltEstado>, states);
    QFETCH(QString, verdict);

    test::ManualAnimationClock clock;
    auto *question = new QuestionStage;
    test::StageHarness harness(question, QSize(boxWidth, 900));
    // Before the first tap all five tiles are aberta and the line below shows the hint, so the
    // checks that follow measure what the tap changed.
    QCOMPARE(statesOf(*question), QList<AltEstado>(5, AltEstado::aberta));
    QVERIFY(harness.find(stage::Veredito::hint()));

    QVERIFY(harness.tap(alternativeName(letter)));
    QCOMPARE(question->pick(), std::optional<QChar>(letter));
    // Checked before the clock moves: the states change with the tap itself, and only the colours
    // and the line of text take time to follow.
    QCOMPARE(statesOf(*question), states);
    // Long enough for the line to have changed over, so the verdict can be found and the hint is
    // gone.
    clock.advance(260);
    QVERIFY(harness.find(verdict));
    QVERIFY(!harness.find(stage::Veredito::hint()));

    // The pick is final: a second tap on any other tile changes nothing.
    const QChar other = letter == QLatin1Char('D') ? QLatin1Char('A') : QLatin1Char('D');
    // The other tile is D, or A when D was the pick, so it always differs from the first. The tap
    // still has to find the tile under its name; it is the pick that must not move.
    QVERIFY(harness.tap(alternativeName(other)));
    QCOMPARE(question->pick(), std::optional<QChar>(letter));
    QCOMPARE(statesOf(*question), states);
    QVERIFY(harness.find(verdict));
}

void TestQuestionFocusStages::tileColoursGlideAndTheLineCrossFades()
{
    test::ManualAnimationClock clock;
    // Under reduced motion too: these changes keep their timing.
    test::ScopedAppReducedMotion reduced;
    auto *question = new QuestionStage;
    test::StageHarness harness(question, QSize(372, 900));
    stage::Alternativa *e = question->alternatives().last();
    const QColor openFill = e->tileFill();
    QVERIFY(harness.tap(alternativeName(QLatin1Char('E'))));
    // No time has passed since the tap, so the tile still has its old fill although its state has
    // changed. The glide starts from the colour on show, without a jump.
    QCOMPARE(e->tileFill(), openFill);
    QCOMPARE(question->answerLine()->crossFade(), 0.0);
    clock.advance(110);
    QVERIFY(e->tileFill() != openFill);
    // Partway through, the cross-fade has to lie strictly between its ends; a switch made in one
    // go would read 0 or 1 here.
    QVERIFY(question->answerLine()->crossFade() > 0.3 && question->answerLine()->crossFade() < 0.6);
    clock.advance(110);
    const QColor settled = e->tileFill();
    clock.advance(200);
    // After 220 ms in all the fill has arrived, and another 200 ms change nothing.
    QCOMPARE(e->tileFill(), settled);
    QCOMPARE(question->answerLine()->crossFade(), 1.0);
    // Compared as packed 8-bit values, so small differences in how QColor stores the alpha of 0.10
    // do not matter.
    QCOMPARE(settled.rgba(), ui::withAlpha(QColor(0x4CAF50), 0.10).rgba());
}

// The grid is 6 cells wide and 5 high, and a cell is the smaller of width / 6 and height / 5. For
// 300 by 140 that is min(50, 28) = 28, and the width left over, 300 - 168 = 132, is halved to an
// origin of 66.
void TestQuestionFocusStages::figureGeometry_data()
{
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<qreal>("cell");
    QTest::addColumn<QPointF>("origin");

    QTest::newRow("its own area: the grid fills it") << QSizeF(168, 140) << 28.0 << QPointF(0, 0);
    QTest::newRow("wider: same cells, centred across") << QSizeF(300, 140) << 28.0 << QPointF(66, 0);
    QTest::newRow("taller: the width decides, centred down") << QSizeF(168, 300) << 28.0 << QPointF(0, 80);
    QTest::newRow("halved") << QSizeF(84, 70) << 14.0 << QPointF(0, 0);
    // 4 / 6 is below one, so the cell is held at 1. The grid of 6 by 5 is then larger than the
    // area, and centring gives a negative origin: (4 - 6) / 2 = -1 and (4 - 5) / 2 = -0.5.
    QTest::newRow("tiny: cells never below one pixel") << QSizeF(4, 4) << 1.0 << QPointF(-1, -0.5);
}

void TestQuestionFocusStages::figureGeometry()
{
    QFETCH(QSizeF, area);
    QFETCH(qreal, cell);
    QFETCH(QPointF, origin);

    const auto g = stage::GridPolygonPainter::geometry(area);
    QCOMPARE(g.cell, cell);
    QCOMPARE(g.origin, origin);
    // The first vertex is grid point (3, 1); every vertex lies on the grid.
    QCOMPARE(g.polygon.first(), origin + QPointF(3 * cell, cell));
    for (const QPointF &v : g.polygon) {
        // Takes the origin and the scale back out, so a vertex at grid point (3, 1) gives exactly
        // (3, 1) for every area. Whole numbers within 0 to 6 and 0 to 5 mean it lies on the grid.
        const QPointF grid = (v - origin) / cell;
        QCOMPARE(grid.x(), std::round(grid.x()));
        QCOMPARE(grid.y(), std::round(grid.y()));
        QVERIFY(grid.x() >= 0 && grid.x() <= 6 && grid.y() >= 0 && grid.y() <= 5);
    }
    // 30 cm² over the polygon's cells gives the right answer, 6.
    QCOMPARE(30 / stage::GridPolygonPainter::polygonCells(), 6.0);
}

void TestQuestionFocusStages::focusAtRestEnteringAndLeaving()
{
    test::ManualAnimationClock clock;
    // Built inactive, so the entrance waits for setActive(true). The harness gets a callback that
    // passes its own active state on to the stage.
    auto *focus = new FocusStage(false);
    test::StageHarness harness(focus, QSize(372, 700), [focus](bool on) { focus->setActive(on); });
    const auto bars = focus->bars();
    QCOMPARE(bars.size(), 7);

    const auto atRest = [&] {
        QCOMPARE(focus->ring()->progress(), 0.0);
        for (const stage::Barra *bar : bars)
            QCOMPARE(bar->drawnFraction(), stage::Barra::kStub);
    };
    atRest();
    // Time alone must not start anything: two seconds on, the ring is still at 0 and the bars are
    // at their stubs.
    clock.advance(2000);
    atRest();

    harness.setActive(true);
    // The first bar has arrived after 560 ms while the last is still on its way, so the bars do
    // not move in step.
    clock.advance(560);
    QCOMPARE(bars[0]->drawnFraction(), 0.22);
    QVERIFY(bars[6]->drawnFraction() < 0.35);
    clock.advance(420); // 980 ms: the last bar settles
    const QList<double> values{0.22, 0.48, 0.3, 0.62, 0.44, 1.0, 0.35};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(bars[i]->drawnFraction(), values[i]);
    // The ring takes longer than the bars. At 560 + 420 = 980 ms it is still short of its target,
    // and the next 220 ms bring it there at 1200.
    QVERIFY(focus->ring()->progress() < FocusStage::kRingTarget);
    clock.advance(220); // 1.2 s
    QCOMPARE(focus->ring()->progress(), FocusStage::kRingTarget);

    harness.setActive(false);
    // Leaving takes as long as entering: the bars are back at their stubs after 980 ms, and the
    // ring reaches 0 only at 1200.
    clock.advance(980);
    for (const stage::Barra *bar : bars)
        QCOMPARE(bar->drawnFraction(), stage::Barra::kStub);
    QVERIFY(focus->ring()->progress() > 0);
    clock.advance(220);
    atRest();
}

void TestQuestionFocusStages::focusReplaysEveryVisitAndTurnsRoundMidway()
{
    test::ManualAnimationClock clock;
    // Built active, so the entrance starts without a call to setActive, and 600 ms is half of the
    // ring's 1200.
    auto *focus = new FocusStage(true);
    test::StageHarness harness(focus, QSize(300, 600), [focus](bool on) { focus->setActive(on); });
    clock.advance(600);
    const double midway = focus->ring()->progress();
    QVERIFY(midway > 0 && midway < FocusStage::kRingTarget);
    // Leaving midway turns back from where it stands, not from the target.
    harness.setActive(false);
    clock.advance(1);
    // If leaving began from the target, the ring would leap above midway in this first
    // millisecond.
    QVERIFY(focus->ring()->progress() <= midway);
    clock.advance(1200);
    QCOMPARE(focus->ring()->progress(), 0.0);
    // The next visit plays the entrance again from rest.
    harness.setActive(true);
    clock.advance(600);
    // The same 600 ms from rest must give the same value as on the first visit. An entrance
    // resuming from some leftover progress would differ here.
    QCOMPARE(focus->ring()->progress(), midway);
    clock.advance(600);
    QCOMPARE(focus->ring()->progress(), FocusStage::kRingTarget);
}

void TestQuestionFocusStages::ringRepaintsOnlyWhenItsProgressChanges()
{
    test::ManualAnimationClock clock;
    auto *focus = new FocusStage(false);
    test::StageHarness harness(focus, QSize(372, 700), [focus](bool on) { focus->setActive(on); });
    // The count at rest is taken as a baseline, since the first showing may already have asked for
    // repaints. What matters is whether the number grows.
    const int atRest = focus->ring()->repaintRequests();
    clock.advance(1500);
    QCOMPARE(focus->ring()->repaintRequests(), atRest);
    harness.setActive(true);
    clock.advance(1200);
    const int entered = focus->ring()->repaintRequests();
    QVERIFY(entered > atRest);
    // Settled: time passing asks for nothing more.
    clock.advance(1000);
    // Setting the value the ring already has must not ask for a repaint, so the count stays where
    // the entrance left it.
    focus->ring()->setProgress(FocusStage::kRingTarget);
    QCOMPARE(focus->ring()->repaintRequests(), entered);
}

KELVRA_TEST_CLASS(TestQuestionFocusStages)
#include "tst_question_focus_stages.moc"
