// The moving backdrop: where the gradient and the three glows are at fixed phases, and
// when it runs: only while shown, never under reduced motion or under an opaque page
// (a modal route over it does not count), resuming at the phase it stopped at. The
// stopwatch runs on the animation driver's clock, which the test moves by hand.

#include "core/widgets/animated_gradient_background.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"

#include <QLabel>
#include <QTest>

using namespace kelvra;
using Backdrop = AnimatedGradientBackground;

namespace {

// One full turn of the phase. The waits in the tests are fractions of it: 1400 ms moves the phase
// by 0.1, 3500 ms by 0.25 and 7000 ms by 0.5.
constexpr auto kLoop = std::chrono::milliseconds(14000);

// A page whose content counts its paints, behind the backdrop.
struct CountingLabel : QLabel {
    // Grows with each paint event that reaches the label. The tests compare it before and after
    // some ticks, since the total depends on how often the window system asks for a paint.
    int paints = 0;
    void paintEvent(QPaintEvent *e) override
    {
        ++paints;
        QLabel::paintEvent(e);
    }
};

// Compares by absolute distance on each axis. The expected points are rounded to five decimals, so
// an exact compare would fail, and a relative one behaves badly for values close to zero.
bool near(QPointF a, QPointF b, double eps = 1e-3)
{
    return std::abs(a.x() - b.x()) < eps && std::abs(a.y() - b.y()) < eps;
}

} // namespace

// Two kinds of test share this class. The geometry tests call the static geometryAt() and need no
// widget, clock or event loop. The others show a backdrop under a ManualAnimationClock created
// first, move that clock, and wait with QTRY_COMPARE for the next tick to pick the new time up.
class TestAnimatedGradientBackground : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void geometryAtFixedPhases_data();
    void geometryAtFixedPhases();
    void radiiFollowTheShorterSide();
    void phaseComesFromTheStopwatch();
    void reducedMotionPausesAndResumesAtThePhase();
    void anOpaquePageAboveStopsItAModalDoesNot();
    void opaqueContentIsNotRepaintedByTicks();
};

void TestAnimatedGradientBackground::geometryAtFixedPhases_data()
{
    QTest::addColumn<double>("phase");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("orb0"); // fractions of the area
    QTest::addColumn<QPointF>("orb1");
    QTest::addColumn<QPointF>("orb2");
    QTest::newRow("0") << 0.0 << QPointF(-0.6, -0.68) << QPointF(0.6, 0.68) << QPointF(0.33, 0.2)
                       << QPointF(0.71, 0.78923) << QPointF(0.41, 0.82089);
    // Here x is -0.03, so the glow's centre lies outside the area. It must not be clamped to the
    // edge.
    QTest::newRow("0.5: orb 0 just left of the area")
        << 0.5 << QPointF(-0.45734, -0.72947) << QPointF(0.45734, 0.72947) << QPointF(-0.03, 0.28229)
        << QPointF(0.72679, 0.60954) << QPointF(0.42679, 0.89604);
    // Just before the wrap the picture is not the one at 0: the loop jumps back.
    QTest::newRow("0.999") << 0.999 << QPointF(-0.51153, -0.83687) << QPointF(0.51153, 0.83687)
                           << QPointF(0.33, 0.06664) << QPointF(0.97623, 0.52570) << QPointF(0.67576, 0.78857);
}

void TestAnimatedGradientBackground::geometryAtFixedPhases()
{
    QFETCH(double, phase);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, orb0);
    QFETCH(QPointF, orb1);
    QFETCH(QPointF, orb2);
    // A square of 1000 lets one division turn a centre into fractions of both sides.
    const QSizeF size(1000, 1000);
    const Backdrop::Geometry g = Backdrop::geometryAt(phase, size);
    QVERIFY2(near(g.gradientStart, start), qPrintable(QStringLiteral("%1 %2").arg(g.gradientStart.x()).arg(g.gradientStart.y())));
    QVERIFY(near(g.gradientEnd, end));
    const QPointF expected[] = {orb0, orb1, orb2};
    for (int i = 0; i < 3; ++i) {
        const QPointF got = g.orbs[size_t(i)].centre / 1000.0;
        QVERIFY2(near(got, expected[i]), qPrintable(QStringLiteral("orb %1: %2 %3").arg(i).arg(got.x(), 0, 'f', 5).arg(got.y(), 0, 'f', 5)));
    }
}

