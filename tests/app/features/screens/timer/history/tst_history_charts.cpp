// The focus dashboard's charts and panels: the time chart's rules over small dashboards
// (a day, a week and a month grain, no focus, a goal met exactly) and its drawing (the
// goal line's height, today's column, the growth and reduced motion); the activity split
// and tags list; the ranking weeks; the rhythm charts' peak window and strongest day; the
// analysis panel's texts, state order and width boundary.

#include "features/screens/timer/history/widgets/dashboard/focus_activity_split.h"
#include "features/screens/timer/history/widgets/dashboard/focus_bar_strip.h"
#include "features/screens/timer/history/widgets/dashboard/focus_ranking_history.h"
#include "features/screens/timer/history/widgets/dashboard/focus_rhythm_charts.h"
#include "features/screens/timer/history/widgets/dashboard/focus_time_chart.h"
#include "features/screens/timer/history/widgets/stats/focus_analytics_panel.h"
#include "core/services/user_activity_service.h"
#include "features/screens/timer/widgets/focus_records_list.h"
#include "features/screens/timer/widgets/focus_week_hero.h"
#include "platform/ui/motion.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"

#include <QPainter>
#include <QTest>

using namespace kelvra;

// QTest columns carry their values in a QVariant, so these types must be known to Qt's meta-type
// system. The macro has to stand outside any namespace, hence the full names.
Q_DECLARE_METATYPE(kelvra::FocusDashboard)
Q_DECLARE_METATYPE(kelvra::FocusBucket)
Q_DECLARE_METATYPE(std::vector<kelvra::FocusWeekdayStat>)

namespace {
// A dashboard of one grain over [from, to] with the given buckets and weekly goal.
FocusDashboard chartDash(FocusGrain grain, QDate from, QDate to, std::vector<FocusBucket> buckets, int goalMinutes = 0)
{
    // today is set to the end of the range, so the last column is the current day, week or month.
    // A goal of 0 means no goal, and fields not set here keep their defaults.
    FocusDashboard d;
    d.range.grain = grain;
    d.range.from = from;
    d.range.to = to;
    d.range.today = to;
    d.series = std::move(buckets);
    d.week.goalMinutes = goalMinutes;
    return d;
}

// After the date come the seconds, the number of sessions and the number of active days, as the
// tooltip rows further down spell out.
FocusBucket bucket(QDate b, int s, int n = 0, int a = 0)
{
    return FocusBucket{b, s, n, a};
}

// Whether a pixel reads as the gold of targets (or a blend of it), purple, or dark grey.
bool goldish(QRgb c) { return qRed(c) > 150 && qGreen(c) > 120 && qBlue(c) < 120; }
// A purple needs green below 90 and a gold needs it above 120, so no pixel can pass as both.
bool purpleish(QRgb c) { return qRed(c) > 80 && qBlue(c) > 100 && qGreen(c) < 90; }
// How much red outweighs blue: gold lines read warm on the dark page, grey ones not.
int warmth(QRgb c) { return qRed(c) - qBlue(c); }

// A chart's drawing on the page's own background.
QImage drawn(const ui::ChartView &chart)
{
    // Draws straight into an image, so no window has to be shown. A new QImage holds undefined
    // pixels; filling it with the page colour also gives faded colours and smoothed edges the
    // right ground to blend with.
    QImage img(chart.size(), QImage::Format_ARGB32);
    img.fill(ui::color::PageBackground.color());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    chart.drawChart(p);
    return img;
}

const QDate kMon(2025, 3, 31); // a Monday; its week began on Sunday 30/03
} // namespace

// Slots are declared here and defined below. Qt Test pairs a function with its rows by name, so
// niceStep() runs once for each row of niceStep_data(); renaming one of a pair without the other
// would break the link.
class TestFocusCharts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void niceStep_data();
    void niceStep();
    void columnWidthRatio_data();
    void columnWidthRatio();
    void goalAverageAndColours_data();
    void goalAverageAndColours();
    void tooltipLines_data();
    void tooltipLines();
    void categoryLabels();
    void labelStepForRoom_data();
    void labelStepForRoom();
    void barsGrowOrNot();
    void chartDrawing();
    void chartGrowsOrNot();
    void activitySplit();
    void activityTaps();
    void tagsList();
    void rankingBars();
    void rankingHeaderAndEmpty();
    void peakWindow_data();
    void peakWindow();
    void strongestDay_data();
    void strongestDay();
    void rhythmDrawing();
    void analyticsTexts();
    void analyticsStatesAndWidth();
    void weekHeroAndRecords();
};

void TestFocusCharts::niceStep_data()
{
    // A step is kept while the largest value is at most 4.2 steps: 4.2 × 600 = 2520, 4.2 × 1800 =
    // 7560 and 4.2 × 43200 = 181440. One second more moves on to the next step, which keeps the
    // number of axis lines small. An empty chart still gets 600, so the step is never zero here.
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("step");
    QTest::newRow("empty") << 0.0 << 600.0;
    QTest::newRow("2520 still 600") << 2520.0 << 600.0;
    QTest::newRow("2521 gets 900") << 2521.0 << 900.0;
    QTest::newRow("7560 still 1800") << 7560.0 << 1800.0;
    QTest::newRow("7561 gets 3600") << 7561.0 << 3600.0;
    QTest::newRow("181440 still 43200") << 181440.0 << 43200.0;
    QTest::newRow("above gets a day") << 181441.0 << 86400.0;
}

void TestFocusCharts::niceStep()
{
    QFETCH(double, largest);
    QFETCH(double, step);
    QCOMPARE(focusNiceStep(largest), step);
}

