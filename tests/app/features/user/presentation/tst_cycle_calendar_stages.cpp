// The study-cycle stage ticked through the names its blocks announce, for every
// combination of ticks, and the calendar stage's event days dimming and lighting.

#include "features/user/presentation/stages/bloco.h"
#include "features/user/presentation/stages/calendar_stage.h"
#include "features/user/presentation/stages/cycle_stage.h"
#include "features/user/presentation/stages/grade.h"
#include "features/user/presentation/stages/stage_bar.h"
#include "platform/ui/fonts.h"
#include "presentation_test_support.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "support/paint_warnings.h"
#include "support/stage_harness.h"

#include <QAccessible>
#include <QTest>

using namespace kelvra;

namespace {
// Plays the study-cycle and calendar stages on a manual clock and compares what they announce and
// draw with hand-worked values. Cycle blocks are tapped and found by these subject names, and a
// position in this list is the index used by the tick tables and by done(). Taps change the ticks,
// from which the week's minutes, the clock text, the message, the next block and the goal bar all
// follow. The calendar is driven only by activation and time, which fade its event days.
const QStringList kSubjects{QStringLiteral("Combinatória"), QStringLiteral("Geometria"), QStringLiteral("Aritmética")};

// Reads the checked state as assistive technology would get it, not from the stage's own record. A
// widget without an accessible interface counts as unchecked.
bool announcedChecked(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface && iface->state().checked;
}
} // namespace

class TestCycleCalendarStages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void weekClock_data();
    void weekClock();
    void everyTickCombination_data();
    void everyTickCombination();
    void untickingGlidesTheBarBack();
    void calendarDaysDimAndLight();
};

void TestCycleCalendarStages::initTestCase()
{
    // Loaded once, before the first stage is built, because text layout and painting depend on
    // these fonts.
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

void TestCycleCalendarStages::init()
{
    test::failOnPaintWarnings();
}

void TestCycleCalendarStages::weekClock_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("clock");

    QTest::newRow("hours and minutes") << 250 << QStringLiteral("4h10");
    QTest::newRow("whole hours drop the minutes") << 300 << QStringLiteral("5h");
    QTest::newRow("fifty-five") << 295 << QStringLiteral("4h55");
    QTest::newRow("all three done") << 395 << QStringLiteral("6h35");
    // 485 is 8 * 60 + 5, and the 5 must be padded to 05. At 300 the remainder is 0, so the minutes
    // vanish instead of reading 5h00.
    QTest::newRow("single-digit minutes keep two digits") << 485 << QStringLiteral("8h05");
    QTest::newRow("the goal") << 495 << QStringLiteral("8h15");
    QTest::newRow("under an hour") << 45 << QStringLiteral("0h45");
}

void TestCycleCalendarStages::weekClock()
{
    QFETCH(int, minutes);
    QFETCH(QString, clock);
    QCOMPARE(CycleStage::relogio(minutes), clock);
}

// The week starts at 250 minutes and the blocks add 50, 50 and 45. Ticking the first and third
// gives 250 + 50 + 45 = 345, shown as 5h45, with 495 - 345 = 150 minutes left to the goal.
void TestCycleCalendarStages::everyTickCombination_data()
{
    QTest::addColumn<QList<int>>("ticks"); // positions tapped, in order
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("next"); // -1: no "próximo" chip

    const auto faltam = [](int m) { return QStringLiteral("Faltam %1 min pra fechar a semana.").arg(495 - m); };
    QTest::newRow("none") << QList<int>{} << QStringLiteral("0 de 3") << QStringLiteral("4h10")
                          << QStringLiteral("Marca um bloco pra ver a meta andar.") << 0;
    QTest::newRow("first") << QList<int>{0} << QStringLiteral("1 de 3") << QStringLiteral("5h") << faltam(300) << 1;
    // The next block is the first unticked one in list order, not the one after the latest tick.
    QTest::newRow("second only: the first stays next") << QList<int>{1} << QStringLiteral("1 de 3") << QStringLiteral("5h")
                                                       << faltam(300) << 0;
    QTest::newRow("third only") << QList<int>{2} << QStringLiteral("1 de 3") << QStringLiteral("4h55") << faltam(295) << 0;
    QTest::newRow("first and second") << QList<int>{0, 1} << QStringLiteral("2 de 3") << QStringLiteral("5h50")
                                      << faltam(350) << 2;
    // Tapped third block first, to show that the order of taps has no effect on the result.
    QTest::newRow("first and third") << QList<int>{2, 0} << QStringLiteral("2 de 3") << QStringLiteral("5h45")
                                     << faltam(345) << 1;
    QTest::newRow("second and third") << QList<int>{1, 2} << QStringLiteral("2 de 3") << QStringLiteral("5h45")
                                      << faltam(345) << 0;
    // All blocks done is still short of the goal: 495 - 395 = 100 minutes, so the message keeps
    // counting down while no block is marked next.
    QTest::newRow("all three: no next block") << QList<int>{0, 1, 2} << QStringLiteral("3 de 3") << QStringLiteral("6h35")
                                              << faltam(395) << -1;
    // A second tap on the same block undoes the first, and the opening message comes back too.
    QTest::newRow("ticked and unticked again") << QList<int>{0, 0} << QStringLiteral("0 de 3") << QStringLiteral("4h10")
                                               << QStringLiteral("Marca um bloco pra ver a meta andar.") << 0;
}

