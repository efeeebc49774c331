// The painting helpers: angle conversion, the clockwise sweep gradient read back from pixels,
// the polyline cut by length, the dashes, the easing curves against their formulas at the
// points that tell them apart, and the seeded generator pinned to a few draws (a change of
// algorithm moves every layout drawn from it).

#include "platform/ui/canvas.h"
#include "support/multi_test.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <numbers>

using namespace kelvra::ui::canvas;

namespace {
constexpr double kCanvasPi = std::numbers::pi;
}

// Qt Test runs each slot that has a _data partner once per row of its table, so the column names
// and types must match the QFETCH lines.
class TestCanvas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anglesTurnClockwiseRadiansIntoQtDegrees_data()
    {
        QTest::addColumn<double>("radians");
        QTest::addColumn<double>("degrees");
        QTest::newRow("zero") << 0.0 << 0.0;
        // Screen y grows downwards, so a positive angle turns clockwise here, while Qt counts
        // degrees counter-clockwise; hence pi/2 becomes -90.
        QTest::newRow("down is -90") << kCanvasPi / 2 << -90.0;
        QTest::newRow("up is +90") << -kCanvasPi / 2 << 90.0;
        QTest::newRow("left") << kCanvasPi << -180.0;
    }
    void anglesTurnClockwiseRadiansIntoQtDegrees()
    {
        QFETCH(double, radians);
        QFETCH(double, degrees);
        QCOMPARE(qtDegrees(radians), degrees);
        // QPainter takes arc angles as whole sixteenths of a degree, so the -90 row expects -1440.
        QCOMPARE(qtSixteenths(radians), int(std::lround(degrees * 16)));
    }

    void sweepGradientRunsClockwiseFromItsStart()
    {
        // Red at 12 o'clock running clockwise to blue over a half turn: 3 o'clock is halfway,
        // 9 o'clock (past the end) holds blue.
        QImage image(101, 101, QImage::Format_ARGB32);
        image.fill(Qt::black);
        {
            // The inner scope ends the painter before any pixel is read back.
            QPainter p(&image);
            p.fillRect(image.rect(), sweepGradient({50.5, 50.5}, -kCanvasPi / 2, kCanvasPi / 2, {{0, Qt::red}, {1, Qt::blue}}));
        }
        const QColor right = image.pixelColor(95, 50);
        // Halfway between the stops both channels sit near 128; the margin of 30 allows for
        // rounding and interpolation.
        QVERIFY2(std::abs(right.red() - right.blue()) < 30, qPrintable(right.name()));
        // From the centre this pixel lies 6 right and 45 up, about 8 degrees into the 180 degree
        // sweep, so the colour is still roughly 96% red.
        const QColor nearStart = image.pixelColor(56, 5); // just clockwise of 12 o'clock
        QVERIFY(nearStart.red() > 200 && nearStart.blue() < 60);
        const QColor bottom = image.pixelColor(46, 95); // just past the end at 6 o'clock
        QVERIFY(bottom.blue() > 200 && bottom.red() < 60);
        QVERIFY(image.pixelColor(5, 50).blue() > 200);
    }

    void polylinePrefixCutsAtTheMeasuredLength_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<QPolygonF>("expected");
        const QPolygonF path{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)};
        // A zero length still yields the start point, not an empty polygon.
        QTest::newRow("none") << 0.0 << QPolygonF{QPointF(0, 0)};
        QTest::newRow("inside first") << 4.0 << QPolygonF{QPointF(0, 0), QPointF(4, 0)};
        // A cut exactly on a vertex must not add that vertex twice.
        QTest::newRow("at the joint") << 10.0 << QPolygonF{QPointF(0, 0), QPointF(10, 0)};
        QTest::newRow("into second") << 15.0 << QPolygonF{QPointF(0, 0), QPointF(10, 0), QPointF(10, 5)};
        QTest::newRow("past the end") << 99.0 << path;
    }
    void polylinePrefixCutsAtTheMeasuredLength()
    {
        QFETCH(double, length);
        QFETCH(QPolygonF, expected);
        const QPolygonF path{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)};
        QCOMPARE(polylineLength(path), 20.0);
        QCOMPARE(polylinePrefix(path, length), expected);
    }

    void dashesCutTheLastOneAtTheEnd()
    {
        // The last argument is the distance between dash starts, not the gap: dashes of 5 begin at
        // 0, 9 and 18, and the third would reach 23, so it is cut at 20.
        const auto d = dashes({0, 0}, {0, 20}, 5, 9);
        QCOMPARE(int(d.size()), 3);
        QCOMPARE(d[1].first, QPointF(0, 9));
        QCOMPARE(d[1].second, QPointF(0, 14));
        QCOMPARE(d[2].first, QPointF(0, 18));
        QCOMPARE(d[2].second, QPointF(0, 20));
        QVERIFY(dashes({0, 0}, {0, 0}, 5, 9).empty());
    }

    void easingCurvesAreTheExactFormulas_data()
    {
        QTest::addColumn<double>("t");
        QTest::newRow("0") << 0.0;
        QTest::newRow("0.25") << 0.25;
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("0.8") << 0.8;
        QTest::newRow("1") << 1.0;
    }
    void easingCurvesAreTheExactFormulas()
    {
        QFETCH(double, t);
        // QCOMPARE compares doubles by relative tolerance, which breaks down near zero, so both
        // sides are shifted by 1 to keep the t = 0 row meaningful.
        QCOMPARE(easeOutCubic(t) + 1, 1 - std::pow(1 - t, 3) + 1);
        // The rows 0.25 and 0.8 exercise one branch each; at 0.5 both branches give 0.5, so the
        // curve has no jump.
        QCOMPARE(easeInOutCubic(t) + 1, (t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2) + 1);
        QCOMPARE(easeOutQuart(t) + 1, 1 - std::pow(1 - t, 4) + 1);
        const double c1 = 1.70158;
        QCOMPARE(easeOutBack(t) + 1, 1 + (c1 + 1) * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2) + 1);
    }
    void easeOutBackOvershoots()
    {
        // By the formula above, t = 0.6 gives about 1.099, well beyond the target of 1.
        QVERIFY(easeOutBack(0.6) > 1.05);
        QCOMPARE(easeOutBack(1), 1.0);
    }

    void revealWindowStartsAtItsDelay()
    {
        QCOMPARE(revealWindow(0.2, 0.2), 0.0);
        // The time left after the delay is stretched to the full range: (0.6 - 0.2) / (1 - 0.2) =
        // 0.5.
        QCOMPARE(revealWindow(0.6, 0.2), 0.5);
        QCOMPARE(revealWindow(1, 0.2), 1.0);
        QCOMPARE(revealWindow(0, 0), 0.0);
    }

    void seededRandomIsPinned()
    {
        SeededRandom a(1919);
        SeededRandom b(1919);
        QList<double> first;
        for (int i = 0; i < 4; ++i) {
            const double x = a.nextDouble();
            // Equal seeds must stay in step, so each pass draws exactly once from both generators.
            QCOMPARE(x, b.nextDouble());
            QVERIFY(x >= 0 && x < 1);
            first << x;
        }
        // The algorithm is fixed: these draws must never change.
        SeededRandom pinned(42);
        QCOMPARE(QString::number(pinned.nextDouble(), 'f', 12), QStringLiteral("0.741564878772"));
        // This is the second draw from the same generator, so the value depends on the nextDouble
        // call before it.
        QCOMPARE(pinned.nextInt(1000), 334);
        SeededRandom other(1920);
        QVERIFY(other.nextDouble() != first.front());
        SeededRandom ints(7);
        for (int i = 0; i < 200; ++i) {
            // The bound is exclusive: nextInt(5) may return 0 to 4.
            const int n = ints.nextInt(5);
            QVERIFY(n >= 0 && n < 5);
        }
    }
};

KELVRA_TEST_CLASS(TestCanvas)
#include "tst_canvas.moc"