void TestFocusCharts::columnWidthRatio_data()
{
    // The column aims at 28 px of its slot, held between 0.2 and 0.72. 700 / 7 gives slots of 100
    // px and so 0.28; 1400 / 7 gives 200 px, where 0.14 is raised to 0.2; 350 / 90 gives under 4
    // px, where the ratio is capped. With no buckets or no finite width there is no slot to
    // measure, and 0.6 is used.
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("ratio");
    QTest::newRow("90 days in 350: ceiling") << 350.0 << 90 << 0.72;
    QTest::newRow("7 in 700: 28 px") << 700.0 << 7 << 0.28;
    QTest::newRow("7 in 1400: floor") << 1400.0 << 7 << 0.2;
    QTest::newRow("no buckets") << 700.0 << 0 << 0.6;
    QTest::newRow("unbounded") << std::numeric_limits<double>::infinity() << 7 << 0.6;
}

void TestFocusCharts::columnWidthRatio()
{
    QFETCH(double, width);
    QFETCH(int, count);
    QFETCH(double, ratio);
    QCOMPARE(focusColumnWidthRatio(width, count), ratio);
}

void TestFocusCharts::goalAverageAndColours_data()
{
    // The average counts active buckets, not the whole range, and the step follows the tallest
    // bucket. Buckets that the dashboard leaves out are filled with zero, so the colours cover
    // every day, week or month of the range.
    QTest::addColumn<FocusDashboard>("dash");
    QTest::addColumn<double>("goal");
    QTest::addColumn<double>("average");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("goalLabel");
    // Colours of the buckets in order: g gold, P full purple, p faded purple.
    QTest::addColumn<QString>("colours");
    // Three days back makes four columns, but the first row gives buckets for three. The missing
    // 30 March is the x in Ppxg: any letter other than g or P is checked as faded purple. The
    // average there is 14399 / 3, without the empty day.
    const QDate d0 = kMon.addDays(-3);
    // Day grain with 420 min a week: a pace of 3600 s a day; 3600 meets it, 3599 does not,
    // and today's bucket is gold even above the pace.
    QTest::newRow("day, goal met exactly")
        << chartDash(FocusGrain::day, d0, kMon, {bucket(d0, 3600), bucket(d0.addDays(1), 3599), bucket(kMon, 7200)}, 420) << 3600.0
        << (3600.0 + 3599 + 7200) / 3 << 1800.0 << QStringLiteral("ritmo da meta") << QStringLiteral("Ppxg");
    // One active day among thirty: the average is that day's.
    QTest::newRow("one day among 30") << chartDash(FocusGrain::day, kMon.addDays(-29), kMon, {bucket(kMon.addDays(-10), 1500)}) << 0.0 << 1500.0
                                      << 600.0 << QStringLiteral("ritmo da meta") << QString();
    // 700 min a week is 42000 s, or 6000 s a day. The step stays at 600 because there is no focus,
    // though a value of 6000 would need a larger one: the goal does not take part in choosing it.
    QTest::newRow("no focus, goal kept") << chartDash(FocusGrain::day, d0, kMon, {}, 700) << 6000.0 << 0.0 << 600.0
                                         << QStringLiteral("ritmo da meta") << QStringLiteral("pppg");
    // Week grain: Sundays; the goal is the weekly goal as is.
    const QDate w0(2025, 3, 16);
    // 600 min is 36000 s, so the first week meets the goal and the second misses it by one second.
    // The week of 30 March has no bucket but is the current one, so it is gold, and the average
    // divides by two, not three.
    QTest::newRow("week") << chartDash(FocusGrain::week, w0, kMon, {bucket(w0, 36000), bucket(w0.addDays(7), 35999)}, 600) << 36000.0
                          << (36000.0 + 35999) / 2 << 10800.0 << QStringLiteral("meta") << QStringLiteral("Ppg");
    // Month grain: no goal at all; only the current month stands out.
    QTest::newRow("month") << chartDash(FocusGrain::month, QDate(2025, 1, 1), kMon, {bucket(QDate(2025, 1, 1), 900000), bucket(QDate(2025, 3, 1), 1)}, 600)
                           << 0.0 << (900000.0 + 1) / 2 << 86400.0 << QStringLiteral("meta") << QStringLiteral("ppg");
}

void TestFocusCharts::goalAverageAndColours()
{
    QFETCH(FocusDashboard, dash);
    QFETCH(double, goal);
    QFETCH(double, average);
    QFETCH(double, step);
    QFETCH(QString, goalLabel);
    QFETCH(QString, colours);
    // Today is passed in, not read from a clock, so the gold column does not depend on the day the
    // test runs.
    const FocusTimeChartModel m = FocusTimeChartModel::of(dash, kMon);
    QCOMPARE(m.goal, goal);
    QCOMPARE(m.average, average);
    QCOMPARE(m.step, step);
    QCOMPARE(m.goalLabel(), goalLabel);
    // The lower bound of 1 also demands a positive axis when there is neither goal nor focus,
    // since heights are taken relative to it.
    QVERIFY(m.axisTop() >= std::max(goal, 1.0)); // the goal line stays on the chart
    const QColor gold = ui::color::Gold.color(), full = ui::color::Accent.color(), faded = ui::color::Accent.withAlpha(0.6).color();
    // Runs over the expected letters, so a row with an empty string checks no colours.
    for (int i = 0; i < colours.size(); ++i) {
        const QColor want = colours[i] == QLatin1Char('g') ? gold : colours[i] == QLatin1Char('P') ? full : faded;
        QCOMPARE(m.columnColor(m.series[size_t(i)]), want);
    }
}

