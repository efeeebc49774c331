// The bar and pie charts on the chart layer, shown in a window: what they paint where
// the geometry puts it, a drawing made once and reused while the pointer moves and
// tooltips come and go, a tooltip kept inside the chart and dismissed by a second
// press, and new values of the same bars moving over the transition on the app's
// animation clock (jumping under reduced motion).

#include "platform/ui/bar_chart.h"
#include "platform/ui/motion.h"
#include "platform/ui/pie_chart.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QPainter>
#include <QTest>

using namespace kelvra::ui;
using kelvra::ui::test::ManualClock;
using kelvra::ui::test::shownWindow;

namespace {

const QColor kViewTrack(0xFF303030);
const QColor kViewBack(0xFF101010);

BarChartStyle viewBarStyle()
{
    BarChartStyle s;
    s.top = 10;
    s.track = kViewTrack;
    s.tooltipColor = Qt::white;
    s.tooltipBackground = kViewBack;
    s.tooltipBorder = Qt::gray;
    return s;
}

QList<BarChartBar> viewBars(const QList<double> &values)
{
    QList<BarChartBar> out;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < values.size(); ++i)
        out.append({values[i], colours[i % 3], QString(QChar(u'A' + i)), Qt::white, false,
                    QStringLiteral("%1: %2").arg(QChar(u'A' + i)).arg(values[i])});
    return out;
}