void TestAnimatedGradientBackground::radiiFollowTheShorterSide()
{
    const Backdrop::Geometry wide = Backdrop::geometryAt(0.25, QSizeF(1440, 900));
    // The shorter side sets the radii: on 1440 x 900 they are 495, 405 and 315. On the tall size
    // below the width is the shorter side, and the first glow gets 0.55 * 390 = 214.5.
    QCOMPARE(wide.orbs[0].radius, 0.55 * 900);
    QCOMPARE(wide.orbs[1].radius, 0.45 * 900);
    QCOMPARE(wide.orbs[2].radius, 0.35 * 900);
    const Backdrop::Geometry tall = Backdrop::geometryAt(0.25, QSizeF(390, 844));
    QCOMPARE(tall.orbs[0].radius, 0.55 * 390);
    // The centres scale with each side on its own.
    QCOMPARE(wide.orbs[0].centre.x() / 1440, tall.orbs[0].centre.x() / 390);
    QCOMPARE(wide.orbs[0].centre.y() / 900, tall.orbs[0].centre.y() / 844);
}

void TestAnimatedGradientBackground::phaseComesFromTheStopwatch()
{
    test::ManualAnimationClock clock;
    Backdrop backdrop(new QWidget, kLoop);
    backdrop.resize(200, 120);
    backdrop.show();
    QVERIFY(backdrop.isRunning());
    clock.advance(7000);
    QTRY_COMPARE(backdrop.phase(), 0.5);
    // Ticks do not count: one late tick after a long while lands where the time says.
    clock.advance(14000 + 3500);
    // 7000 + 17500 makes 24500 ms of run time. One whole loop of 14000 drops out and 10500 is
    // left, which is 0.75 of a loop.
    QTRY_COMPARE(backdrop.phase(), 0.75);
    backdrop.hide();
    QVERIFY(!backdrop.isRunning());
    clock.advance(5000); // hidden time is not run time
    backdrop.show();
    clock.advance(1400);
    // The phase goes on from 0.75, and 1400 ms adds 0.1. Had the 5000 ms spent hidden counted, it
    // would have wrapped round past zero.
    QTRY_COMPARE(backdrop.phase(), 0.85);
}

void TestAnimatedGradientBackground::reducedMotionPausesAndResumesAtThePhase()
{
    test::ManualAnimationClock clock;
    // Fixes the starting state whatever the machine's own setting is, since the backdrop would not
    // run at all under reduced motion.
    ui::ScopedReducedMotion normal(false);
    Backdrop backdrop(new QWidget, kLoop, {QColor(0xFF1A1A1A), QColor(0xFF14211F)});
    backdrop.resize(200, 120);
    backdrop.show();
    clock.advance(3500);
    QTRY_COMPARE(backdrop.phase(), 0.25);
    ui::Motion::setReduced(true);
    QVERIFY(!backdrop.isRunning());
    clock.advance(7000);
    // Real waiting, long enough for three ticks: if the backdrop were still running, one of them
    // would have moved the phase by now. A QTRY_COMPARE would prove nothing here, because the
    // value already matches.
    QTest::qWait(3 * int(Backdrop::kTick.count()));
    QCOMPARE(backdrop.phase(), 0.25);
    ui::Motion::setReduced(false);
    QVERIFY(backdrop.isRunning());
    clock.advance(1400);
    // 0.25 plus 1400 / 14000. The 7000 ms that went by under reduced motion leave no trace.
    QTRY_COMPARE(backdrop.phase(), 0.35);

    // Under reduced motion from the start it stands at 0.
    ui::ScopedReducedMotion reduced(true);
    Backdrop still(new QWidget, kLoop);
    still.resize(100, 100);
    still.show();
    QVERIFY(!still.isRunning());
    QCOMPARE(still.phase(), 0.0);
}