void TestFocusCharts::tooltipLines_data()
{
    // Without focus the tooltip ends after two lines. With focus a third line counts the sessions,
    // and for a week also the active days, each with its own singular; a single day leaves the
    // days out, as that count could only be 1.
    QTest::addColumn<int>("grain");
    QTest::addColumn<FocusBucket>("b");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("day, zero") << int(FocusGrain::day) << bucket(QDate(2025, 3, 3), 0) << QStringList{QStringLiteral("seg, 03/03"), QStringLiteral("sem foco")};
    QTest::newRow("day, one session, no days part")
        << int(FocusGrain::day) << bucket(QDate(2025, 3, 2), 3900, 1, 1) << QStringList{QStringLiteral("dom, 02/03"), QStringLiteral("1h05"), QStringLiteral("1 sessão")};
    QTest::newRow("week") << int(FocusGrain::week) << bucket(QDate(2025, 3, 2), 7200, 5, 3)
                          << QStringList{QStringLiteral("semana de 02/03"), QStringLiteral("2h"), QStringLiteral("5 sessões · 3 dias")};
    QTest::newRow("week, one day") << int(FocusGrain::week) << bucket(QDate(2025, 3, 2), 600, 2, 1)
                                   << QStringList{QStringLiteral("semana de 02/03"), QStringLiteral("10min"), QStringLiteral("2 sessões · 1 dia")};
    QTest::newRow("month") << int(FocusGrain::month) << bucket(QDate(2025, 3, 1), 0) << QStringList{QStringLiteral("mar/25"), QStringLiteral("sem foco")};
}

void TestFocusCharts::tooltipLines()
{
    QFETCH(int, grain);
    QFETCH(FocusBucket, b);
    QFETCH(QStringList, lines);
    // The grain is the one field set: the wording depends on it and on the bucket, not on the
    // series.
    FocusTimeChartModel m;
    m.grain = FocusGrain(grain);
    QCOMPARE(m.tooltipLines(b), lines);
}

void TestFocusCharts::categoryLabels()
{
    FocusTimeChartModel m;
    m.grain = FocusGrain::day;
    // The day has no leading zero but the month does.
    QCOMPARE(m.categoryLabel(QDate(2025, 3, 3)), QStringLiteral("3/03"));
    m.grain = FocusGrain::week;
    QCOMPARE(m.categoryLabel(QDate(2025, 11, 23)), QStringLiteral("23/11"));
    m.grain = FocusGrain::month;
    QCOMPARE(m.categoryLabel(QDate(2025, 3, 1)), QStringLiteral("mar."));
    m.average = 3900;
    QCOMPARE(m.averageLabel(), QStringLiteral("média 1h05"));
    // Labels thin by room: 90 days in a narrow chart keep some, never all, and start at the first.
    ui::ScopedReducedMotion still;
    // 89 days back plus today makes 90 columns.
    const QDate from = kMon.addDays(-89);
    FocusTimeChart chart(chartDash(FocusGrain::day, from, kMon, {}), kMon, 210);
    chart.resize(350, 210);
    const QList<int> shown = chart.labelledIndexes();
    // Bounds and not an exact number, because how many labels fit depends on their measured width.
    QVERIFY(shown.size() > 2 && shown.size() < 20);
    QCOMPARE(shown.front(), 0);
    chart.resize(1400, 210);
    // Same data at four times the width: more labels must fit, so the choice has to follow the
    // current size and not the first one.
    QVERIFY(chart.labelledIndexes().size() > shown.size());
}

void TestFocusCharts::labelStepForRoom_data()
{
    // A label needs its own width plus 6 px, and the step is how many slots that takes, rounded
    // up. 90 in 350 gives slots of 3.89 px; 34 / 3.89 is 8.7, so each ninth is labelled. At 359 px
    // a slot is 35.9, just short of 36, and the step jumps to 2. With no slots the result is 1, so
    // nothing is divided by zero.
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("label");
    QTest::addColumn<int>("step");
    QTest::newRow("all fit") << 7 << 700.0 << 30.0 << 1;
    QTest::newRow("exactly the room") << 10 << 360.0 << 30.0 << 1; // 36 px slots hold 30 + 6
    QTest::newRow("just over") << 10 << 359.0 << 30.0 << 2;
    QTest::newRow("90 in 350") << 90 << 350.0 << 28.0 << 9;
    QTest::newRow("no slots") << 0 << 350.0 << 28.0 << 1;
}

void TestFocusCharts::labelStepForRoom()
{
    QFETCH(int, count);
    QFETCH(double, width);
    QFETCH(double, label);
    QFETCH(int, step);
    QCOMPARE(ui::chart::labelStepForRoom(count, width, label, 6), step);
}

void TestFocusCharts::barsGrowOrNot()
{
    // Made before the list, so that the list's growth runs on this clock. Time then moves by
    // advance() alone, and the wait for the window below cannot let the bar grow.
    test::ManualAnimationClock clock;
    FocusBarList list({{std::nullopt, QStringLiteral("a"), Qt::red, QStringLiteral("1h"), QString(), 1.0, {}}});
    list.resize(300, 60);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    FocusBarRow *row = list.rows().front();
    QCOMPARE(row->fillWidth(), 0.0);
    clock.advance(FocusBarRow::kGrowth.count() / 2);
    QVERIFY(row->fillWidth() > 0 && row->fillWidth() < row->trackRect().width());
    // One and a half growths have passed by now: the fill must stop at the track's width and not
    // run past it.
    clock.advance(FocusBarRow::kGrowth.count());
    QCOMPARE(row->fillWidth(), row->trackRect().width());
    // Reduced motion starts here, after the list has been checked, so it concerns the strip alone.
    ui::ScopedReducedMotion still;
    FocusBarStrip strip({{0.5, Qt::red, {}, {}, {}}}, {});
    strip.resize(40, 100);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // The strip has no labels, so the bar has the full 100 px to itself and 0.5 of it is 50.
    QCOMPARE(strip.barRect(0).height(), 50.0); // at once
}