// The widget as shown, tooltip included.
QImage viewGrab(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The chart's own drawing on a clear picture.
QImage viewDrawn(const ChartView *chart)
{
    QImage img(chart->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    chart->drawChart(p);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

bool viewNear(QColor a, QColor b, int tol = 24)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol && std::abs(a.blue() - b.blue()) <= tol;
}

} // namespace

class TestChartViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { kelvra::ui::test::loadFonts(); }

    // Each bar painted in its colour up to its value, over the track to the top.
    void barsPaintWhereTheGeometrySays()
    {
        auto window = shownWindow({300, 200});
        auto *chart = new BarChart(window.get());
        chart->setGeometry(0, 0, 300, 200);
        chart->show();
        chart->setBars(viewBars({10, 5, 0}), viewBarStyle());
        const QImage img = viewDrawn(chart);
        const QRectF area = chart->plotArea();
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const QRectF filled = BarChart::barRect(i, 3, area, chart->bars().at(i).value, 10, 22);
            const QRectF track = BarChart::barRect(i, 3, area, 10, 10, 22);
            const QPoint low(int(track.center().x()), int(track.bottom() - 10));
            const QPoint high(int(track.center().x()), int(track.top() + 12));
            QCOMPARE(img.pixelColor(low), filled.height() > 10 ? colours[i] : kViewTrack);
            QCOMPARE(img.pixelColor(high), filled.top() < track.top() + 12 ? colours[i] : kViewTrack);
        }
    }

    // Hovering bars shows their tooltips on top of one cached drawing; a press on the
    // bar whose tooltip shows dismisses it; the box stays inside the chart.
    void barTooltipsOverOneDrawing()
    {
        auto window = shownWindow({300, 200});
        auto *chart = new BarChart(window.get());
        chart->setGeometry(0, 0, 300, 200);
        chart->show();
        chart->setBars(viewBars({10, 5, 2}), viewBarStyle());
        (void)viewGrab(chart);
        const int renders = chart->renderCount();
        const QRectF area = chart->plotArea();
        for (int i : {0, 1, 2, 1}) {
            const QPointF at = BarChart::barRect(i, 3, area, 10, 10, 22).center();
            QTest::mouseMove(chart, at.toPoint());
            QCOMPARE(chart->activeBar(), i);
            QCOMPARE(chart->toolTip(), chart->bars().at(i).tooltip);
            (void)viewGrab(chart);
        }
        QCOMPARE(chart->renderCount(), renders);
        // The tallest bar reaches the top: its box flips below the bar's top, inside the chart.
        QTest::mouseMove(chart, BarChart::barRect(0, 3, area, 10, 10, 22).center().toPoint());
        const QImage img = viewGrab(chart);
        bool boxSeen = false;
        for (int y = 0; y < 60 && !boxSeen; ++y)
            boxSeen = img.pixelColor(int(BarChart::barRect(0, 3, area, 10, 10, 22).center().x()), y) == kViewBack;
        QVERIFY(boxSeen);
        const QPoint on = BarChart::barRect(1, 3, area, 10, 10, 22).center().toPoint();
        QTest::mouseMove(chart, on);
        QTest::mouseClick(chart, Qt::LeftButton, {}, on);
        QCOMPARE(chart->activeBar(), -1);
        QCOMPARE(chart->toolTip(), QString());
        QTest::mouseClick(chart, Qt::LeftButton, {}, on);
        QCOMPARE(chart->activeBar(), 1);
        QCOMPARE(chart->renderCount(), renders);
    }

    void barValuesMove_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QList<double>>("next");
        QTest::addColumn<bool>("moves");
        QTest::newRow("new values move") << false << QList<double>{2, 9} << true;
        QTest::newRow("under reduced motion they jump") << true << QList<double>{2, 9} << false;
        QTest::newRow("the same values (a new look) stay") << false << QList<double>{8, 1} << false;
        QTest::newRow("other bars jump") << false << QList<double>{2, 9, 4} << false;
    }
    void barValuesMove()
    {
        QFETCH(bool, reduced);
        QFETCH(QList<double>, next);
        QFETCH(bool, moves);
        ManualClock clock;
        const ScopedReducedMotion motion(reduced);
        auto window = shownWindow({300, 200});
        auto *chart = new BarChart(window.get());
        chart->setGeometry(0, 0, 300, 200);
        chart->show();
        chart->setBars(viewBars({8, 1}), viewBarStyle());
        QCOMPARE(chart->progress(), 1.0);
        chart->setBars(viewBars(next), viewBarStyle());
        QCOMPARE(chart->progress() < 1, moves);
        const int renders = chart->renderCount();
        (void)viewGrab(chart);
        clock.advance(450);
        (void)viewGrab(chart);
        QCOMPARE(chart->progress() > 0 && chart->progress() < 1, moves);
        QCOMPARE(chart->renderCount(), renders + (moves ? 2 : 1));
        clock.advance(500);
        QCOMPARE(chart->progress(), 1.0);
        // At rest the first bar stands at its new value (2 or 8 of 10, below or above 30 %).
        const QImage img = viewDrawn(chart);
        const QRectF track = BarChart::barRect(0, int(next.size()), chart->plotArea(), 10, 10, 22);
        const QPoint above(int(track.center().x()), int(track.bottom() - track.height() * 0.3));
        QCOMPARE(img.pixelColor(above), next.at(0) > 3 ? QColor(Qt::red) : kViewTrack);
    }

    // Sections clockwise from twelve o'clock in their colours around a clear hole; a
    // section with a tooltip shows it when pointed at, over the same drawing.
    void pieSections()
    {
        auto window = shownWindow({240, 200});
        auto *pie = new PieChart(window.get());
        pie->setGeometry(0, 0, 240, 200);
        pie->show();
        pie->setSections({{1, Qt::green, QString(), QStringLiteral("Acertos: 1")}, {3, Qt::red, QString(), QString()}});
        const chart::Ring ring = pie->ring();
        QCOMPARE(ring.centre, QPointF(120, 100));
        QCOMPARE(ring.outer, 100.0);
        (void)viewGrab(pie);
        const int renders = pie->renderCount();
        const QImage img = viewDrawn(pie);
        const QPointF oneThirty(120 + 70 * 0.7071, 100 - 70 * 0.7071);
        const QPointF sevenThirty(120 - 70 * 0.7071, 100 + 70 * 0.7071);
        QVERIFY(viewNear(img.pixelColor(oneThirty.toPoint()), Qt::green));
        QVERIFY(viewNear(img.pixelColor(sevenThirty.toPoint()), Qt::red));
        QCOMPARE(img.pixelColor(120, 100).alpha(), 0);   // the hole
        QTest::mouseMove(pie, oneThirty.toPoint());
        QCOMPARE(pie->activeIndex(), 0);
        QCOMPARE(pie->tooltipFor(0).lines.at(0).text, QStringLiteral("Acertos: 1"));
        QTest::mouseMove(pie, sevenThirty.toPoint());
        QCOMPARE(pie->activeIndex(), 1);
        QVERIFY(pie->tooltipFor(1).isEmpty());
        QTest::mouseMove(pie, QPoint(120, 100));
        QCOMPARE(pie->activeIndex(), -1);
        (void)viewGrab(pie);
        QCOMPARE(pie->renderCount(), renders);
        // All values 0: nothing painted, nothing hit.
        pie->setSections({{0, Qt::green, QStringLiteral("0%")}, {0, Qt::red, QStringLiteral("0%")}});
        QCOMPARE(pie->hitTest(oneThirty), -1);
        QCOMPARE(viewDrawn(pie).pixelColor(oneThirty.toPoint()).alpha(), 0);
    }
};

KELVRA_TEST_CLASS(TestChartViews)
#include "tst_chart_views.moc"
