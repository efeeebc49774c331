// The round wheel: its geometry and hit testing as tables (the worked sizes, the gap by
// count with its cap, the band's edges, the twelve o'clock boundary), the focus by hover,
// tap, second tap and leave, the focused block handed to the centre only while its index
// exists, the intro on the animation clock and never replayed by new inputs, what the
// painter draws (colours sampled at a segment's middle) and the repaint rule.

#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"
#include "cycle_card_reading.h"
#include "cycle_home_fixtures.h"
#include "platform/ui/fonts.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <numbers>

using namespace kelvra;

namespace {

// The point at a clockwise angle from twelve o'clock and a distance from the centre.
QPointF wheelPoint(const WheelGeometry &g, double fromTwelve, double distance)
{
    // cos and sin measure from three o'clock, so a quarter turn is taken off; with y pointing
    // down, growing angles then run clockwise. For size 200, angle 0 and distance 80 this gives
    // (100, 20), straight above the centre.
    const double a = fromTwelve - std::numbers::pi / 2;
    return QPointF(g.size / 2 + distance * std::cos(a), g.size / 2 + distance * std::sin(a));
}

void moveTo(QWidget *w, QPointF p)
{
    // Built without a pressed button, so it counts as a hover. QApplication drops such moves for
    // widgets without mouse tracking, so the wheel must have tracking on for these tests to reach
    // its handler.
    QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

void tapAt(QWidget *w, QPointF p)
{
    // The position is rounded to whole pixels. That is fine for the middle of a segment but too
    // coarse for edges, which the hit table checks on the geometry itself.
    QTest::mouseClick(w, Qt::LeftButton, {}, p.toPoint());
}

QList<StudyBlock> wheelBlocks(const QStringList &specs)
{
    return test::fixtureRound(specs).blocks;
}

CycleWheelInput wheelInput(const QStringList &specs, double size = 200, std::optional<QString> now = {})
{
    CycleWheelInput in;
    in.blocks = wheelBlocks(specs);
    in.size = size;
    in.nowBlockId = std::move(now);
    // The label shows what the wheel hands to its centre: the focused block's id, or "round" when
    // it passes null. The focus tests read it back through centreText.
    in.centerBuilder = [](const StudyBlock *b) { return new QLabel(b ? b->id : QStringLiteral("round")); };
    return in;
}

QString centreText(const CycleWheel &w)
{
    // An empty string means that the centre holds no QLabel, which differs from "round", the
    // answer for no focus.
    auto *label = qobject_cast<QLabel *>(w.centerContent());
    return label ? label->text() : QString();
}

QColor ringPixel(const CycleWheelPaint &state, double fromTwelve, double distance)
{
    // Draws into an image without any widget, so the paint state can be set freely, including an
    // intro stopped half way.
    QImage img(int(state.size), int(state.size), QImage::Format_ARGB32_Premultiplied);
    // The black ground is the base that over() assumes by default; translucent colours could not
    // be predicted on an undefined one.
    img.fill(Qt::black);
    QPainter p(&img);
    paintCycleWheel(p, state);
    p.end();
    // Blocks win over placeholders, as in the table's own count: only an empty or missing list
    // falls back to placeholderCount.
    const WheelGeometry g = WheelGeometry::of(state.size, state.blocks && !state.blocks->isEmpty() ? int(state.blocks->size()) : state.placeholderCount);
    const QPointF at = wheelPoint(g, fromTwelve, distance);
    return img.pixelColor(at.toPoint());
}

bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    // Compares red, green and blue separately and leaves alpha out. The tolerance of 6 levels
    // absorbs rounding from blending with 8 bits per channel.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Source-over of c at alpha onto under.
QColor over(const QColor &c, double alpha, const QColor &under = Qt::black)
{
    // The result is opaque, so calls can be nested to stack layers from the inside out. For
    // example 0xFF2E2E2E at 0.55 on black turns 46 into about 25 per channel.
    return QColor::fromRgbF(c.redF() * alpha + under.redF() * (1 - alpha), c.greenF() * alpha + under.greenF() * (1 - alpha),
                            c.blueF() * alpha + under.blueF() * (1 - alpha));
}

// The background ring on black, under every segment.
QColor wheelRing()
{
    return over(QColor(0xFF2E2E2E), 0.55);
}

} // namespace

class TestCycleWheel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    void geometry_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("stroke");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("gap");
        // The sizes follow one pattern: stroke is 0.085 × size held between 10 and 24, radius is
        // size / 2 − 0.95 × stroke − 4, and the inner diameter is 2 × radius − stroke − 20. For
        // 120 that is 10.2, then 60 − 9.69 − 4 = 46.31, then 92.62 − 10.2 − 20 = 62.42.
        QTest::newRow("120, stroke at its floor") << 120.0 << 8 << 10.2 << 46.31 << 62.42 << 0.07;
        QTest::newRow("200") << 200.0 << 12 << 17.0 << 79.85 << 122.7 << 0.07;
        QTest::newRow("250") << 250.0 << 16 << 21.25 << 100.8125 << 160.375 << 0.07;
        // 0.085 × 100 would be 8.5, so the lower limit of 10 applies. A single block has no
        // neighbour and gets no gap, which leaves its ring closed.
        QTest::newRow("100, stroke held to 10") << 100.0 << 1 << 10.0 << 36.5 << 43.0 << 0.0;
        // 0.085 × 400 would be 34, so the upper limit of 24 applies. The count matters too: 16
        // blocks still have the 0.07 gap, 17 already the narrower 0.04.
        QTest::newRow("400, stroke held to 24") << 400.0 << 17 << 24.0 << 173.2 << 302.4 << 0.04;
        QTest::newRow("41 blocks") << 250.0 << 41 << 21.25 << 100.8125 << 160.375 << 0.022;
        QTest::newRow("81 blocks") << 250.0 << 81 << 21.25 << 100.8125 << 160.375 << 0.012;
        // 0.012 is more than 45 % of a slot once there are more than 235 segments.
        QTest::newRow("300 blocks: the cap") << 250.0 << 300 << 21.25 << 100.8125 << 160.375 << 2 * std::numbers::pi / 300 * 0.45;
        // Two is the smallest count that has a gap.
        QTest::newRow("2 blocks") << 200.0 << 2 << 17.0 << 79.85 << 122.7 << 0.07;
    }
    void geometry()
    {
        QFETCH(double, size);
        QFETCH(int, count);
        QFETCH(double, stroke);
        QFETCH(double, radius);
        QFETCH(double, inner);
        QFETCH(double, gap);
        const WheelGeometry g = WheelGeometry::of(size, count);
        QVERIFY2(std::abs(g.stroke - stroke) < 1e-9, qPrintable(QString::number(g.stroke)));
        QVERIFY2(std::abs(g.radius - radius) < 1e-9, qPrintable(QString::number(g.radius)));
        QVERIFY2(std::abs(g.innerDiameter - inner) < 1e-9, qPrintable(QString::number(g.innerDiameter)));
        QVERIFY2(std::abs(g.gap - gap) < 1e-12, qPrintable(QString::number(g.gap)));
        // The first segment starts just after twelve o'clock by half a gap.
        QVERIFY(std::abs(g.segmentStart(0) - (-std::numbers::pi / 2 + gap / 2)) < 1e-12);
    }

    void qtAnglesRunTheOtherWay()
    {
        // QPainter takes arc angles in sixteenths of a degree, counter-clockwise from three
        // o'clock, while the wheel's radians grow clockwise. Hence the sign flips: −π/2 becomes 90
        // × 16 = 1440.
        QCOMPARE(WheelGeometry::qtAngle(0), 0);
        QCOMPARE(WheelGeometry::qtAngle(-std::numbers::pi / 2), 90 * 16); // twelve o'clock
        QCOMPARE(WheelGeometry::qtAngle(std::numbers::pi / 2), -90 * 16); // six o'clock, clockwise
    }

    void hitTesting_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("angle"); // clockwise from twelve, in slots of 2π/count
        QTest::addColumn<double>("distance"); // from the ring's centre line, in strokes
        QTest::addColumn<int>("expected");     // -1: no hit
        QTest::newRow("on the ring, first slot") << 4 << 0.5 << 0.0 << 0;
        // 3.999 slots of 90° is 359.9°, just short of a full turn; it must land in slot 3 and not
        // wrap to 0.
        QTest::newRow("just left of twelve is the last") << 4 << 3.999 << 0.0 << 3;
        QTest::newRow("just right of twelve is the first") << 4 << 0.001 << 0.0 << 0;
        // At size 200 with 4 blocks the gap is 0.07 rad, so 0.035 lies on each side of the
        // boundary. 0.005 of a slot is about 0.008 rad, well inside it: gaps are drawn but still
        // belong to the slot they lie in, so the pointer loses no focus when crossing one.
        QTest::newRow("inside a drawn gap, before the boundary") << 4 << 0.995 << 0.0 << 0;
        QTest::newRow("inside a drawn gap, after the boundary") << 4 << 1.005 << 0.0 << 1;
        // The band is wider than the drawn stroke and uneven, 1.2 strokes inwards and 1.4
        // outwards. With radius 79.85 and stroke 17 it runs from 59.45 to 103.65 from the centre;
        // slot position 2.5 lies on a diagonal, where even the outer points fall inside the
        // square.
        QTest::newRow("inner band edge") << 4 << 2.5 << -1.19 << 2;
        QTest::newRow("past the inner edge") << 4 << 2.5 << -1.21 << -1;
        QTest::newRow("outer band edge") << 4 << 2.5 << 1.39 << 2;
        QTest::newRow("past the outer edge") << 4 << 2.5 << 1.41 << -1;
        QTest::newRow("single block owns it all") << 1 << 0.7 << 0.0 << 0;
        // With 120 slots of 3° each, 57.5 is the middle of slot 57, so a small error in the angle
        // sum would show as a wrong index.
        QTest::newRow("120 blocks, slot 57") << 120 << 57.5 << 0.0 << 57;
    }
    void hitTesting()
    {
        QFETCH(int, count);
        QFETCH(double, angle);
        QFETCH(double, distance);
        QFETCH(int, expected);
        const WheelGeometry g = WheelGeometry::of(200, count);
        // Turns the table's units into pixels: slots into radians by 2π / count, strokes into a
        // distance from the centre by way of the radius. The point stays in floating point, which
        // the edge rows need.
        const std::optional<int> hit = g.hitIndex(wheelPoint(g, angle * 2 * std::numbers::pi / count, g.radius + distance * g.stroke));
        QCOMPARE(hit.value_or(-1), expected);
    }

    void centreAndEmptyWheelHitNothing()
    {
        QCOMPARE(WheelGeometry::of(200, 6).hitIndex(QPointF(100, 100)), std::optional<int>());
        // The setup hero's placeholders take no pointer.
        CycleWheelInput in = wheelInput({});
        // The placeholders are drawn as segments but have no blocks behind them.
        in.placeholderCount = 12;
        CycleWheel wheel(in);
        // 0.2 rad lies in the first of 12 slots (each 0.52 rad) and on the ring's centre line, so
        // a wheel with blocks would take focus here.
        const QPointF onRing = wheelPoint(wheel.wheelGeometry(), 0.2, wheel.wheelGeometry().radius);
        moveTo(&wheel, onRing);
        tapAt(&wheel, onRing);
        QCOMPARE(wheel.focusIndex(), std::optional<int>());
        // The centre is the only thing read out; placeholders add no accessible segments.
        QCOMPARE(test::accessibleNames(&wheel), QStringList{"round"});
    }

    void focusByPointer()
    {
        CycleWheel wheel(wheelInput({"b1:d", "b2:p", "b3:p", "b4:p"}));
        const WheelGeometry &g = wheel.wheelGeometry();
        // The middle of quarter i: for 1 that is 1.5 × 90° = 135° clockwise from twelve.
        const auto slotPoint = [&](int i) { return wheelPoint(g, (i + 0.5) * std::numbers::pi / 2, g.radius); };
        QStringList log;
        // Logs the focus index together with the centre's text, so a centre that lags behind the
        // focus fails as well as a wrong index.
        const auto note = [&] { log << QString::number(wheel.focusIndex().value_or(-1)) + QLatin1Char('=') + centreText(wheel); };
        moveTo(&wheel, slotPoint(1));
        note();
        moveTo(&wheel, QPointF(100, 100)); // off the band, in the middle
        note();
        // The click comes with no move before it, so the tap has to set the focus by itself, as on
        // a touch screen.
        tapAt(&wheel, slotPoint(2));
        note();
        tapAt(&wheel, slotPoint(2)); // the focused one again
        note();
        tapAt(&wheel, slotPoint(3));
        note();
        // Read while segment 3 still has the focus; after the leave below the cursor is back to
        // the arrow.
        QCOMPARE(wheel.cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&wheel, &leave);
        note();
        QCOMPARE(log, (QStringList{"1=b2", "-1=round", "2=b3", "-1=round", "3=b4", "-1=round"}));
        QCOMPARE(wheel.cursor().shape(), Qt::ArrowCursor);
    }

    void segmentsReadAndPressThroughAccessibility()
    {
        CycleWheel wheel(wheelInput({"b1:d:s1", "b2:p:s2"}));
        QCOMPARE(test::accessibleNames(&wheel),
                 (QStringList{"round", "Bloco 1: Ondas e som · feito", "Bloco 2: Funções do 2º grau · 50 min"}));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&wheel);
        // The centre comes first among the children and the segments follow in block order, so the
        // last child is block 2, which has index 1.
        QAccessibleInterface *second = iface->child(iface->childCount() - 1);
        // Pressing through the accessibility interface has to end in the same focus state as a
        // tap.
        second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(wheel.focusIndex(), std::optional(1));
        QVERIFY(second->state().selected);
    }

    void focusedBlockOnlyWhileItsIndexExists()
    {
        CycleWheel wheel(wheelInput({"b1:p", "b2:p", "b3:p", "b4:p"}));
        // Puts the focus on index 3, the last of four blocks, so that a shorter round takes its
        // block away.
        wheel.tapSegment(3);
        QCOMPARE(centreText(wheel), QStringLiteral("b4"));
        wheel.setInput(wheelInput({"b1:p", "b2:p"}));
        // With two blocks index 3 points past the end: the centre must get null rather than a
        // block read out of range.
        QVERIFY(!wheel.focusedBlock());
        QCOMPARE(centreText(wheel), QStringLiteral("round"));
        // The fourth block is back under another id. Getting x4 shows that the focus is kept as a
        // position, not as a block id.
        wheel.setInput(wheelInput({"b1:p", "b2:p", "b3:p", "x4:p"}));
        QCOMPARE(centreText(wheel), QStringLiteral("x4")); // the index is still the focus
    }

    void introRunsOnceOnTheClock()
    {
        test::ManualAnimationClock clock;
        CycleWheel wheel(wheelInput({"b1:p", "b2:p", "b3:p"}));
        // Lets show() run the widget's show handling without putting a window on the screen.
        wheel.setAttribute(Qt::WA_DontShowOnScreen);
        QCOMPARE(wheel.introProgress(), 0.0);
        wheel.show();
        QVERIFY(wheel.introRunning());
        clock.advance(300);
        // 300 ms of a 900 ms intro: 1 − 8/27 is about 0.704, where a linear run would give 0.333.
        const double third = wheel.introProgress();
        // Ease-out cubic: a third of the time covers 1 − (2/3)³ of the way.
        QVERIFY2(std::abs(third - (1 - std::pow(2.0 / 3.0, 3))) < 0.02, qPrintable(QString::number(third)));
        clock.advance(600);
        QCOMPARE(wheel.introProgress(), 1.0);
        QVERIFY(!wheel.introRunning());
        // Neither a round with one more block nor hiding and showing again may restart the
        // finished intro.
        wheel.setInput(wheelInput({"b1:d", "b2:p", "b3:p", "b4:p"}));
        wheel.hide();
        wheel.show();
        QVERIFY(!wheel.introRunning());
        QCOMPARE(wheel.introProgress(), 1.0);
    }

    void painting_data()
    {
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<int>("placeholders");
        QTest::addColumn<QString>("now");
        QTest::addColumn<double>("slot");     // where to sample, in slots clockwise from twelve
        // The drawn stroke ends 0.5 from its centre line, so 0.88 and 0.92 sample the marks
        // outside the ring: about 95 px from the centre at size 200.
        QTest::addColumn<double>("distance"); // from the centre line, in strokes
        QTest::addColumn<QColor>("expected");
        const QColor purple(0xFF8B45A3);
        const QColor gold(0xFFECC855);
        const QColor ring = wheelRing();
        // Without a shade map every segment takes its group colour (the fixture's purple).
        QTest::newRow("done: full colour") << QStringList{"b1:d", "b2:p"} << 0 << "" << 0.5 << 0.0 << QColor();
        // Gold replaces the group colour only when every block is done, and "b2:t" counts as done
        // here. The next row shows that the timer dot then disappears.
        QTest::newRow("all done: gold") << QStringList{"b1:d", "b2:t"} << 0 << "" << 1.5 << 0.0 << gold;
        QTest::newRow("all done: no timer dot") << QStringList{"b1:d", "b2:t"} << 0 << "" << 1.5 << 0.92 << QColor(Qt::black);
        QTest::newRow("timer dot outside a timed block") << QStringList{"b1:t", "b2:p"} << 0 << "" << 0.5 << 0.92 << gold;
        QTest::newRow("now mark outside the pending now block") << QStringList{"b1:p", "b2:p"} << 0 << "b2" << 1.5 << 0.88 << gold;
        QTest::newRow("no now mark once done") << QStringList{"b1:p", "b2:d"} << 0 << "b2" << 1.5 << 0.88 << QColor(Qt::black);
        // Three layers are expected: the grey ring, the whole segment in purple at 0.24 and the
        // spent half at 0.85 on top. Sampling at 0.2 and, in the next row, 0.8 of the slot hits
        // both sides of the half way mark.
        QTest::newRow("half spent: strong first half") << QStringList{"b1:h", "b2:p"} << 0 << "" << 0.2 << 0.0 << over(purple, 0.85, over(purple, 0.24, ring));
        QTest::newRow("half spent: faint second half") << QStringList{"b1:h", "b2:p"} << 0 << "" << 0.8 << 0.0 << over(purple, 0.24, ring);
        QTest::newRow("placeholder 0: purple at 0.55") << QStringList() << 12 << "" << 0.5 << 0.0 << over(purple, 0.55, ring);
        QTest::newRow("placeholder 1: gold at 0.3") << QStringList() << 12 << "" << 1.5 << 0.0 << over(gold, 0.3, ring);
        QTest::newRow("placeholder 3: blue at 0.3") << QStringList() << 12 << "" << 3.5 << 0.0 << over(QColor(0xFF29B6F6), 0.3, ring);
        QTest::newRow("no placeholders: the ring only") << QStringList() << 0 << "" << 0.5 << 0.0 << ring;
    }
    void painting()
    {
        QFETCH(QStringList, blocks);
        QFETCH(int, placeholders);
        QFETCH(QString, now);
        QFETCH(double, slot);
        QFETCH(double, distance);
        QFETCH(QColor, expected);
        // The paint state only points to the list and the colour map, so both are named locals
        // that live until the pixel has been read.
        const QList<StudyBlock> list = wheelBlocks(blocks);
        const QHash<QString, ui::Rgba> colors;
        const CycleWheelPaint state{&list, &colors, now, std::nullopt, 1.0, 200, placeholders};
        // At least 1, because the slot width below divides by it and the last row has neither
        // blocks nor placeholders.
        const int n = list.isEmpty() ? std::max(1, placeholders) : int(list.size());
        const WheelGeometry g = WheelGeometry::of(200, n);
        const QColor got = ringPixel(state, slot * 2 * std::numbers::pi / n, g.radius + distance * g.stroke);
        // An invalid colour in the table stands for the fixture's purple.
        const QColor want = expected.isValid() ? expected : QColor(0xFF8B45A3);
        QVERIFY2(near(got, want), qPrintable(got.name() + QStringLiteral(" instead of ") + want.name()));
    }

    void introRevealsSegmentsInTurn()
    {
        const QList<StudyBlock> list = wheelBlocks({"b1:d", "b2:d", "b3:d", "b4:p"});
        const QHash<QString, ui::Rgba> colors;
        const WheelGeometry g = WheelGeometry::of(200, 4);
        const QColor ring = wheelRing();
        // At p = 0.375 the first segment is whole, the second half grown, the third not yet there.
        const CycleWheelPaint state{&list, &colors, QString(), std::nullopt, 0.375, 200, 0};
        // 0.375 × 4 is 1.5 segments. Slot positions 0.5 and 1.2 lie before that point and show
        // purple; 1.8 and 2.5 lie after it and show only the background ring.
        QVERIFY(near(ringPixel(state, 0.5 * std::numbers::pi / 2, g.radius), QColor(0xFF8B45A3)));
        QVERIFY(near(ringPixel(state, 1.2 * std::numbers::pi / 2, g.radius), QColor(0xFF8B45A3)));
        QVERIFY(near(ringPixel(state, 1.8 * std::numbers::pi / 2, g.radius), ring));
        QVERIFY(near(ringPixel(state, 2.5 * std::numbers::pi / 2, g.radius), ring));
    }

    void repaintsOnlyWhenTheRingChanges()
    {
        test::ManualAnimationClock clock;
        CycleWheel wheel(wheelInput({"b1:p", "b2:p"}));
        wheel.show();
        // Paint events reach only an exposed window, so counting earlier would miss them.
        QVERIFY(QTest::qWaitForWindowExposed(&wheel));
        // Longer than the 900 ms intro, so that none of its frames is counted as a repaint caused
        // by a change.
        clock.advance(1000);
        QCoreApplication::processEvents();
        // The centre is rebuilt on every new input; only a change of what the ring draws repaints it.
        const auto paintsAfter = [&](const std::function<void()> &change) {
            // Flushes updates that are still pending, so they fall before the starting count and
            // are not charged to the change.
            QCoreApplication::processEvents();
            const int before = wheel.ringPaintCount();
            change();
            QCoreApplication::processEvents();
            return wheel.ringPaintCount() - before;
        };
        // Equal contents in a newly built input: the ring must compare what it draws, not whether
        // setInput was called.
        QCOMPARE(paintsAfter([&] { wheel.setInput(wheelInput({"b1:p", "b2:p"})); }), 0);
        QVERIFY(paintsAfter([&] { wheel.setInput(wheelInput({"b1:d", "b2:p"})); }) > 0);
        QVERIFY(paintsAfter([&] { wheel.setInput(wheelInput({"b1:d", "b2:p"}, 200, QStringLiteral("b2"))); }) > 0);
        QVERIFY(paintsAfter([&] { wheel.tapSegment(0); }) > 0);
        // The call before left segment 0 focused, so these taps clear the focus and set it again.
        // Both happen before the event loop runs, and Qt merges their update requests into a
        // single paint.
        QCOMPARE(paintsAfter([&] { wheel.tapSegment(0); wheel.tapSegment(0); }), 1);
    }
};

KELVRA_TEST_CLASS(TestCycleWheel)

#include "tst_cycle_wheel.moc"