void TestFocusCharts::chartDrawing()
{
    ui::ScopedReducedMotion still;
    // Day grain, 420 min a week (3600 s a day); the first day has no focus, so the goal
    // line shows clear over its slot; today (the last bucket) is gold though purple days
    // reach the pace too.
    const QDate d0 = kMon.addDays(-6);
    std::vector<FocusBucket> b{bucket(d0, 0), bucket(d0.addDays(1), 5400), bucket(d0.addDays(2), 3600), bucket(d0.addDays(3), 1200),
                               bucket(d0.addDays(4), 0), bucket(d0.addDays(5), 900), bucket(kMon, 5000)};
    FocusTimeChart chart(chartDash(FocusGrain::day, d0, kMon, b, 420), kMon, 296);
    chart.resize(700, 296);
    const QImage img = drawn(chart);
    const QRectF plot = chart.plot();
    // The line's height is asked from the chart itself, so the check follows its axis and margins.
    const int goalY = int(std::round(chart.yOf(3600)));
    const int x0 = int(ui::chart::slotCentre(0, 7, plot));
    // Smoothing can spread a thin line over two pixel rows, so the warmest of three rows is taken.
    // The readings 6 px above and below must be cool, which shows a line and not a filled area.
    int warmest = 0;
    for (int dy = -1; dy <= 1; ++dy)
        warmest = std::max(warmest, warmth(img.pixel(x0, goalY + dy)));
    QVERIFY2(warmest > 60, "the goal line at its height");
    QVERIFY(warmth(img.pixel(x0, goalY - 6)) < 20);
    QVERIFY(warmth(img.pixel(x0, goalY + 6)) < 20);
    // Column 6 is today, with 5000 s. Column 1 has 5400 s and reaches the pace as well, yet stays
    // purple, so the gold comes from the date and not from the goal.
    QVERIFY(goldish(img.pixel(chart.columnRect(6).center().toPoint())));
    QVERIFY(purpleish(img.pixel(chart.columnRect(1).center().toPoint())));
    // The column that reaches the pace is full purple, the one under it faded.
    QVERIFY(qBlue(img.pixel(chart.columnRect(2).center().toPoint())) > qBlue(img.pixel(chart.columnRect(3).center().toPoint())) + 20);
    // Taps: the tooltip of a column, a second tap dismisses it; hovering shows nothing.
    QTest::mouseMove(&chart, chart.columnRect(1).center().toPoint());
    QCOMPARE(chart.activeIndex(), -1);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.columnRect(1).center().toPoint());
    QCOMPARE(chart.activeIndex(), 1);
    QCOMPARE(chart.tooltipFor(1).lines.at(1).text, QStringLiteral("1h30"));
    QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.columnRect(1).center().toPoint());
    QCOMPARE(chart.activeIndex(), -1);
}

void TestFocusCharts::chartGrowsOrNot()
{
    const QDate d0 = kMon.addDays(-2);
    // All days are equal and there is no goal, so the middle column is an ordinary purple one; the
    // last would be gold.
    const FocusDashboard dash = chartDash(FocusGrain::day, d0, kMon, {bucket(d0, 3600), bucket(d0.addDays(1), 3600), bucket(kMon, 3600)});
    {
        test::ManualAnimationClock clock;
        FocusTimeChart chart(dash, kMon, 200);
        chart.resize(300, 200);
        // The same point is read before and after the growth, so the change in colour can come
        // from the clock alone.
        const QPoint mid = chart.columnRect(1).center().toPoint();
        QVERIFY(!purpleish(drawn(chart).pixel(mid))); // not grown yet
        clock.advance(FocusTimeChart::kGrowth.count());
        QVERIFY(purpleish(drawn(chart).pixel(mid)));
    }
    {
        // This clock is not advanced in the block: purple at time zero shows that reduced motion
        // skips the growth altogether.
        test::ManualAnimationClock clock;
        ui::ScopedReducedMotion still;
        FocusTimeChart chart(dash, kMon, 200);
        chart.resize(300, 200);
        QVERIFY(purpleish(drawn(chart).pixel(chart.columnRect(1).center().toPoint()))); // at once
    }
}

namespace {
// Wraps the service's lookup as a plain function, the form in which focusActivityRows takes it.
ActivityItem resolveFixture(const QString &key)
{
    return UserActivityService::instance().resolve(key);
}

QStringList captions(const std::vector<FocusBarRowData> &rows)
{
    QStringList out;
    for (const FocusBarRowData &r : rows)
        out << r.caption;
    return out;
}

QList<double> fractions(const std::vector<FocusBarRowData> &rows)
{
    QList<double> out;
    for (const FocusBarRowData &r : rows)
        out << r.fraction;
    return out;
}
} // namespace