void TestCycleCalendarStages::everyTickCombination()
{
    QFETCH(QList<int>, ticks);
    QFETCH(QString, count);
    QFETCH(QString, clock);
    QFETCH(QString, message);
    QFETCH(int, next);

    test::ManualAnimationClock time;
    auto *cycle = new CycleStage;
    test::StageHarness harness(cycle, QSize(300, 800));
    for (int position : ticks)
        QVERIFY(harness.tap(kSubjects[position]));

    const QStringList shown = harness.names();
    QVERIFY2(shown.contains(count), qPrintable(shown.join(QLatin1String(" | "))));
    QVERIFY(shown.contains(clock));
    QVERIFY(shown.contains(message));
    // Summed from the blocks' own minutes rather than read from the table, so the bar is checked
    // separately from the clock text.
    int minutes = CycleStage::kStudiedBefore;
    for (int i = 0; i < 3; ++i) {
        auto *block = harness.find<stage::Bloco>(kSubjects[i]);
        QVERIFY(block);
        const bool done = cycle->done().contains(i);
        // An odd number of taps leaves a block ticked, an even number unticked.
        QCOMPARE(done, ticks.count(i) % 2 == 1);
        QCOMPARE(announcedChecked(block), done);
        // With next at -1 this is false for every block, so none may carry the suffix.
        QCOMPARE(block->accessibleDescription().endsWith(QStringLiteral(", próximo")), i == next);
        if (done)
            minutes += block->minutes();
    }
    // The goal bar follows the week's minutes at once, then glides there.
    QCOMPARE(cycle->goalBar()->value(), minutes / 495.0);
    // value() is the target and fillFactor() the drawn length, which needs 760 ms to arrive.
    time.advance(760);
    QCOMPARE(cycle->goalBar()->fillFactor(), minutes / 495.0);
}

void TestCycleCalendarStages::untickingGlidesTheBarBack()
{
    test::ManualAnimationClock time;
    auto *cycle = new CycleStage;
    test::StageHarness harness(cycle, QSize(372, 800));
    // Lets the first fill finish, so the taps below start from a settled bar at 250 / 495.
    time.advance(760);
    StageBar *bar = cycle->goalBar();
    QCOMPARE(bar->fillFactor(), 250 / 495.0);
    QVERIFY(harness.tap(kSubjects[0]));
    time.advance(760);
    QCOMPARE(bar->fillFactor(), 300 / 495.0);
    QVERIFY(harness.tap(kSubjects[0]));
    // Half of the glide: the bar must be strictly between both ends, which a jump or a bar that
    // has not moved would fail.
    time.advance(380);
    QVERIFY(bar->fillFactor() < 300 / 495.0 && bar->fillFactor() > 250 / 495.0);
    time.advance(380);
    QCOMPARE(bar->fillFactor(), 250 / 495.0);
    QVERIFY(!announcedChecked(harness.find(kSubjects[0])));
}

void TestCycleCalendarStages::calendarDaysDimAndLight()
{
    test::ManualAnimationClock clock;
    // The lighting keeps its timing under reduced motion.
    test::ScopedAppReducedMotion reduced;
    auto *calendar = new CalendarStage(false);
    test::StageHarness harness(calendar, QSize(372, 700), [calendar](bool on) { calendar->setActive(on); });
    const QList<int> eventDays{3, 7, 11, 12, 16, 18, 21, 25, 28};
    stage::Grade *grid = calendar->grid();

    // Checks all 35 cells, not just the event days: ordinary days stay at 1.0 throughout and the
    // cells after day 30 stay invisible, so a fade that touches the wrong cell is caught.
    const auto expect = [&](double eventOpacity) {
        for (int day = 1; day <= 35; ++day) {
            const double want = day > 30 ? 0.0 : (eventDays.contains(day) ? eventOpacity : 1.0);
            QVERIFY2(qAbs(grid->opacityOf(day) - want) < 1e-9, qPrintable(QStringLiteral("day %1").arg(day)));
        }
    };
    expect(0.3);
    // Day 12 is an event day and 13 is not, so the type must be set on one and empty on the other.
    QCOMPARE(grid->dia(12).type, std::optional(CalendarEventType::gabarito));
    QVERIFY(!grid->dia(13).type);

    harness.setActive(true);
    clock.advance(210);
    // Halfway through the 420 ms fade: 0.3 + 0.7 / 2 = 0.65.
    expect(0.65);
    clock.advance(210);
    expect(1.0);
    harness.setActive(false);
    // Dimming takes the same 420 ms, and it must finish for the next visit to start from 0.3
    // again.
    clock.advance(420);
    expect(0.3);
    // Every visit replays it.
    harness.setActive(true);
    clock.advance(420);
    expect(1.0);
}

KELVRA_TEST_CLASS(TestCycleCalendarStages)
#include "tst_cycle_calendar_stages.moc"
