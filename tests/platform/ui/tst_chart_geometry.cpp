// The chart layer's arithmetic on its own: axis ticks, label thinning, column widths,
// slot and point hit tests, the tooltip box kept inside its bounds, the monotone
// curve, which must never leave the band between two neighbouring points, and the
// sections of a ring with the section under a point.

#include "platform/ui/chart_geometry.h"
#include "support/multi_test.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kelvra::ui::chart;

// Feeds plain numbers and rectangles to the chart functions and compares the results with values
// worked out by hand, with no window or painting involved. Qt Test calls each slot whose name ends
// in _data first, then runs its partner once per row, with QFETCH reading that row's columns. The
// slots without a table check fixed cases inline or, for the curve, generate their own series. No
// state is kept between slots, so they can run alone or in any order. Pie spans are tested first
// as angles, then as input to the hit test.
class TestChartGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void axisTicks_data()
    {
        // A column's name and type must match the QFETCH that reads it, or the test fails at run
        // time.
        QTest::addColumn<double>("top");
        QTest::addColumn<QList<double>>("ticks");
        QTest::newRow("quarters of 61") << 61.0 << QList<double>{0, 15.25, 30.5, 45.75, 61};
        QTest::newRow("quarters of 10") << 10.0 << QList<double>{0, 2.5, 5, 7.5, 10};
        // A quarter of 0 would be a step of 0, which could never advance through the ticks; the
        // row expects the baseline tick alone.
        QTest::newRow("a top of 0 steps by 1") << 0.0 << QList<double>{0};
        QTest::newRow("quarters of 100") << 100.0 << QList<double>{0, 25, 50, 75, 100};
    }
    void axisTicks()
    {
        QFETCH(double, top);
        QFETCH(QList<double>, ticks);
        const ValueAxis axis = ValueAxis::divided(top, 4);
        QCOMPARE(axis.ticks(), ticks);
        const QRectF plot(10, 20, 100, 200);
        // Screen y grows downwards, so value 0 sits on the plot's bottom edge, 20 + 200 = 220, and
        // the axis top on its upper edge, 20.
        QCOMPARE(axis.yOf(0, plot), 220.0);
        // With a top of 0 the top and the baseline are the same value, already expected at 220, so
        // the checks against 20 can't hold.
        if (top > 0) {
            QCOMPARE(axis.yOf(top, plot), 20.0);
            QCOMPARE(axis.yOf(top * 2, plot), 20.0);   // clamped to the plot
            QCOMPARE(axis.yOf(-top, plot), 220.0);
        }
    }

    void labelThinning_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("labelled");
        // 25 bars with at most 10 labels need a step of 3, since 25 / 10 rounds up. Index 24 is a
        // multiple of 3, so the last bar is labelled anyway.
        QTest::newRow("25 bars") << 25 << 10 << 3 << QList<int>{0, 3, 6, 9, 12, 15, 18, 21, 24};
        // The last index, 22, is no multiple of 3 but still gets a label, right beside 21.
        QTest::newRow("23 bars, the last too") << 23 << 10 << 3 << QList<int>{0, 3, 6, 9, 12, 15, 18, 21, 22};
        QTest::newRow("13 points") << 13 << 6 << 3 << QList<int>{0, 3, 6, 9, 12};
        QTest::newRow("at the limit") << 10 << 10 << 1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("2 points") << 2 << 6 << 1 << QList<int>{0, 1};
        // An empty series still gets a step of 1, so the step remains usable as a divisor.
        QTest::newRow("none") << 0 << 10 << 1 << QList<int>{};
    }
    void labelThinning()
    {
        QFETCH(int, count);
        QFETCH(int, limit);
        QFETCH(int, step);
        QFETCH(QList<int>, labelled);
        // The thinning below uses the row's step, so the step and the choice of labels are checked
        // separately.
        QCOMPARE(labelStep(count, limit), step);
        QList<int> got;
        for (int i = 0; i < count; ++i)
            if (showsLabel(i, count, step))
                got.append(i);
        QCOMPARE(got, labelled);
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("expected");
        // No bars means no slot width to take a share of, so the last argument, 8, comes back as
        // it is.
        QTest::newRow("no bars") << 0 << 300.0 << 8.0;
        // Each slot is 100 / 10 = 10 wide and a column takes 0.55 of it, 5.5, which lies between
        // the limits 3 and 22.
        QTest::newRow("within bounds") << 10 << 100.0 << 5.5;
        // 300 / 180 × 0.55 is about 0.92, raised to 3; the next row's 1000 / 2 × 0.55 = 275 is cut
        // to 22.
        QTest::newRow("clamped up") << 180 << 300.0 << 3.0;
        QTest::newRow("clamped down") << 2 << 1000.0 << 22.0;
    }
    void columnWidths()
    {
        QFETCH(int, count);
        QFETCH(double, width);
        QFETCH(double, expected);
        QCOMPARE(columnWidth(count, width, 0.55, 3, 22, 8), expected);
    }

    void hitTests()
    {
        const QRectF plot(40, 0, 400, 100);
        // Slots are 100 wide and half open: each owns its left edge but not its right, so 140
        // belongs to slot 1 and the plot's right edge, 440, to none.
        QCOMPARE(slotAt(39.9, 4, plot), -1);
        QCOMPARE(slotAt(40, 4, plot), 0);
        QCOMPARE(slotAt(139.9, 4, plot), 0);
        QCOMPARE(slotAt(140, 4, plot), 1);
        QCOMPARE(slotAt(439.9, 4, plot), 3);
        QCOMPARE(slotAt(440, 4, plot), -1);
        QCOMPARE(slotAt(100, 0, plot), -1);
        QCOMPARE(slotCentre(1, 4, plot), 190.0);
        // Points span the plot; any x picks the nearest, clamped to the series.
        QCOMPARE(pointX(0, 5, plot), 40.0);
        QCOMPARE(pointX(4, 5, plot), 440.0);
        QCOMPARE(nearestPoint(-500, 5, plot), 0);
        QCOMPARE(nearestPoint(5000, 5, plot), 4);
        // The switch from point 1 to point 2 falls halfway between 140 and 240, at 190.
        QCOMPARE(nearestPoint(189, 5, plot), 1);
        QCOMPARE(nearestPoint(191, 5, plot), 2);
        QCOMPARE(nearestPoint(100, 0, plot), -1);
    }

    void columns_data()
    {
        // Four slots of 100 across a plot from x 40, 200 high, on an axis of 0 … 50.
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("members");
        QTest::addColumn<QRectF>("expected");
        // Slot 1 is centred on 190, so a column 20 wide starts at 180; 25 of 50 fills half the
        // height of 200.
        QTest::newRow("alone, centred") << 1 << 25.0 << 0 << 1 << QRectF(180, 100, 20, 100);
        QTest::newRow("full") << 0 << 50.0 << 0 << 1 << QRectF(80, 0, 20, 200);
        QTest::newRow("above the top: clamped") << 0 << 80.0 << 0 << 1 << QRectF(80, 0, 20, 200);
        QTest::newRow("below the baseline: flat") << 3 << -5.0 << 0 << 1 << QRectF(380, 200, 20, 0);
        // Two columns of 20 with a gap of 3 span 43, so around slot 2's centre, 290, the group
        // starts at 290 - 21.5 = 268.5 and its second member 23 further on.
        QTest::newRow("pair, left") << 2 << 50.0 << 0 << 2 << QRectF(268.5, 0, 20, 200);
        QTest::newRow("pair, right") << 2 << 10.0 << 1 << 2 << QRectF(291.5, 160, 20, 40);
        QTest::newRow("three, middle") << 0 << 50.0 << 1 << 3 << QRectF(80, 0, 20, 200);
        // Three members span 66 and start at 57 around centre 90; index 5 is held to 2, giving 57
        // + 2 × 23 = 103.
        QTest::newRow("a member past the group: the last") << 0 << 50.0 << 5 << 3 << QRectF(103, 0, 20, 200);
    }
    void columns()
    {
        QFETCH(int, index);
        QFETCH(double, value);
        QFETCH(int, member);
        QFETCH(int, members);
        QFETCH(QRectF, expected);
        const QRectF plot(40, 0, 400, 200);
        QCOMPARE(columnRect(index, 4, plot, ValueAxis{0, 50, 25}, value, 20, {member, members, 3}), expected);
    }

    void tooltipStaysInside_data()
    {
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<QRectF>("expected");
        // A 60 × 30 box in a 200 × 100 plot, 8 from its anchor.
        QTest::newRow("room above") << QPointF(100, 60) << QRectF(70, 22, 60, 30);
        // Above would put the box's top at 20 - 8 - 30 = -18, outside the plot, so it goes 8 below
        // the anchor instead, at 28.
        QTest::newRow("no room above: below") << QPointF(100, 20) << QRectF(70, 28, 60, 30);
        QTest::newRow("left edge") << QPointF(5, 60) << QRectF(0, 22, 60, 30);
        // Centring on 198 would start the box at 168 and end it at 228; it is pushed left to 200 -
        // 60 = 140.
        QTest::newRow("right edge") << QPointF(198, 60) << QRectF(140, 22, 60, 30);
        QTest::newRow("bottom corner") << QPointF(199, 99) << QRectF(140, 61, 60, 30);
    }
    void tooltipStaysInside()
    {
        QFETCH(QPointF, anchor);
        QFETCH(QRectF, expected);
        const QRectF bounds(0, 0, 200, 100);
        const QRectF box = tooltipRect(QSizeF(60, 30), anchor, bounds, 8);
        QCOMPARE(box, expected);
        QVERIFY(bounds.contains(box));
    }

    void pieSpans_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<PieSpan>>("spans");
        // A span is a start angle and a sweep in degrees: 90 is twelve o'clock and negative sweeps
        // run clockwise. One third sweeps -120, so the next section starts at 90 - 120 = -30.
        QTest::newRow("a third and two") << QList<double>{1, 2} << QList<PieSpan>{{90, -120}, {-30, -240}};
        // The negative value keeps an empty span rather than being dropped, so a span's index
        // still matches its value's index.
        QTest::newRow("a negative counts 0") << QList<double>{-5, 1, 1} << QList<PieSpan>{{90, 0}, {90, -180}, {-90, -180}};
        QTest::newRow("one value is the circle") << QList<double>{7} << QList<PieSpan>{{90, -360}};
        QTest::newRow("all 0: none") << QList<double>{0, 0} << QList<PieSpan>{};
        QTest::newRow("none") << QList<double>{} << QList<PieSpan>{};
    }
    void pieSpans()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<PieSpan>, spans);
        // The full qualification is needed because this slot has the same name and hides the
        // function inside the class.
        QCOMPARE(kelvra::ui::chart::pieSpans(values), spans);
    }

    void sectionsUnderPoints_data()
    {
        // A ring of radius 100 with a hole of 40 around (100, 100); a quarter, then the
        // rest (the first from twelve to three o'clock, clockwise).
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("section");
        QTest::newRow("one o'clock") << QPointF(150, 30) << 0;
        QTest::newRow("just right of twelve") << QPointF(100.5, 20) << 0;
        QTest::newRow("just left of twelve") << QPointF(99.5, 20) << 1;
        QTest::newRow("six o'clock") << QPointF(100, 180) << 1;
        QTest::newRow("just below three") << QPointF(180, 100.5) << 1;
        // This point is about 22 from the centre, inside the hole's radius of 40; the next row's
        // is about 127 away, past the outer 100.
        QTest::newRow("in the hole") << QPointF(120, 90) << -1;
        QTest::newRow("outside the ring") << QPointF(190, 10) << -1;
        QTest::newRow("the centre") << QPointF(100, 100) << -1;
    }
    void sectionsUnderPoints()
    {
        QFETCH(QPointF, point);
        QFETCH(int, section);
        const Ring ring = ringIn(QRectF(0, 0, 200, 200), 0.4);
        QCOMPARE(sectionAt(point, ring, kelvra::ui::chart::pieSpans({1, 3})), section);
    }

    void sectionMiddles()
    {
        // The largest circle centred in a box that is not square.
        const Ring wide = ringIn(QRectF(10, 0, 300, 200), 0.4);
        // The shorter side, 200, sets the outer radius to 100, and the hole is 0.4 of that.
        QCOMPARE(wide.centre, QPointF(160, 100));
        QCOMPARE(wide.outer, 100.0);
        QCOMPARE(wide.inner, 40.0);
        const Ring ring{QPointF(100, 100), 100, 40};
        // A quarter from twelve: its middle at half past one, 70 from the centre.
        const QPointF mid = sectionMiddle(ring, {90, -90});
        // The middle radius is (100 + 40) / 2 = 70, at 45 degrees. Scaling by 1000 before rounding
        // compares to about a thousandth, near (149.497, 50.503).
        QCOMPARE(qRound(mid.x() * 1000), qRound((100 + 70 * std::sqrt(0.5)) * 1000));
        QCOMPARE(qRound(mid.y() * 1000), qRound((100 - 70 * std::sqrt(0.5)) * 1000));
        // A section of no span is never hit, even under the pointer.
        QCOMPARE(sectionAt(QPointF(100, 10), ring, {{90, 0}, {90, -360}}), 1);
    }

    // Property: on random series (fixed seeds), the curve between two neighbours stays
    // within their band, and it passes through every point.
    void monotoneNeverOvershoots()
    {
        for (quint32 seed = 1; seed <= 200; ++seed) {
            QRandomGenerator rng(seed);
            // Between 2 and 29 points, so there is at least one gap to sample.
            const int n = 2 + int(rng.bounded(28));
            QVector<QPointF> pts;
            double x = 0;
            for (int i = 0; i < n; ++i) {
                // Each step is at least 1, so x strictly increases and no gap has zero width.
                x += 1 + rng.bounded(40.0);
                // Plateaus and sharp turns are where overshoot shows.
                const double y = rng.bounded(4) == 0 && i > 0 ? pts.last().y() : rng.bounded(100.0);
                pts.append({x, y});
            }
            for (int i = 0; i + 1 < n; ++i) {
                // The 1e-9 margin allows for rounding only; on a plateau the band is otherwise of
                // zero height, so the curve must run flat there.
                const double lo = std::min(pts[i].y(), pts[i + 1].y()) - 1e-9;
                const double hi = std::max(pts[i].y(), pts[i + 1].y()) + 1e-9;
                // 51 samples per gap, both ends included.
                for (int k = 0; k <= 50; ++k) {
                    const double sx = pts[i].x() + (pts[i + 1].x() - pts[i].x()) * k / 50.0;
                    const double y = monotoneAt(pts, sx);
                    QVERIFY2(y >= lo && y <= hi, qPrintable(QStringLiteral("seed %1 segment %2 at %3: %4 outside %5 … %6")
                                                                .arg(seed).arg(i).arg(sx).arg(y).arg(lo).arg(hi)));
                }
                QCOMPARE(monotoneAt(pts, pts[i].x()), pts[i].y());
            }
            // The painted path ends where the series does and holds one cubic per gap.
            const QPainterPath path = monotonePath(pts);
            QCOMPARE(path.currentPosition(), pts.last());
            // A painter path stores its opening move as one element and each cubic as three, so 2
            // points give 4 elements.
            QCOMPARE(path.elementCount(), 1 + 3 * (n - 1));
        }
    }
};

KELVRA_TEST_CLASS(TestChartGeometry)
#include "tst_chart_geometry.moc"