void TestFocusCharts::activitySplit()
{
    // Seven entries: six rows, the seventh still in the total and the largest.
    std::vector<FocusActivityStat> seven{{QStringLiteral("estudo"), 1000}, {QStringLiteral("treino"), 1000}, {QStringLiteral("a"), 0},
                                         {QStringLiteral("b"), 1000},      {QStringLiteral("pausa"), 500},   {QStringLiteral("c"), 1000},
                                         {QStringLiteral("d"), 4000}};
    // The limit cuts rows after the sums are made. Focus adds up to 8000 s without the 500 s of
    // pausa, so 1000 s is 12.5 %, shown as 13. The cut entry of 4000 s is still the largest, which
    // makes the first bar 1000 / 4000 = 0.25.
    auto rows = focusActivityRows(seven, 6, resolveFixture, {});
    QCOMPARE(int(rows.size()), 6);
    QCOMPARE(captions(rows), (QStringList{QStringLiteral("13% do foco"), QStringLiteral("13% do foco"), QStringLiteral("0% do foco"),
                                          QStringLiteral("13% do foco"), QStringLiteral("fora do foco"), QStringLiteral("13% do foco")}));
    QCOMPARE(rows[0].fraction, 0.25);
    // A break gets a fixed grey in place of its activity's own colour, so it stands apart from
    // focus.
    QCOMPARE(rows[4].color, QColor::fromRgba(0xFF808080));
    // An unknown key is drawn as the «estudo» built-in.
    const ActivityItem estudo = resolveFixture(QStringLiteral("estudo"));
    QCOMPARE(rows[3].label, estudo.label);
    QCOMPARE(rows[3].color, QColor::fromRgba(estudo.color));
    QCOMPARE(rows[3].icon, std::optional<ui::IconRef>(ActivityItem::iconFromName(estudo.iconName)));
    // Two focus activities: thirds rounded; bars at half and full.
    rows = focusActivityRows({{QStringLiteral("estudo"), 1000}, {QStringLiteral("treino"), 2000}}, 6, resolveFixture, {});
    QCOMPARE(captions(rows), (QStringList{QStringLiteral("33% do foco"), QStringLiteral("67% do foco")}));
    QCOMPARE(fractions(rows), (QList<double>{0.5, 1.0}));
    // Breaks alone: out of focus everywhere, bars against the largest break.
    rows = focusActivityRows({{QStringLiteral("pausa"), 300}, {QStringLiteral("descanso"), 600}}, 6, resolveFixture, {});
    // The focus total is zero here, so no percentage can be worked out; the bars still compare 300
    // with 600.
    QCOMPARE(captions(rows), (QStringList{QStringLiteral("fora do foco"), QStringLiteral("fora do foco")}));
    QCOMPARE(fractions(rows), (QList<double>{0.5, 1.0}));
    // Halves go away from zero: 1 of 8 is 12.5 %.
    rows = focusActivityRows({{QStringLiteral("estudo"), 100}, {QStringLiteral("treino"), 700}}, 6, resolveFixture, {});
    QCOMPARE(rows[0].caption, QStringLiteral("13% do foco"));
}

void TestFocusCharts::activityTaps()
{
    ui::ScopedReducedMotion still;
    QStringList picked;
    // The callback writes into picked by reference, so picked is declared first and outlives the
    // widget.
    FocusActivitySplit live({{QStringLiteral("estudo"), 1000}, {QStringLiteral("treino"), 2000}}, 6,
                            [&](const QString &key) { picked << key; });
    live.resize(320, 200);
    live.show();
    QVERIFY(QTest::qWaitForWindowExposed(&live));
    const QList<FocusBarRow *> rows = live.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1]->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, rows[1]->rect().center());
    QCOMPARE(picked, QStringList{QStringLiteral("treino")});
    // 1000 of 2000 s is half the track. Reduced motion is on, so the width is there without any
    // clock moving.
    QCOMPARE(rows[0]->fillWidth(), rows[0]->trackRect().width() * 0.5); // at its width at once
    // Without an action the rows take no clicks and show no click cursor.
    FocusActivitySplit inert({{QStringLiteral("estudo"), 1000}}, 6, {});
    // With this attribute a click passes through the row to whatever lies behind it, so a list
    // without an action swallows nothing.
    QVERIFY(inert.rows().front()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(inert.rows().front()->cursor().shape() != Qt::PointingHandCursor);
}

void TestFocusCharts::tagsList()
{
    // Captions and bars measure different things. The percentage is the tag's sessions over the
    // total of 3 in the last argument, 1 / 3 and 3 / 3, and may add up to more than 100; the bar
    // is its time against the largest, 600 / 1200.
    auto rows = focusTagRows({{QStringLiteral("física"), 600, 1}, {QStringLiteral("redação"), 1200, 3}}, 3);
    QCOMPARE(captions(rows), (QStringList{QStringLiteral("1 sessão · 33%"), QStringLiteral("3 sessões · 100%")}));
    QCOMPARE(rows[0].label, QStringLiteral("#física"));
    QCOMPARE(fractions(rows), (QList<double>{0.5, 1.0}));
    QVERIFY(!rows[0].onTap && !rows[0].icon);
    // Both divisors are zero: the percentage is left out of the caption, and the bar is 0 instead
    // of an invalid number.
    rows = focusTagRows({{QStringLiteral("física"), 0, 1}}, 0);
    QCOMPARE(captions(rows), QStringList{QStringLiteral("1 sessão")});
    QCOMPARE(rows[0].fraction, 0.0);
}

