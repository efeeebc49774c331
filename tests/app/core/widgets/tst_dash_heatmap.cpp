// The dashboards' heat map: the grid arithmetic as tables, then hover, tap, the fade-in
// and the week strip through the widget.

#include "core/motion/app_motion.h"
#include "core/utils/dash_formats.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/heatmap_legend.h"
#include "dashboard_test_support.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "widgets_test_support.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kelvra;

namespace {
// 1 March 2026 is a Sunday.
const QDate kSunday(2026, 3, 1);


QPoint centreOf(const HeatmapGrid &grid, int column, int row)
{
    return grid.cellRect(column, row).center().toPoint();
}
} // namespace

class TestDashHeatmap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init() { test::failOnPaintWarnings(); }

    void gridStartsOnTheSunday_data()
    {
        QTest::addColumn<int>("offset"); // from the Sunday: 0 Sunday … 6 Saturday
        for (int i = 0; i < 7; ++i)
            QTest::addRow("%s", qPrintable(QLocale::c().dayName(kSunday.addDays(i).dayOfWeek()))) << i;
    }
    void gridStartsOnTheSunday()
    {
        QFETCH(int, offset);
        const QDate start = kSunday.addDays(offset);
        QCOMPARE(HeatmapGrid::gridStartFor(start), kSunday);
        // Across a month boundary the day number rolls back into the month before.
        const QDate nextMonthStart = kSunday.addDays(28 + offset); // 29 March … 4 April
        QCOMPARE(HeatmapGrid::gridStartFor(nextMonthStart), kSunday.addDays(28));
    }

    void weekCount_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("weeks");
        QTest::newRow("one day") << kSunday << kSunday << 1;
        QTest::newRow("Sunday to Saturday") << kSunday << kSunday.addDays(6) << 1;
        QTest::newRow("into the next Sunday") << kSunday << kSunday.addDays(7) << 2;
        QTest::newRow("Wednesday to Thursday next week") << kSunday.addDays(3) << kSunday.addDays(11) << 2;
        QTest::newRow("a year") << QDate(2025, 3, 2) << QDate(2026, 3, 1) << 53;
        QTest::newRow("a leap year from a Saturday") << QDate(2028, 1, 1) << QDate(2028, 12, 31) << 54;
    }
    void weekCount()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, weeks);
        QCOMPARE(HeatmapGrid(start, end).weeks(), weeks);
    }

    void cellSize_data()
    {
        QTest::addColumn<bool>("fit");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<double>("cell");
        QTest::newRow("not fitted") << false << 300.0 << 53 << 13.0;
        QTest::newRow("300 px card, 53 weeks: the floor") << true << 300.0 << 53 << 6.0;
        QTest::newRow("800 px") << true << 800.0 << 53 << (800.0 - 156) / 53;
        QTest::newRow("1440 px: the ceiling") << true << 1440.0 << 53 << 24.0;
        QTest::newRow("unbounded width") << true << qInf() << 53 << 13.0;
    }
    void cellSize()
    {
        QFETCH(bool, fit);
        QFETCH(double, width);
        QFETCH(int, weeks);
        QFETCH(double, cell);
        QCOMPARE(HeatmapGrid::cellSizeFor(fit, width, weeks), cell);
        const HeatmapGrid grid(QDate(2025, 3, 2), QDate(2026, 3, 1), cell);
        QCOMPARE(grid.paintedSize(), QSizeF(53 * cell + 52 * 3, 7 * cell + 18 + 16));
    }

    void scaleTop_data()
    {
        QTest::addColumn<QList<qint64>>("values");
        QTest::addColumn<qint64>("top");
        QTest::newRow("empty") << QList<qint64>{} << qint64(3600);
        QTest::newRow("all zero") << QList<qint64>{0, 0, 0} << qint64(3600);
        QTest::newRow("one day of 300 s: the floor") << QList<qint64>{300} << qint64(600);
        QTest::newRow("negatives do not count") << QList<qint64>{-5000, 7200} << qint64(7200);
        QList<qint64> hours;
        for (int h = 10; h >= 1; --h)
            hours << h * 3600;
        QTest::newRow("ten days of 1..10 h: the ninth smallest") << hours << qint64(9 * 3600);
        QTest::newRow("six values: index 4.5 rounds up") << QList<qint64>{1000, 2000, 3000, 4000, 5000, 6000}
                                                         << qint64(6000);
        QTest::newRow("the ceiling") << QList<qint64>{qint64(1) << 40} << (qint64(1) << 30);
    }
    void scaleTop()
    {
        QFETCH(QList<qint64>, values);
        QFETCH(qint64, top);
        HeatmapValues map;
        for (int i = 0; i < values.size(); ++i)
            map.insert(kSunday.addDays(i), values[i]);
        QCOMPARE(heatmapScaleTop(map), top);
    }

    void colourSteps_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<QRgb>("argb");
        const QRgb empty = ui::color::Hairline.withAlpha(0.55).argb;
        QTest::newRow("zero") << qint64(0) << qint64(3600) << empty;
        QTest::newRow("negative") << qint64(-10) << qint64(3600) << empty;
        QTest::newRow("just above zero") << qint64(1) << qint64(3600) << ui::color::Accent.withAlpha(0.38).argb;
        QTest::newRow("a quarter") << qint64(900) << qint64(3600) << ui::color::Accent.withAlpha(0.62).argb;
        QTest::newRow("300 against the 600 floor: a half") << qint64(300) << qint64(600) << ui::color::Accent.argb;
        QTest::newRow("0.8") << qint64(2880) << qint64(3600) << ui::color::AccentLight.argb;
        QTest::newRow("above the top") << qint64(99999) << qint64(3600) << ui::color::AccentLight.argb;
    }
    void colourSteps()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, top);
        QFETCH(QRgb, argb);
        QCOMPARE(heatmapStepColor(value, top).argb, argb);
    }

    void monthLabels_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<qreal>("textWidth");
        QTest::addColumn<QList<int>>("columns"); // of the labels kept
        QTest::addColumn<QList<int>>("months");
        // Start on Wednesday 4 March: column 0 carries March; 1 April sits in column 4.
        QTest::newRow("a Wednesday start") << QDate(2026, 3, 4) << QDate(2026, 4, 30) << 10.0 << QList<int>{0, 4}
                                           << QList<int>{3, 4};
        // Start on Friday 27 March: 1 April falls in column 1, 16 px after column 0: skipped.
        QTest::newRow("a 1st too close to the start")
            << QDate(2026, 3, 27) << QDate(2026, 5, 31) << 10.0 << QList<int>{0, 5} << QList<int>{3, 5};
        // A 1st after the end day is no label.
        QTest::newRow("a 1st after the end") << QDate(2026, 3, 1) << QDate(2026, 3, 30) << 10.0 << QList<int>{0}
                                             << QList<int>{3};
        // A label that would run past the painted width is dropped.
        QTest::newRow("overflowing the right edge")
            << QDate(2026, 3, 1) << QDate(2026, 4, 6) << 30.0 << QList<int>{0} << QList<int>{3};
    }
    void monthLabels()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(qreal, textWidth);
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, months);
        const HeatmapGrid grid(start, end);
        const auto labels = grid.monthLabels([textWidth](const QString &) { return textWidth; });
        QList<int> gotColumns;
        QList<int> gotMonths;
        for (const HeatmapMonthLabel &label : labels) {
            gotColumns << int(std::lround(label.x / grid.pitch()));
            gotMonths << label.day.month();
        }
        QCOMPARE(gotColumns, columns);
        QCOMPARE(gotMonths, months);
    }

    void hitTest_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QDate>("day"); // invalid: nothing
        // Grid of Wednesday 4 March to Thursday 12 March 2026, cell 13, pitch 16.
        QTest::newRow("Sunday 8, column 1") << QPointF(16 + 5, 16 + 5) << QDate(2026, 3, 8);
        QTest::newRow("Wednesday, column 0") << QPointF(5, 16 + 3 * 16 + 5) << QDate(2026, 3, 4);
        QTest::newRow("the gap right of a cell") << QPointF(14.5, 16 + 3 * 16 + 5) << QDate(2026, 3, 4);
        QTest::newRow("the gap below a cell") << QPointF(5, 16 + 3 * 16 + 14) << QDate(2026, 3, 4);
        QTest::newRow("the header band") << QPointF(5, 10) << QDate();
        QTest::newRow("above the grid") << QPointF(5, -3) << QDate();
        QTest::newRow("Sunday before the start") << QPointF(5, 16 + 5) << QDate();
        QTest::newRow("Thursday 12, the end") << QPointF(16 + 5, 16 + 4 * 16 + 5) << QDate(2026, 3, 12);
        QTest::newRow("Friday 13, after the end") << QPointF(16 + 5, 16 + 5 * 16 + 5) << QDate();
        QTest::newRow("right of the last week") << QPointF(2 * 16 + 5, 16 + 5) << QDate();
        QTest::newRow("below Saturday") << QPointF(5, 16 + 7 * 16 + 1) << QDate();
    }
    void hitTest()
    {
        QFETCH(QPointF, point);
        QFETCH(QDate, day);
        const HeatmapGrid grid(QDate(2026, 3, 4), QDate(2026, 3, 12));
        const std::optional<QDate> hit = grid.dateAt(point);
        QCOMPARE(hit.value_or(QDate()), day);
    }

    void fadeRunsLeftToRight()
    {
        QCOMPARE(heatmapColumnOpacity(0, 1, 0.45), 1.0);
        QCOMPARE(heatmapColumnOpacity(0, 53, 0.0), 0.0);
        QCOMPARE(heatmapColumnOpacity(0, 53, 0.45), 1.0);
        // The last column starts at 55 % × 52/53 and is complete 45 % later.
        const qreal lastStart = 52.0 / 53 * 0.55;
        QCOMPARE(heatmapColumnOpacity(52, 53, lastStart), 0.0);
        QVERIFY(heatmapColumnOpacity(52, 53, lastStart + 0.2) > 0.4);
        QCOMPARE(heatmapColumnOpacity(52, 53, 1.0), 1.0);
        QVERIFY(heatmapColumnOpacity(10, 53, 0.3) > heatmapColumnOpacity(40, 53, 0.3));
    }

    void legendTexts_data()
    {
        QTest::addColumn<qint64>("top");
        QTest::addColumn<QDate>("hovered");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("no hover, empty map") << qint64(3600) << QDate() << qint64(0) << "topo ≈ 1h/dia";
        QTest::newRow("no hover") << qint64(5400) << QDate() << qint64(0) << "topo ≈ 1h30/dia";
        QTest::newRow("a day without study") << qint64(3600) << QDate(2026, 3, 4) << qint64(0) << "qua, 04/03: sem foco";
        QTest::newRow("under a second") << qint64(3600) << QDate(2026, 3, 1) << qint64(0) << "dom, 01/03: sem foco";
        QTest::newRow("a Saturday") << qint64(3600) << QDate(2026, 3, 7) << qint64(2700) << "sáb, 07/03: 45min";
    }
    void legendTexts()
    {
        QFETCH(qint64, top);
        QFETCH(QDate, hovered);
        QFETCH(qint64, value);
        QFETCH(QString, label);
        HeatmapLegend legend;
        legend.setState(top, hovered.isValid() ? std::optional<QDate>(hovered) : std::nullopt, value);
        QCOMPARE(legend.label(), label);
        QCOMPARE(legend.labelHighlighted(), hovered.isValid());
        QCOMPARE(HeatmapLegend::swatchValues(top).size(), 5);
    }

    void hoverAndTapThroughTheWidget()
    {
        test::MotionOff motion;
        const QDate start(2026, 3, 4);
        const QDate end(2026, 3, 26);
        HeatmapValues values{{QDate(2026, 3, 5), 5400}, {QDate(2026, 3, 26), 600}};
        QList<QPair<QDate, qint64>> taps;
        auto window = test::shownWindow({600, 300});
        auto *heatmap = new DashHeatmap(values, start, end, true,
                                        [&](const QDate &day, qint64 v) { taps.append({day, v}); }, window.get());
        heatmap->setGeometry(10, 10, 400, heatmap->heightForWidth(400));
        heatmap->show();
        QCOMPARE(heatmap->fadeProgress(), 1.0);
        QCOMPARE(heatmap->gridArea()->cursor().shape(), Qt::PointingHandCursor);
        const HeatmapGrid &grid = heatmap->grid();
        QVERIFY(grid.cell() > 13); // fitted to 400 px

        QWidget *area = heatmap->gridArea();
        // Thursday 5 March: column 0, row 4.
        test::hoverAt(window.get(), area, centreOf(grid, 0, 4));
        QCOMPARE(heatmap->hoveredDay().value_or(QDate()), QDate(2026, 3, 5));
        QCOMPARE(heatmap->legend()->label(), QStringLiteral("qui, 05/03: 1h30"));
        // Into the blank Sunday before the start: the hover clears.
        test::hoverAt(window.get(), area, centreOf(grid, 0, 0));
        QVERIFY(!heatmap->hoveredDay());
        QCOMPARE(heatmap->legend()->label(), QStringLiteral("topo ≈ 1h30/dia"));

        test::clickOn(window.get(), area, centreOf(grid, 0, 4));
        test::clickOn(window.get(), area, centreOf(grid, 0, 0)); // blank: ignored
        test::clickOn(window.get(), area, QPoint(5, 4));       // header band: ignored
        test::clickOn(window.get(), area, centreOf(grid, 1, 1)); // Monday 9, no value
        QCOMPARE(taps.size(), 2);
        QCOMPARE(taps[0], qMakePair(QDate(2026, 3, 5), qint64(5400)));
        QCOMPARE(taps[1], qMakePair(QDate(2026, 3, 9), qint64(0)));

        // New values repaint the same grid with a new top, without a new fade.
        heatmap->setValues(HeatmapValues{{QDate(2026, 3, 9), 7200}});
        QCOMPARE(heatmap->scaleTop(), qint64(7200));
        QCOMPARE(heatmap->fadeProgress(), 1.0);
    }

    void withoutTapTheCursorStaysAndTapsDoNothing()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({600, 300});
        auto *heatmap = new DashHeatmap({}, QDate(2026, 3, 1), QDate(2026, 3, 31), true, {}, window.get());
        heatmap->setGeometry(0, 0, 500, heatmap->heightForWidth(500));
        heatmap->show();
        QCOMPARE(heatmap->gridArea()->cursor().shape(), Qt::ArrowCursor);
        test::clickOn(window.get(), heatmap->gridArea(), centreOf(heatmap->grid(), 1, 1));
        QCOMPARE(heatmap->scaleTop(), qint64(3600));
        // The hover still reports the day under the pointer.
        QCOMPARE(heatmap->hoveredDay().value_or(QDate()), QDate(2026, 3, 9));
        QCOMPARE(heatmap->legend()->label(), QStringLiteral("seg, 09/03: sem foco"));
    }

    void fadesInOnceWhenShown()
    {
        test::ManualAnimationClock clock;
        AppMotion::setReduced(false);
        auto window = test::shownWindow({800, 300});
        auto *heatmap = new DashHeatmap({}, QDate(2025, 3, 2), QDate(2026, 3, 1), true, {}, window.get());
        heatmap->setGeometry(0, 0, 700, heatmap->heightForWidth(700));
        QCOMPARE(heatmap->fadeProgress(), 0.0);
        heatmap->show();
        clock.advance(450);
        QVERIFY(qAbs(heatmap->fadeProgress() - 0.5) < 0.01); // linear
        clock.advance(450);
        QCOMPARE(heatmap->fadeProgress(), 1.0);
        heatmap->hide();
        heatmap->show();
        QCOMPARE(heatmap->fadeProgress(), 1.0);
    }

    void reducedMotionShowsTheWholeGridAtOnce()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({800, 300});
        auto *heatmap = new DashHeatmap(test::sampleYear(QDate(2026, 3, 1)), QDate(2025, 3, 2), QDate(2026, 3, 1),
                                        true, {}, window.get());
        heatmap->setGeometry(0, 0, 700, heatmap->heightForWidth(700));
        heatmap->show();
        QCOMPARE(heatmap->fadeProgress(), 1.0);
        // The last column is drawn at full strength on that first frame.
        QImage frame = heatmap->gridArea()->grab().toImage();
        const HeatmapGrid &grid = heatmap->grid();
        const QPoint endCell = centreOf(grid, grid.weeks() - 1, 0);
        const QColor drawn = frame.pixelColor(endCell * frame.devicePixelRatio());
        QVERIFY2(drawn.alpha() > 0 && drawn != QColor(Qt::black), qPrintable(drawn.name(QColor::HexArgb)));
    }

    void stripStartsAtTheLatestWeeks()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({360, 300});
        auto *heatmap = new DashHeatmap(test::sampleYear(QDate(2026, 3, 1)), QDate(2025, 3, 2), QDate(2026, 3, 1),
                                        false, {}, window.get());
        heatmap->setGeometry(0, 0, 320, heatmap->heightForWidth(320));
        heatmap->show();
        QCOMPARE(heatmap->grid().cell(), 13.0);
        QScrollBar *bar = heatmap->scrollArea()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // The end day is in view: hovering its cell through the strip reports it.
        const HeatmapGrid &grid = heatmap->grid();
        const QPoint endCell = centreOf(grid, grid.weeks() - 1, 0); // 1 March 2026 is a Sunday
        test::hoverAt(window.get(), heatmap->gridArea(), endCell);
        QCOMPARE(heatmap->hoveredDay().value_or(QDate()), QDate(2026, 3, 1));
        QVERIFY(heatmap->scrollArea()->viewport()->rect().contains(
            heatmap->gridArea()->mapTo(heatmap->scrollArea()->viewport(), endCell)));
    }
};

KELVRA_TEST_CLASS(TestDashHeatmap)
#include "tst_dash_heatmap.moc"