void TestAnimatedGradientBackground::anOpaquePageAboveStopsItAModalDoesNot()
{
    test::ManualAnimationClock clock;
    // Filled by the route's builder, since the navigator and not the test decides when the page is
    // made. The builder captures it by reference, so it is declared ahead of the routes and the
    // router.
    QPointer<Backdrop> backdrop;
    std::vector<Route> routes{
        {.path = "/auth", .builder = [&backdrop](const RouteState &) -> QWidget * {
             auto *b = new Backdrop(new QWidget, kLoop);
             backdrop = b;
             return b;
         }},
        {.path = "/other", .builder = [](const RouteState &) -> QWidget * { return new QLabel(QStringLiteral("outra")); }},
    };
    Router router({.routes = std::move(routes), .initialLocation = QStringLiteral("/auth")});
    Navigator nav(&router);
    nav.resize(300, 200);
    nav.show();
    QTRY_VERIFY(backdrop && backdrop->isVisible());
    QTRY_VERIFY(backdrop->isRunning());
    clock.advance(2800);
    QTRY_COMPARE(backdrop->phase(), 0.2);

    auto pushed = router.push(QStringLiteral("/other"));
    // Waits for the transition to end as well: while the new page is still moving in, the one
    // below can be seen and is not yet covered.
    QTRY_VERIFY(!nav.isTransitioning() && Navigator::isCovered(backdrop));
    QVERIFY(!backdrop->isRunning());
    clock.advance(7000);
    router.pop();
    QTRY_VERIFY(!Navigator::isCovered(backdrop) && backdrop->isRunning());
    clock.advance(1400);
    // 0.2 from before the push plus 0.1 since the pop. The 7000 ms under the other page would have
    // added 0.5.
    QTRY_COMPARE(backdrop->phase(), 0.3);

    ModalRoute modal;
    modal.content = new QLabel(QStringLiteral("diálogo"));
    auto dialog = router.pushModal(std::move(modal));
    QTRY_VERIFY(!nav.isTransitioning());
    // A modal leaves the page around it in view, so the backdrop must go on moving behind it.
    QVERIFY(!Navigator::isCovered(backdrop));
    QVERIFY(backdrop->isRunning());
    router.pop();
}

void TestAnimatedGradientBackground::opaqueContentIsNotRepaintedByTicks()
{
    test::ManualAnimationClock clock;
    auto *page = new QWidget;
    auto *card = new CountingLabel;
    card->setParent(page);
    card->setText(QStringLiteral("cartão"));
    // Promises Qt that the label fills its whole rectangle. Qt can then leave out what lies
    // beneath it, and an update of the backdrop need not paint the card. The second label makes no
    // such promise.
    card->setAttribute(Qt::WA_OpaquePaintEvent);
    card->setAutoFillBackground(true);
    card->setGeometry(40, 30, 100, 50);
    auto *loose = new CountingLabel;
    loose->setParent(page);
    loose->setText(QStringLiteral("solto"));
    loose->setGeometry(10, 100, 60, 20);
    Backdrop backdrop(page, kLoop);
    backdrop.resize(200, 140);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    // Lets the paints that come with showing the window finish, so they do not end up in the
    // counts below.
    QTest::qWait(50);
    const int cardBefore = card->paints, looseBefore = loose->paints;
    for (int i = 1; i <= 3; ++i) {
        clock.advance(700);
        QTRY_COMPARE(backdrop.phase(), 0.05 * i);
        // One more tick of real time gives the paint asked for by the last phase change a chance
        // to arrive before the counts are read.
        QTest::qWait(int(Backdrop::kTick.count()));
    }
    QCOMPARE(card->paints, cardBefore);
    QVERIFY(loose->paints > looseBefore); // transparent content shows the backdrop through
}

KELVRA_TEST_CLASS(TestAnimatedGradientBackground)
#include "tst_animated_gradient_background.moc"