void TestFocusCharts::rankingBars()
{
    ui::ScopedReducedMotion still;
    const QDate w(2025, 3, 2);
    // Week start, seconds, position and number of participants. The first week has no focus and no
    // position, the second sits exactly at third place and the third just behind it.
    const std::vector<FocusWeekResult> weeks{{w, 0, std::nullopt, std::nullopt}, {w.addDays(7), 3600, 3, 57}, {w.addDays(14), 7200, 4, 40}};
    FocusRankingHistory panel(weeks, FocusRecords{}, {}, 120, false);
    // The panel has no parent layout to size it, so it is given the height it asks for at this
    // width.
    panel.resize(600, panel.heightForWidth(600));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    FocusBarStrip *bars = panel.bars();
    QVERIFY(bars);
    // Stub, half and full of the height left under the label line.
    QCOMPARE(bars->barRect(0).height(), FocusBarStrip::kStub);
    QCOMPARE(bars->barRect(2).height(), 2 * bars->barRect(1).height());
    // Bars stand on the bottom edge, so the top is the strip's height minus the bar's.
    QCOMPARE(bars->barRect(2).top(), qreal(bars->height() - bars->barRect(2).height()));
    // Colours and labels by position.
    QCOMPARE(bars->barColor(0), ui::color::Hairline.color());
    QCOMPARE(bars->bars()[1].topLabel, QStringLiteral("3º"));
    QCOMPARE(bars->bars()[1].topLabelColor, ui::color::Gold.color());
    QCOMPARE(bars->barColor(1), ui::color::Gold.color());
    QCOMPARE(bars->bars()[2].topLabel, QStringLiteral("4º"));
    QCOMPARE(bars->barColor(2), ui::color::Accent.withAlpha(0.75).color());
    QVERIFY(bars->bars()[0].topLabel.isEmpty());
    // Tooltips; the year shows only outside the current one.
    QCOMPARE(focusRankingTooltip({QDate(2025, 3, 2), 15000, 3, 57}).section(QLatin1Char(':'), 1), QStringLiteral(" 4h10, 3º de 57"));
    QVERIFY(focusRankingTooltip(weeks[0]).endsWith(QStringLiteral(", fora do ranking")));
    // Cutting at the first colon leaves out the week's dates, whose form depends on the current
    // year. Without a number of participants the text stops after the position.
    QCOMPARE(focusRankingTooltip({QDate(2025, 3, 2), 60, 2, std::nullopt}).section(QLatin1Char(':'), 1), QStringLiteral(" 1min, 2º"));
    // A short week next to a long one keeps the 4 px floor.
    QCOMPARE(FocusBarStrip::barHeight(60.0 / 72000, 100), FocusBarStrip::kMinBar);
    // The fraction itself stays tiny; the floor is applied when it becomes a height, where 0.08 px
    // turns into the minimum.
    QCOMPARE(focusRankingFractions({{w, 60, {}, {}}, {w, 72000, {}, {}}}).front(), 60.0 / 72000);
}

void TestFocusCharts::rankingHeaderAndEmpty()
{
    FocusRecords never;
    QCOMPARE(focusBestPositionText(never), QStringLiteral("ainda não"));
    never.bestPosition = 2;
    QCOMPARE(focusBestPositionText(never), QStringLiteral("2º"));
    FocusRankingHistory empty({}, FocusRecords{}, {}, 120, false);
    empty.show();
    QVERIFY(!empty.bars());
    QVERIFY(empty.findChildren<QWidget *>().size() == 5); // three numbers, the button and the note: no date row
    // The button shares the numbers' line from 480 px.
    for (int width : {479, 480}) {
        // The height depends on whether the button has its own line, so it is asked again for each
        // width.
        empty.resize(width, empty.heightForWidth(width));
        QCOMPARE(empty.buttonBeside(), width >= 480);
        // Below 480 px the button drops under the numbers, which puts it more than 30 px down.
        QCOMPARE(empty.button()->y() > 30, width < 480);
    }
    int opened = 0;
    FocusRankingHistory live({}, FocusRecords{}, [&] { ++opened; }, 120, false);
    live.resize(600, live.heightForWidth(600));
    QTest::mouseClick(live.button(), Qt::LeftButton, {}, live.button()->rect().center());
    QCOMPARE(opened, 1);
}

void TestFocusCharts::peakWindow_data()
{
    QTest::addColumn<QList<int>>("values"); // hour, seconds, hour, seconds …
    QTest::addColumn<int>("peak"); // -1: none
    // The peak is the first hour of the two neighbouring hours with the largest sum, and the day
    // is a ring: 23 h and 0 h together make 1200 s. On a tie the earlier start wins. A single hour
    // at 10 gives 600 to both 9 to 10 and 10 to 11, hence 9. Two hours of 1800 s beat one of 3000.
    // With no focus there is no peak.
    QTest::newRow("all zero") << QList<int>{} << -1;
    QTest::newRow("wraps past 23h") << QList<int>{23, 600, 0, 600} << 23;
    QTest::newRow("tie keeps the earlier") << QList<int>{8, 600, 9, 600, 14, 600, 15, 600} << 8;
    QTest::newRow("single hour: the hour before") << QList<int>{10, 600} << 9;
    QTest::newRow("plain") << QList<int>{14, 1800, 15, 1800, 20, 3000} << 14;
}

void TestFocusCharts::peakWindow()
{
    QFETCH(QList<int>, values);
    QFETCH(int, peak);
    // Hours not named in the row stay at zero; the values are read in pairs of hour and seconds.
    std::vector<int> hours(24, 0);
    for (qsizetype i = 0; i + 1 < values.size(); i += 2)
        hours[size_t(values[i])] = values[i + 1];
    QCOMPARE(focusPeakHour(hours).value_or(-1), peak);
    // The text ends two hours after the start, counted round the clock: 23 + 2 is 1 h.
    if (peak == 23)
        QCOMPARE(focusPeakText(peak), QStringLiteral("23h às 1h"));
    if (peak == 9)
        QCOMPARE(focusPeakText(peak), QStringLiteral("9h às 11h"));
}

void TestFocusCharts::strongestDay_data()
{
    // Each entry is a weekday counted from Sunday = 0, its seconds, the days with focus and the
    // days in the period. The average divides by the last one: 10000 / 3 truncates to 3333.
    QTest::addColumn<std::vector<FocusWeekdayStat>>("days");
    QTest::addColumn<int>("strongest"); // -1: none
    QTest::addColumn<int>("mondayAverage");
    QTest::newRow("averages truncate") << std::vector<FocusWeekdayStat>{{1, 10000, 3, 3}} << 1 << 3333;
    // 3 s over 4 days truncates to 0, and a day with a zero average cannot be the strongest.
    QTest::newRow("s below n is 0") << std::vector<FocusWeekdayStat>{{1, 3, 1, 4}} << -1 << 0;
    // Both average 3000 s. Tuesday wins by its place in the week although it comes second in the
    // list.
    QTest::newRow("tie: Tuesday") << std::vector<FocusWeekdayStat>{{4, 6000, 2, 2}, {2, 6000, 2, 2}} << 2 << 0;
    // Weekdays 7 and -1 have no slot and are dropped despite their high values. The second Monday
    // replaces the first and is not added to it: 4000 / 2 = 2000.
    QTest::newRow("later entry wins, out of range ignored")
        << std::vector<FocusWeekdayStat>{{1, 100, 1, 1}, {7, 99999, 1, 1}, {-1, 99999, 1, 1}, {1, 4000, 1, 2}} << 1 << 2000;
    QTest::newRow("one day period") << std::vector<FocusWeekdayStat>{{3, 1800, 1, 1}} << 3 << 0;
}

void TestFocusCharts::strongestDay()
{
    QFETCH(std::vector<FocusWeekdayStat>, days);
    QFETCH(int, strongest);
    QFETCH(int, mondayAverage);
    // Turns the list, in any order, into seven slots. The loop below checks that a slot knows its
    // weekday even when the list has no entry for it, and slot 1 without an entry averages 0.
    const auto slots = focusWeekdaySlots(days);
    QCOMPARE(focusStrongestDay(slots).value_or(-1), strongest);
    QCOMPARE(focusWeekdayAverage(slots[1]), mondayAverage);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(slots[size_t(i)].dow, i);
    QCOMPARE(focusWeekdayTooltip(slots[2].n ? slots[2] : FocusWeekdayStat{2, 0, 0, 0}).startsWith(QStringLiteral("terça")), true);
}

void TestFocusCharts::rhythmDrawing()
{
    ui::ScopedReducedMotion still;
    // 11700 s over 3 days is 3900 s, or 1h05. A weekday with no days in the period has nothing to
    // divide by and says so.
    QCOMPARE(focusWeekdayTooltip({1, 11700, 3, 3}), QStringLiteral("segunda: média de 1h05, foco em 3 de 3"));
    QCOMPARE(focusWeekdayTooltip({2, 0, 0, 0}), QStringLiteral("terça: fora do período"));
    QCOMPARE(focusHourTooltip(9, 3900), QStringLiteral("9h: 1h05"));
    QCOMPARE(focusHourTooltip(3, 0), QStringLiteral("3h: sem foco"));
    // No focus at all: no insight, 24 dark-grey 3 px stubs.
    FocusHoursChart none(std::vector<int>(24, 0), 100, false);
    none.resize(480, 160);
    none.show();
    QVERIFY(QTest::qWaitForWindowExposed(&none));
    QVERIFY(!none.insight());
    // Read from the drawn widget, so the colour on screen is checked and not just the value the
    // bar reports.
    const QImage img = none.bars()->grab().toImage();
    for (int h : {0, 11, 23}) {
        QCOMPARE(none.bars()->barRect(h).height(), FocusBarStrip::kStub);
        const int x = int(none.bars()->barRect(h).center().x());
        // The mask drops the alpha byte and compares red, green and blue. Two pixels above the
        // bottom lies inside the 3 px stub, and six pixels above is already clear of it.
        QCOMPARE(QColor(img.pixel(x, img.height() - 2)).rgb() & 0xFFFFFF, ui::color::Hairline.color().rgb() & 0xFFFFFF);
        QVERIFY(QColor(img.pixel(x, img.height() - 6)).rgb() != QColor(ui::color::Hairline.color()).rgb());
    }
    // A single hour at 10 h: the peak is 9 h; 10 h is gold, 9 h stays a grey stub.
    std::vector<int> hours(24, 0);
    hours[10] = 3600;
    FocusHoursChart one(hours, 100, false);
    QVERIFY(one.insight());
    QCOMPARE(one.insight()->value(), QStringLiteral("9h às 11h"));
    // The caption adds up both hours of the window: 0 + 3600 s.
    QCOMPARE(one.insight()->caption(), QStringLiteral("1h no período"));
    QCOMPARE(one.bars()->barColor(10), ui::color::Gold.color());
    QCOMPARE(one.bars()->barColor(9), ui::color::Hairline.color());
    QCOMPARE(one.bars()->height(), 100);
    // Weekdays: the strongest named, its average in the caption.
    FocusWeekdayChart days({{1, 11700, 3, 3}}, 100, false);
    QVERIFY(days.insight());
    QCOMPARE(days.insight()->value(), QStringLiteral("segunda"));
    QCOMPARE(days.insight()->caption(), QStringLiteral("média de 1h05"));
    // The strongest weekday is the gold bar, the same day that the insight names.
    QCOMPARE(days.bars()->barColor(1), ui::color::Gold.color());
}

void TestFocusCharts::analyticsTexts()
{
    // The tag is left unset at first, so the fourth card and the summary show their fallback
    // texts.
    AdvancedTimerAnalytics a;
    a.focusScore = 72;
    a.activeDays = 12;
    a.periodDays = 28;
    a.consistencyScore = 43;
    a.bestWeekday = 2;
    a.deepFocusDays = 9;
    // Start hour, end hour and minutes: 61 minutes becomes 1h 1min on the card. The card pads the
    // hours as 09:00, unlike the hours chart, which writes 9h.
    a.peakWindow = {9, 11, 61};
    a.pomodoro = {18, 4, 20};
    auto cards = focusAnalyticsCards(a);
    QCOMPARE(cards[0].value, QStringLiteral("72/100"));
    QCOMPARE(cards[0].caption, QStringLiteral("12/28 dias ativos · consistência 43%"));
    QCOMPARE(cards[1].value, QStringLiteral("09:00-11:00"));
    QCOMPARE(cards[1].caption, QStringLiteral("1h 1min acumulados"));
    QCOMPARE(cards[2].value, QStringLiteral("4 ciclos"));
    QCOMPARE(cards[2].caption, QStringLiteral("18 foco · pausa 20%"));
    QCOMPARE(cards[3].value, QStringLiteral("Sem tag"));
    QCOMPARE(cards[3].caption, QStringLiteral("Adicione tags para liberar esse insight"));
    QCOMPARE(focusAnalyticsSummary(a), QStringLiteral("Seu melhor dia é Terça, e a janela com mais volume ficou entre 09:00 e 11:00. Você acumulou 9 "
                                                      "dias com pelo menos 25 minutos líquidos de foco. Use tags nas sessões para destravar o insight temático."));
    // Setting the tag on the same object changes the fourth card and the last sentence of the
    // summary.
    a.bestTag = BestTagInsight{QStringLiteral("física"), 40, 1};
    QVERIFY(focusAnalyticsSummary(a).endsWith(QStringLiteral("Sua tag mais forte é #física, com 1 sessões registradas.")));
    QCOMPARE(focusAnalyticsCards(a)[3].caption, QStringLiteral("40 min por sessão"));
    // 0 and 8 lie on either side of the weekdays that have a name; such a value must give a
    // neutral text and not read outside the list of names.
    for (int day : {0, 8}) {
        AdvancedTimerAnalytics odd;
        odd.bestWeekday = day;
        QVERIFY(focusAnalyticsSummary(odd).startsWith(QStringLiteral("Seu melhor dia é sem padrão,")));
    }
    QCOMPARE(focusAnalyticsMinutes(59), QStringLiteral("59 min"));
    // Whole hours drop the minutes, and under an hour there is no hour part.
    QCOMPARE(focusAnalyticsMinutes(60), QStringLiteral("1h"));
    QCOMPARE(focusAnalyticsMinutes(61), QStringLiteral("1h 1min"));
    QCOMPARE(focusAnalyticsMinutes(135), QStringLiteral("2h 15min"));
}

void TestFocusCharts::analyticsStatesAndWidth()
{
    using State = FocusAnalyticsPanel::State;
    // Both a loading flag and data are passed, so the order of the checks decides. An empty result
    // without the flag, next, is a state of its own and not an endless load.
    FocusAnalyticsPanel panel(true, AdvancedTimerAnalytics{}); // loading wins
    panel.show();
    QCOMPARE(panel.state(), State::loading);
    panel.setState(false, std::nullopt);
    QCOMPARE(panel.state(), State::unavailable);
    QVERIFY(panel.findChild<QWidget *>(QStringLiteral("analyticsUnavailable")));
    panel.setState(false, AdvancedTimerAnalytics{});
    QCOMPARE(panel.state(), State::analytics);
    // Looked up after the last setState(), since the widget belongs to the state now shown.
    QWidget *state = panel.findChild<QWidget *>(QStringLiteral("analyticsState"));
    QVERIFY(state);
    QTRY_VERIFY(state->isVisible());
    // 619 stacks the four cards, 620 makes the grid.
    for (int width : {619, 620}) {
        // The state widget is resized directly, so the boundary applies to its own width and not
        // to the panel's.
        state->resize(width, state->heightForWidth(width));
        const auto cards = state->findChildren<QWidget *>(QStringLiteral("metricCard"));
        QCOMPARE(cards.size(), 4);
        // In the grid the first two cards share a line. The next check places the third at the
        // left edge and the fourth to its right, which cannot hold when all four are stacked.
        QCOMPARE(cards[1]->y() == cards[0]->y(), width >= 620);
        QCOMPARE(cards[2]->x() == 0 && cards[3]->x() > 0, width >= 620);
    }
}

void TestFocusCharts::weekHeroAndRecords()
{
    FocusWeek w;
    w.goalMinutes = 600;
    w.focusSeconds = 18000;
    w.bonusXp = 100;
    w.bonusMinGoalMinutes = 300;
    // 18000 s is 5 h and 600 min is 10 h. The second argument is the running timer's time, 0 here.
    QCOMPARE(focusWeekHeadline(w, 0), QStringLiteral("5h de 10h"));
    QCOMPARE(focusWeekProgressText(w, 0), QStringLiteral("50% da meta"));
    // 18000 saved plus 18000 running is 36000 s, exactly the goal, which already counts as met.
    QCOMPARE(focusWeekProgressText(w, 18000), QStringLiteral("Meta batida!")); // the running timer's seconds count
    QCOMPARE(focusWeekBonusText(w), QStringLiteral("Bata a meta e ganhe +100 XP"));
    w.bonusPaid = true;
    QCOMPARE(focusWeekBonusText(w), QStringLiteral("Bônus de +100 XP recebido nesta semana"));
    FocusWeek none;
    QCOMPARE(focusWeekProgressText(none, 0), QStringLiteral("Sem meta definida"));
    int edits = 0;
    // With an edit action the hero holds a child widget; without one, as in the next case, it has
    // no children at all.
    FocusWeekHero phone(none, 0, [&] { ++edits; });
    QVERIFY(phone.findChild<QWidget *>() != nullptr);
    FocusWeekHero desktop(none);
    QVERIFY(desktop.findChild<QWidget *>() == nullptr);
    FocusRecords r;
    // 15900 s is 265 min, or 4h25.
    r.bestDay = FocusRecord{15900, QDate(2025, 1, 27)};
    r.currentStreak = 3;
    const auto rows = focusRecordRows(r);
    // Rows are read by position, so a new record put in the middle would shift these indexes.
    // Records that were not set show a text in place of a zero.
    QCOMPARE(rows[0].value, QStringLiteral("4h25"));
    QCOMPARE(rows[1].value, QStringLiteral("ainda não"));
    QCOMPARE(rows[5].value, QStringLiteral("3 dias"));
    QCOMPARE(rows[6].value, QStringLiteral("ainda não"));
}

KELVRA_TEST_CLASS(TestFocusCharts)

#include "tst_history_charts.moc"
