// The cycle dashboard's charts as tables: the target-versus-time model (series, gaps,
// markers, column share, tooltip lines, the week under a click, zoom and pan held to the
// data), the weekday clock (sectors, the clear centre, averages, captions, reduced
// motion), heat-map taps, the group rings, intent weights, subject bars, the pace verdict
// and the topic lists' bars and pills.

#include "core/motion/app_motion.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/consistency_heatmap.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/group_radial_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/intent_split.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/pace_card.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/subject_ranking.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/weekday_clock.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/topic_lists.h"
#include "platform/async/clock.h"
#include "platform/ui/chart_series_geometry.h"
#include "platform/ui/radial_bar_chart.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace kelvra;

// Checks the dashboard's charts by feeding small hand-made figures to their static model functions
// and comparing the results with worked values, and by clicking, wheeling and resizing real
// widgets where behaviour matters. The cdc helpers build the input records, and a slot ending in
// _data supplies the rows for the slot of the same name. Two pieces of global state are touched:
// reduced motion, which cleanup() puts back after each test, and the fixed clock, which
// topicLists() sets and resets itself. The metatype declaration lets a DashPace travel in a test
// table column.
Q_DECLARE_METATYPE(kelvra::DashPace)

namespace {
// Weeks from a compact text: "target/invested/manual" per week, comma-separated.
std::vector<DashWeek> cdcWeeks(const QString &text)
{
    // Weeks follow one another from Monday 2 March 2026, so the second entry starts on 9 March;
    // the tooltip rows rely on these dates.
    std::vector<DashWeek> out;
    QDate start(2026, 3, 2);
    for (const QString &w : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = w.split(QLatin1Char('/'));
        DashWeek week;
        week.weekStart = start;
        // value() yields an empty string past the end and that converts to 0, so a shortened entry
        // is still a valid week.
        week.targetSeconds = f.value(0).toLongLong();
        week.investedSeconds = f.value(1).toLongLong();
        week.manualSeconds = f.value(2).toLongLong();
        out.push_back(week);
        start = start.addDays(7);
    }
    return out;
}

// Joins n copies of one week and parses them together, so the copies get consecutive dates rather
// than the same one.
std::vector<DashWeek> cdcRepeat(int n, const QString &one)
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << one;
    return cdcWeeks(parts.join(QLatin1Char(',')));
}

// Turns a clock direction into a point: 0 degrees is up and angles grow clockwise. Screen y grows
// downwards, hence the minus before the cosine. In a box of 400 by 200, 90 degrees at radius 60
// gives (260, 100).
QPointF cdcAt(QSizeF box, double degrees, double radius)
{
    const double rad = degrees * std::numbers::pi / 180.0;
    return {box.width() / 2 + radius * std::sin(rad), box.height() / 2 - radius * std::cos(rad)};
}

// The id doubles as the label. The default colour is a valid hex text; a test passes an invalid
// one to reach the fallback.
DashGroup cdcGroup(const QString &id, qint64 invested, qint64 target, const QString &color = QStringLiteral("#4CAF50"))
{
    DashGroup g;
    g.groupId = id;
    g.label = id;
    g.colorHex = color;
    g.investedSeconds = invested;
    g.targetSeconds = target;
    return g;
}

DashSubject cdcSubject(qint64 invested, qint64 target)
{
    DashSubject s;
    s.name = QStringLiteral("Matemática");
    s.investedSeconds = invested;
    s.targetSeconds = target;
    return s;
}

// Days, weeks and the target date are set independently, so a row can combine them freely and
// nothing depends on the current day.
DashPace cdcPace(qint64 days, qint64 weeks, qint64 total, qint64 never, double coverage = 0.45)
{
    DashPace p;
    p.label = QStringLiteral("ENEM");
    p.targetDate = QDate(2026, 11, 8);
    p.daysUntil = days;
    p.weeksLeft = weeks;
    p.topicsTotal = total;
    p.topicsNever = never;
    p.coverageRatio = coverage;
    return p;
}
} // namespace

class TestCycleDashCharts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reduced motion is global and would leak into the next test. QTest calls this after a failed
    // test as well, so the tests need not restore it themselves.
    void cleanup() { AppMotion::setReduced(false); }
    void adherenceSeries_data();
    void adherenceSeries();
    void adherenceColumnShare_data();
    void adherenceColumnShare();
    void adherenceTooltip_data();
    void adherenceTooltip();
    void adherenceClicksAndZoom();
    void categoryWindowStaysOnTheData_data();
    void categoryWindowStaysOnTheData();
    void clockSectors_data();
    void clockSectors();
    void clockFiguresAndCaption();
    void clockTapsAndReducedMotion();
    void heatmapOpensOnlyRecordedDays();
    void groupRings_data();
    void groupRings();
    void groupKeepsSixAndTapsRings();
    void intentWeights();
    void subjectBars_data();
    void subjectBars();
    void subjectRankingLimitAndStagger();
    void paceVerdict_data();
    void paceVerdict();
    void paceTexts();
    void topicLists();
};

void TestCycleDashCharts::adherenceSeries_data()
{
    QTest::addColumn<QString>("weeks");
    QTest::addColumn<QStringList>("legend");
    QTest::addColumn<QString>("steps"); // hours per week, "-" for a gap
    // Figures are target/invested/manual in seconds. A series without any time stays out of the
    // legend, and a week without a target is a gap.
    QTest::newRow("no target, no manual") << "0/3600/0,0/7200/0" << QStringList{"Cronômetro"} << "-,-";
    QTest::newRow("manual only") << "0/3600/1200" << QStringList{"Cronômetro", "Registrado à mão"} << "-";
    // 7,200 s is 2 hours and 3,600 s is 1. The middle week must be a gap and not a 0, or the
    // target line would dip to the floor between them.
    QTest::newRow("a week without target between two") << "7200/0/0,0/3600/0,3600/0/0"
                                                        << QStringList{"Cronômetro", "Meta"} << "2,-,1";
    QTest::newRow("all series") << "3600/3600/1200" << QStringList{"Cronômetro", "Registrado à mão", "Meta"} << "1";
}

void TestCycleDashCharts::adherenceSeries()
{
    QFETCH(QString, weeks);
    QFETCH(QStringList, legend);
    QFETCH(QString, steps);
    const AdherenceModel m = AdherenceModel::of(cdcWeeks(weeks));
    QCOMPARE(m.legend(), legend);
    QStringList shown;
    // The steps are optionals, so a missing target can be told from a target of zero hours.
    for (const auto &s : m.targetSteps())
        shown << (s ? QString::number(*s) : QStringLiteral("-"));
    QCOMPARE(shown.join(QLatin1Char(',')), steps);
    // Markers up to 16 weeks of a target line, none from 17.
    QVERIFY(AdherenceModel::of(cdcRepeat(16, "3600/0/0")).showsMarkers());
    QVERIFY(!AdherenceModel::of(cdcRepeat(17, "3600/0/0")).showsMarkers());
    // Four weeks are well under the limit, but there is no target line to carry markers.
    QVERIFY(!AdherenceModel::of(cdcRepeat(4, "0/3600/0")).showsMarkers());
}

void TestCycleDashCharts::adherenceColumnShare_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<double>("share");
    // The expected shares fit 46 px divided by the width of one week, held between 0.12 and 0.62.
    // Here a week has 1600 / 4 = 400 px, and 46 / 400 = 0.115 is raised to 0.12.
    QTest::newRow("4 on 1,600: floor") << 1600.0 << 4 << 0.12;
    // 600 / 8 = 75 px a week gives about 0.613, just under the cap, so neither limit applies.
    QTest::newRow("8 on 600") << 600.0 << 8 << 46.0 / 75.0;
    // A week has about 33 px, less than the 46 wanted, so the cap decides.
    QTest::newRow("12 on 400: cap") << 400.0 << 12 << 0.62;
    // A width of zero has no usable week width and takes the cap. So does the infinite one below,
    // where plain division would give 0 and end at the floor instead.
    QTest::newRow("unbounded") << 0.0 << 4 << 0.62;
    QTest::newRow("infinite") << qInf() << 4 << 0.62;
}

void TestCycleDashCharts::adherenceColumnShare()
{
    QFETCH(double, width);
    QFETCH(int, weeks);
    QFETCH(double, share);
    QVERIFY(std::abs(AdherenceModel::columnShareFor(width, weeks) - share) < 1e-9);
}

void TestCycleDashCharts::adherenceTooltip_data()
{
    QTest::addColumn<QString>("weeks");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("lines");
    // Timer time is invested minus manual: 3600 - 1200 = 2,400 s, or 40 minutes. There is no
    // target, so that line is missing.
    QTest::newRow("timer and manual") << "0/3600/1200" << 0 << QStringList{"Semana de 02/03", "Cronômetro 40min", "À mão 20min"};
    // Index 1 is the week of 9 March. 3,900 s prints as 1h05 with a padded minute, and the manual
    // line is dropped at zero.
    QTest::newRow("with target") << "0/0/0,18000/3900/0" << 1 << QStringList{"Semana de 09/03", "Cronômetro 1h05", "Meta 5h"};
    // 600 - 900 would be negative, so timer time stops at 0 while the manual time is still shown
    // in full.
    QTest::newRow("manual above invested") << "0/600/900" << 0 << QStringList{"Semana de 02/03", "Cronômetro 0min", "À mão 15min"};
    // An index on either side of the list gives no lines rather than failing.
    QTest::newRow("outside the list") << "0/3600/0" << 3 << QStringList{};
    QTest::newRow("before the list") << "0/3600/0" << -1 << QStringList{};
}

void TestCycleDashCharts::adherenceTooltip()
{
    QFETCH(QString, weeks);
    QFETCH(int, index);
    QFETCH(QStringList, lines);
    const AdherenceModel m = AdherenceModel::of(cdcWeeks(weeks));
    QCOMPARE(m.tooltipTexts(index), lines);
    // The drawn tooltip and its plain texts must stay in step, heading included.
    QCOMPARE(int(m.tooltip(index).lines.size()), int(lines.size()));
}

void TestCycleDashCharts::adherenceClicksAndZoom()
{
    AppMotion::setReduced(true);
    std::vector<DashWeek> tapped;
    // Eight weeks, the third with 7,200 s on the timer and the second with manual time only. The
    // true turns zooming on; the second chart further down is built with false.
    AdherenceChart chart(cdcWeeks("3600/3600/0,3600/0/3600,3600/7200/0,0/1800/0,0/3600/0,0/3600/0,0/3600/0,0/3600/0"), true,
                         [&](const DashWeek &w) { tapped.push_back(w); });
    chart.resize(640, chart.heightForWidth(640));
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // A click on a timer column opens that week; a week of only manual time has none.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.timerColumn(2).center().toPoint());
    QCOMPARE(int(tapped.size()), 1);
    QCOMPARE(tapped[0].investedSeconds, 7200);
    // The second week has 0 s invested and 3,600 s manual, so its timer column has no height and
    // even a point just above the baseline hits nothing.
    QCOMPARE(chart.timerColumn(1).height(), 0.0);
    QCOMPARE(chart.timerColumnAt(QPointF(chart.categoryWindow().centreOf(1, chart.plotArea()), chart.plotArea().bottom() - 2)), -1);
    // The trackball picks the nearest week anywhere over the plot.
    QCOMPARE(chart.hitTest(QPointF(chart.categoryWindow().centreOf(5, chart.plotArea()), chart.plotArea().top() + 3)), 5);
    // Still the week clicked above; asking hitTest() for another point does not move the active
    // week.
    QCOMPARE(chart.activeIndex(), 2);

    // Wheel zoom around the last weeks, then a drag back; never past the data.
    QWheelEvent in(QPointF(chart.plotArea().right(), 100), chart.mapToGlobal(QPointF(chart.plotArea().right(), 100)),
                   QPoint(), QPoint(0, 1200), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &in);
    // Ten notches of 120 would narrow the view much further, but four weeks is the least span.
    // Anchored at the right edge of eight weeks, the view starts at 8 - 4 = 4.
    QCOMPARE(chart.categoryWindow().span, 4.0);
    QCOMPARE(chart.categoryWindow().first, 4.0);
    // The drag is 2,000 px on a chart 640 px wide, so it would run far past the first week; the
    // view must stop at 0.
    const QPoint from(300, 100);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, from + QPoint(2000, 0));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, from + QPoint(2000, 0));
    QCOMPARE(chart.categoryWindow().first, 0.0);
    QCOMPARE(int(tapped.size()), 1); // a drag is no click
    // Wheeled out to the whole range, a further turn out is not the chart's: the page
    // under it scrolls on. A turn in is.
    const auto turn = [&](int angle) {
        // Qt creates events as accepted, so a false result means that the chart explicitly ignored
        // the turn.
        QWheelEvent e(QPointF(200, 100), chart.mapToGlobal(QPointF(200, 100)), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &e);
        return e.isAccepted();
    };
    QVERIFY(turn(-1200));
    QCOMPARE(chart.categoryWindow(), ui::chart::CategoryWindow::all(8));
    // The view already shows all eight weeks, so there is nothing left to zoom out to.
    QVERIFY(!turn(-120));
    QVERIFY(turn(120));

    // Without zoom the wheel is not the chart's.
    AdherenceChart fixed(cdcWeeks("0/3600/0,0/3600/0"), false, {});
    fixed.resize(400, 260);
    QWheelEvent again(QPointF(200, 100), QPointF(200, 100), QPoint(), QPoint(0, 1200), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&fixed, &again);
    // Ignored even though the turn asks to zoom in, and the view stays on both weeks.
    QVERIFY(!again.isAccepted());
    QCOMPARE(fixed.categoryWindow(), ui::chart::CategoryWindow::all(2));
}

void TestCycleDashCharts::categoryWindowStaysOnTheData_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("anchor");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("wantFirst");
    QTest::addColumn<double>("wantSpan");
    // The window is tested on 12 weeks with a least span of 4. 12 / 3 = 4 weeks remain, and anchor
    // 0 keeps the left edge in place.
    QTest::newRow("zoom in at the left") << 0.0 << 12.0 << 3.0 << 0.0 << 0.0 << 0.0 << 4.0;
    // Anchor 1 keeps the right edge at 12, so the window starts at 12 - 4 = 8.
    QTest::newRow("zoom in at the right") << 0.0 << 12.0 << 3.0 << 1.0 << 0.0 << 8.0 << 4.0;
    // 12 / 100 is raised to the least span of 4. The middle of the data stays in the middle: 0.5 *
    // (12 - 4) = 4.
    QTest::newRow("zoom in past the least span") << 0.0 << 12.0 << 100.0 << 0.5 << 0.0 << 4.0 << 4.0;
    // 4 / 0.01 = 400 weeks is cut to the 12 there are, which forces the start to 0.
    QTest::newRow("zoom out past the data") << 6.0 << 4.0 << 0.01 << 0.5 << 0.0 << 0.0 << 12.0;
    // Factor 1 leaves the span alone. The start of 2 + 50 is held at 12 - 4 = 8, the last place
    // where four weeks still fit.
    QTest::newRow("pan past the end") << 2.0 << 4.0 << 1.0 << 0.5 << 50.0 << 8.0 << 4.0;
    QTest::newRow("pan past the start") << 2.0 << 4.0 << 1.0 << 0.5 << -50.0 << 0.0 << 4.0;
}

void TestCycleDashCharts::categoryWindowStaysOnTheData()
{
    QFETCH(double, first);
    QFETCH(double, span);
    QFETCH(double, factor);
    QFETCH(double, anchor);
    QFETCH(double, pan);
    QFETCH(double, wantFirst);
    QFETCH(double, wantSpan);
    // Zoom comes first and pan second, so the pan is limited by the span that the zoom has left.
    const auto w = ui::chart::CategoryWindow{first, span}.zoomed(factor, anchor, 12, 4).panned(pan, 12);
    QCOMPARE(w.first, wantFirst);
    QCOMPARE(w.span, wantSpan);
    // The step line breaks under a week without a value.
    const QRectF plot(0, 0, 120, 100);
    // Four weeks on 120 px take 30 px each, and on an axis up to 2 the value 1 lies at half
    // height, y = 50.
    const auto runs = ui::chart::stepRuns({1.0, std::nullopt, 2.0, 2.0}, ui::chart::CategoryWindow::all(4), plot,
                                          ui::chart::ValueAxis::divided(2, 2));
    QCOMPARE(int(runs.size()), 2);
    QCOMPARE(runs[0], (QVector<QPointF>{{0, 50}, {30, 50}}));
    // Each week adds both of its edges, so x = 90 appears twice where the third and fourth weeks
    // meet.
    QCOMPARE(runs[1], (QVector<QPointF>{{60, 0}, {90, 0}, {90, 0}, {120, 0}}));
}

void TestCycleDashCharts::clockSectors_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("weekday");
    // A sector spans about 51.4 degrees and Sunday is centred on the top, reaching about 25.7
    // degrees to either side. That is why the day changes at half a sector and not at 0.
    const double sector = 360.0 / 7;
    QTest::newRow("just left of the top") << 359.0 << 60.0 << 0;
    // 30 is past Sunday's edge at 25.7, so it is already Monday.
    QTest::newRow("30 degrees clockwise") << 30.0 << 60.0 << 1;
    QTest::newRow("Sunday's right edge") << sector / 2 - 0.2 << 60.0 << 0;
    QTest::newRow("Monday's left edge") << sector / 2 + 0.2 << 60.0 << 1;
    QTest::newRow("Saturday") << 6 * sector << 80.0 << 6;
    // About 334.5 degrees, just beyond Saturday, so the answer wraps round to Sunday as 0 and
    // never becomes 7.
    QTest::newRow("Saturday's right edge") << 360.0 - sector / 2 + 0.2 << 80.0 << 0;
    QTest::newRow("inside the clear radius") << 90.0 << 31.0 << -1;
    // 90 / 51.4 = 1.75, nearest to sector 2, Tuesday. With the row above it brackets the clear
    // radius of 32.
    QTest::newRow("just outside it") << 90.0 << 33.0 << 2;
}

void TestCycleDashCharts::clockSectors()
{
    QFETCH(double, degrees);
    QFETCH(double, radius);
    QFETCH(int, weekday);
    const QSizeF box(400, 200); // clear radius 32
    QCOMPARE(WeekdayClock::weekdayAt(cdcAt(box, degrees, radius), box), weekday);
}

void TestCycleDashCharts::clockFiguresAndCaption()
{
    // Monday 7,200 s over 3 days; Thursday the same average; a later row replaces; 9 ignored.
    const auto f = WeekdayClockFigures::of({{1, 7200, 3}, {4, 100, 1}, {4, 4800, 2}, {9, 99999, 1}, {2, 500, 0}});
    // A row is weekday, seconds and days with study, and the average is per such day: 7200 / 3 =
    // 2,400 s.
    QCOMPARE(f.averages[1], 2400);
    // The last row for the day counts alone, 4800 / 2; adding the earlier 100 s and its day would
    // give 1,633.
    QCOMPARE(f.averages[4], 2400);
    // 500 s over no days gives 0 instead of a division by zero.
    QCOMPARE(f.averages[2], 0);
    QCOMPARE(f.max, 2400);
    QCOMPARE(f.bestDay, 1); // the earlier of the tie
    QCOMPARE(WeekdayClockFigures::of({{3, 7201, 2}}).averages[3], 3600); // truncated
    QCOMPARE(WeekdayClock::captionTitle(1, 2400), QStringLiteral("Segunda  ·  40min em média"));
    QCOMPARE(WeekdayClock::captionDays(3), QStringLiteral("3 dias com estudo"));
    QCOMPARE(WeekdayClock::captionDays(1), QStringLiteral("1 dia com estudo"));
    // Zero has its own sentence and does not share the plural form.
    QCOMPARE(WeekdayClock::captionDays(0), QStringLiteral("nenhum dia com estudo neste período"));
    QCOMPARE(WeekdayClock::captionTitle(6, 0), QStringLiteral("Sábado  ·  0min em média"));
    // No study: the empty body only.
    WeekdayClock empty({});
    QVERIFY(empty.isEmpty());
    // Without any study the widget keeps a fixed height for its empty text, whatever the width.
    QCOMPARE(empty.heightForWidth(300), 180);
}

void TestCycleDashCharts::clockTapsAndReducedMotion()
{
    AppMotion::setReduced(true);
    WeekdayClock clock({{1, 7200, 3}, {5, 3600, 2}});
    clock.resize(360, clock.heightForWidth(360));
    clock.show();
    QCOMPARE(clock.progress(), 1.0); // at full length at once
    const QRectF box = clock.clockBox();
    // With nothing tapped the best average is shown: Monday's 2,400 s beats Friday's 3600 / 2 =
    // 1,800.
    QCOMPARE(clock.shownDay(), 1);
    clock.tapAt(cdcAt(box.size(), 3 * 360.0 / 7, 70)); // Wednesday, no study
    // A day without study can still be selected, so the caption can say that there was none.
    QCOMPARE(clock.shownDay(), 3);
    QCOMPARE(clock.figures().activeDays[3], 0);
    clock.setRows({{1, 7200, 3}}); // new data keeps the selection
    QCOMPARE(clock.shownDay(), 3);
    // The centre belongs to no day. A tap there clears the selection, and the shown day falls back
    // to the best one.
    clock.tapAt(box.center());
    QVERIFY(!clock.selected());
    QCOMPARE(clock.shownDay(), 1);
}

void TestCycleDashCharts::heatmapOpensOnlyRecordedDays()
{
    // The day of 4 May has a record but no time, and 5 May has two records. Drawing and tapping
    // treat the first case differently.
    DashDay zero{QDate(2026, 5, 4), 0, 0, 1, 0, 0};
    DashDay studied{QDate(2026, 5, 5), 1800, 0, 1, 1, 0};
    DashDay replaced{QDate(2026, 5, 5), 3600, 0, 2, 2, 0};
    QList<QDate> opened;
    ConsistencyHeatmap map({zero, studied, replaced}, QDate(2026, 5, 1), QDate(2026, 5, 20), true,
                           [&](const DashDay &d) { opened << d.day; });
    const HeatmapValues values = ConsistencyHeatmap::secondsByDay({zero, studied, replaced});
    QVERIFY(!values.contains(zero.day)); // drawn empty
    // The later record replaces the earlier one; a sum would be 5,400.
    QCOMPARE(values.value(studied.day), 3600);
    map.tapDay(zero.day); // a record of 0 s still opens
    map.tapDay(QDate(2026, 5, 6)); // no record
    map.tapDay(studied.day);
    // Opening depends on a record being there, not on time: 4 May opens with 0 s, while 6 May
    // stays silent.
    QCOMPARE(opened, (QList<QDate>{zero.day, studied.day}));
    QCOMPARE(ConsistencyHeatmap::recordsByDay({zero, studied, replaced}).value(studied.day).investedSeconds, 3600);
}

void TestCycleDashCharts::groupRings_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("inner");
    // The hole in the middle narrows as rings are added. From two rings on, another ring takes
    // 0.13 of the radius.
    QTest::newRow("1") << 1 << 0.72;
    QTest::newRow("2") << 2 << 0.70;
    QTest::newRow("3") << 3 << 0.57;
    QTest::newRow("4") << 4 << 0.44;
    // One more step from 0.44 would give 0.31, so the hole is held at 0.38 and further rings
    // become thinner instead.
    QTest::newRow("5") << 5 << 0.38;
    QTest::newRow("6") << 6 << 0.38;
}

void TestCycleDashCharts::groupRings()
{
    QFETCH(int, count);
    QFETCH(double, inner);
    QVERIFY(std::abs(GroupRadialChart::innerShare(count) - inner) < 1e-9);
    // Every ring keeps a visible width, whatever the count.
    const auto bands = ui::chart::radialBands(count, 100 * inner, 100, GroupRadialChart::kRingGapShare);
    QCOMPARE(int(bands.size()), count);
    // With six rings the slice is 62 / 6, about 10.3, so a ring must be wider than about 8.3; the
    // rest may go to the gaps.
    const double slice = (100 - 100 * inner) / count;
    for (const auto &b : bands)
        QVERIFY(b.outer - b.inner > 0.8 * slice);
    // Bands run from the inside outwards, and the strict comparison demands a real gap between
    // neighbours.
    for (int i = 1; i < bands.size(); ++i)
        QVERIFY(bands[i].inner > bands[i - 1].outer);
}

void TestCycleDashCharts::groupKeepsSixAndTapsRings()
{
    // 130% of the target is held at a full ring. A group without a target gets 0 further down,
    // with no division.
    QCOMPARE(GroupRadialChart::ringValue(cdcGroup("a", 13000, 10000)), 100.0);
    QCOMPARE(GroupRadialChart::ringValue(cdcGroup("a", 2500, 10000)), 25.0);
    QCOMPARE(GroupRadialChart::ringValue(cdcGroup("a", 2500, 0)), 0.0);
    std::vector<DashGroup> seven;
    // Eight groups in all: an empty one in front and seven with time, of which only g0 has a
    // target.
    seven.push_back(cdcGroup("vazio", 0, 0));
    for (int i = 0; i < 7; ++i)
        seven.push_back(cdcGroup(QStringLiteral("g%1").arg(i), 600, i == 0 ? 1200 : 0, QStringLiteral("nada")));
    const auto kept = GroupRadialChart::keptGroups(seven);
    // The empty group is dropped before the cut to six, so g0 leads and g6 is the one left out.
    QCOMPARE(int(kept.size()), 6);
    QCOMPARE(kept.front().groupId, QStringLiteral("g0"));
    QCOMPARE(kept.back().groupId, QStringLiteral("g5"));

    QStringList tapped;
    GroupRadialChart chart(seven, [&](const DashGroup &g) { tapped << g.groupId; }, false);
    chart.resize(360, chart.heightForWidth(360));
    // A single group with a target is enough for the rings to be drawn.
    QVERIFY(chart.showsRings());
    QCOMPARE(int(chart.rows().size()), 6);
    QCOMPARE(chart.rings()->rings().front().color, QColor(ui::color::Accent)); // not a hex colour
    const auto bands = chart.rings()->bands();
    const QPointF c = chart.rings()->centre();
    // Clicks straight above the centre, halfway through the third band. Group g2 has no target and
    // a ring value of 0, so the tap counts on the whole band and not just on its filled part.
    QTest::mouseClick(chart.rings(), Qt::LeftButton, {}, (c + QPointF(0, -(bands[2].inner + bands[2].outer) / 2)).toPoint());
    QTest::mouseClick(chart.rows()[4], Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(tapped, (QStringList{"g2", "g4"}));

    // Without any target: rows only; with nothing kept: the empty text.
    GroupRadialChart rowsOnly({cdcGroup("a", 600, 0)}, {}, false);
    // Time without any target still has its row, but a ring would have nothing to measure against.
    QVERIFY(!rowsOnly.showsRings());
    QCOMPARE(int(rowsOnly.rows().size()), 1);
    GroupRadialChart none({cdcGroup("a", 0, 0)}, {}, false);
    QVERIFY(none.rows().isEmpty());
    // With no group kept the height is fixed, as for the other empty bodies.
    QCOMPARE(none.heightForWidth(300), 140);
}

void TestCycleDashCharts::intentWeights()
{
    auto e = IntentSplit::entriesOf({{QStringLiteral("teoria"), 3600}, {QStringLiteral("questoes"), 1200}, {QStringLiteral("resumo"), 0}});
    QCOMPARE(int(e.size()), 2);
    // Weights are thousandths of the total: 3600 / 4800 gives 750 and 1200 / 4800 gives 250. The
    // intent with 0 s gets no entry.
    QCOMPARE(e[0].weight, 750);
    QCOMPARE(e[1].weight, 250);
    QCOMPARE(IntentSplit::labelOf(e[1].intent), QStringLiteral("Questões"));
    e = IntentSplit::entriesOf({{QStringLiteral("revisao"), 1}, {QStringLiteral("simulado"), 360000}});
    QCOMPARE(e[0].weight, 1); // a sliver of one thousandth
    // The larger share rounds up to 1000 while the sliver is lifted to 1, so the weights add up to
    // 1001. They are proportions and need not sum to exactly 1000.
    QCOMPARE(e[1].weight, 1000);
    e = IntentSplit::entriesOf({{QStringLiteral("???"), 60}, {QString(), 60}});
    QCOMPARE(int(e.size()), 2); // two segments, both read as theory
    QCOMPARE(IntentSplit::labelOf(e[0].intent), QStringLiteral("Teoria"));
    QCOMPARE(IntentSplit::colorOf(e[1].intent), QColor(ui::color::Info));
    // A total of zero returns no entries, which also avoids dividing by it.
    QVERIFY(IntentSplit::entriesOf({{QStringLiteral("teoria"), 0}}).empty());
    AppMotion::setReduced(true);
    IntentSplit split({{QStringLiteral("teoria"), 3600}});
    split.show();
    QCOMPARE(split.opacity(), 1.0);
}

void TestCycleDashCharts::subjectBars_data()
{
    QTest::addColumn<qint64>("invested");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("markAt"); // on a 100 px bar against a scale of the larger figure; -1 none
    // The scale is the larger figure, 18,000 s, so the target lies at 14400 / 18000 = 80 px. The
    // expected left edge is 1 px before it, at 79.
    QTest::newRow("met: 5h of 4h") << qint64(18000) << qint64(14400) << QColor(ui::color::Success) << 79.0;
    // The target is the scale here, so the mark would start at 99. It is held at 98, which fits a
    // mark 2 px wide on a bar of 100.
    QTest::newRow("59%") << qint64(5900) << qint64(10000) << QColor(ui::color::Warning) << 98.0;
    // The limit is inclusive: 60% of the target already leaves the warning colour.
    QTest::newRow("60%") << qint64(6000) << qint64(10000) << QColor(ui::color::Accent) << 98.0;
    // Without a target there is no ratio to judge and nothing to mark, so the neutral colour
    // applies.
    QTest::newRow("no target") << qint64(6000) << qint64(0) << QColor(ui::color::Accent) << -1.0;
    QTest::newRow("target, no time yet") << qint64(0) << qint64(3600) << QColor(ui::color::Warning) << 98.0;
}

void TestCycleDashCharts::subjectBars()
{
    QFETCH(qint64, invested);
    QFETCH(qint64, target);
    QFETCH(QColor, color);
    QFETCH(double, markAt);
    const DashSubject s = cdcSubject(invested, target);
    const qint64 scale = SubjectRanking::scaleOf({s});
    QCOMPARE(SubjectRanking::statusColor(s), color);
    const auto mark = SubjectRanking::markLeft(s, scale, 100);
    // No mark comes back as an empty optional; -1 stands for it because a real mark is never below
    // 0.
    QCOMPARE(mark ? *mark : -1.0, markAt);
    // A subject at or above its target sets the scale itself and fills the bar. Otherwise the
    // target is the scale and the fill is the plain ratio.
    QCOMPARE(SubjectRanking::fillShare(s, scale), invested >= target ? 1.0 : double(invested) / double(target));
    // The mark stays on the bar at both ends.
    QCOMPARE(*SubjectRanking::markLeft(cdcSubject(0, 1), 1000000, 100), 0.0);
}

void TestCycleDashCharts::subjectRankingLimitAndStagger()
{
    // Ten subjects with time are more than either limit allows, so both cuts take effect.
    std::vector<DashSubject> ten(10, cdcSubject(600, 0));
    ten.insert(ten.begin(), cdcSubject(0, 0));
    QCOMPARE(int(SubjectRanking::keptSubjects(ten, SubjectRanking::kNarrowLimit).size()), 8);
    QCOMPARE(int(SubjectRanking::keptSubjects(ten, SubjectRanking::kWideLimit).size()), 7);
    QCOMPARE(SubjectRanking::startShare(0), 0.0);
    QCOMPARE(SubjectRanking::startShare(1), 0.05);
    // Each bar starts 0.05 later than the one before. The twenty-first would start at 1.0 and
    // never move, so the delay stops at 0.4, reached at index 8.
    QCOMPARE(SubjectRanking::startShare(20), 0.4);
    QStringList tapped;
    SubjectRanking ranking(ten, 7, [&](const DashSubject &s) { tapped << s.name; });
    // The bars need their places from the resize before one can be clicked.
    ranking.resize(300, ranking.heightForWidth(300));
    QCOMPARE(int(ranking.bars().size()), 7);
    QTest::mouseClick(ranking.bars()[3], Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(tapped, QStringList{"Matemática"});
}

void TestCycleDashCharts::paceVerdict_data()
{
    QTest::addColumn<DashPace>("pace");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("stats");
    // A passed date wins over the topic counts. 40 - 22 = 18 are seen, and with 0 weeks left the
    // rate is taken over one week: 22,0.
    QTest::newRow("date passed") << cdcPace(-3, 0, 40, 22) << 1 << QString() << QStringList{"18/40", "22", "22,0"};
    // With nothing left to start there is no rate, so the last figure is a dash and not 0,0.
    QTest::newRow("no topics") << cdcPace(10, 2, 0, 0) << 2 << QString() << QStringList{"0/0", "0", "—"};
    QTest::newRow("all seen") << cdcPace(10, 2, 12, 0) << 3 << QString() << QStringList{"12/12", "0", "—"};
    // 22 topics in 10 weeks make 2.2 a week, inside the comfortable limit of 3, which the next row
    // shows to be inclusive.
    QTest::newRow("comfortable")
        << cdcPace(70, 10, 40, 22) << 4
        << "Faltam 22 conteúdos inéditos em 10 semanas. É um ritmo confortável, mantendo o plano, dá tempo."
        << QStringList{"18/40", "22", "2,2"};
    QTest::newRow("exactly 3") << cdcPace(70, 10, 40, 30) << 4 << QString() << QStringList{"10/40", "30", "3,0"};
    QTest::newRow("5 a week") << cdcPace(40, 6, 40, 30) << 5 << "Para cobrir tudo você precisa estrear ~5 conteúdos por semana. Dá, mas exige constância, ou mais horas na semana."
                              << QStringList{"10/40", "30", "5,0"};
    // 42 / 6 = 7 still belongs to the middle verdict; anything above it moves to rule 6.
    QTest::newRow("exactly 7") << cdcPace(40, 6, 50, 42) << 5 << QString() << QStringList{"8/50", "42", "7,0"};
    // 45 / 6 = 7.5. The sentence rounds it to 8, while the figure keeps one decimal with a
    // Portuguese comma.
    QTest::newRow("7.5 rounds up") << cdcPace(40, 6, 50, 45) << 6
                                   << "No prazo atual seriam ~8 conteúdos novos por semana. Vale aumentar as horas, cortar conteúdo do fim da trilha ou rever a data."
                                   << QStringList{"5/50", "45", "7,5"};
    // The rate divides by at least one week, 2 / 1 = 2,0, but the sentence still names the real 0
    // weeks.
    QTest::newRow("0 weeks left") << cdcPace(3, 0, 10, 2) << 4
                                  << "Faltam 2 conteúdos inéditos em 0 semanas. É um ritmo confortável, mantendo o plano, dá tempo."
                                  << QStringList{"8/10", "2", "2,0"};
    // 5 - 9 would be negative, so the seen count stops at 0; the rate still uses all nine.
    QTest::newRow("more never than total") << cdcPace(3, 1, 5, 9) << 6 << QString() << QStringList{"0/5", "9", "9,0"};
}

void TestCycleDashCharts::paceVerdict()
{
    QFETCH(DashPace, pace);
    QFETCH(int, rule);
    QFETCH(QString, text);
    QFETCH(QStringList, stats);
    const PaceVerdict v = PaceCard::verdictOf(pace);
    QCOMPARE(v.rule, rule);
    // An empty text in the table means that the row checks only the rule and the figures.
    if (!text.isEmpty())
        QCOMPARE(v.text, text);
    QStringList shown;
    for (const PaceStat &s : PaceCard::statsOf(pace))
        shown << s.value;
    QCOMPARE(shown, stats);
    // The last figure takes the verdict's colour.
    QCOMPARE(PaceCard::statsOf(pace).last().color, v.color);
}

void TestCycleDashCharts::paceTexts()
{
    QCOMPARE(PaceCard::headline(cdcPace(-3, 0, 1, 1)), QStringLiteral("A data já passou"));
    QCOMPARE(PaceCard::headline(cdcPace(1, 0, 1, 1)), QStringLiteral("1 dia"));
    // Day zero is not yet past: only negative days give the passed text, and zero takes the
    // plural.
    QCOMPARE(PaceCard::headline(cdcPace(0, 0, 1, 1)), QStringLiteral("0 dias"));
    QCOMPARE(PaceCard::dateLine(cdcPace(12, 2, 1, 1)), QStringLiteral("ENEM · 8 de novembro"));
    QCOMPARE(PaceCard::coverageText(cdcPace(12, 2, 1, 1, 1.25)), QStringLiteral("125% da trilha visitada")); // not clamped
    QCOMPARE(PaceCard::weeksText(cdcPace(12, 1, 1, 1)), QStringLiteral("1 semana restantes"));
    QCOMPARE(PaceCard::weeksText(cdcPace(12, 3, 1, 1)), QStringLiteral("3 semanas restantes"));
    // The second figure counts topics never studied: none left is a success, and even a few are a
    // warning.
    QCOMPARE(PaceCard::statsOf(cdcPace(12, 3, 4, 0))[1].color, QColor(ui::color::Success));
    QCOMPARE(PaceCard::statsOf(cdcPace(12, 3, 4, 2))[1].color, QColor(ui::color::Warning));
}

void TestCycleDashCharts::topicLists()
{
    // Ages are counted from this moment, so the results do not change with the day the test runs.
    // It must be set before the first topic is built, because the lambda reads the clock.
    Clock::setFixed(QDateTime(QDate(2026, 6, 20), QTime(15, 0), Qt::UTC));
    auto topic = [](qint64 invested, std::optional<qint64> hoursAgo, bool never = false) {
        DashTopic t;
        t.name = QStringLiteral("Funções");
        t.investedSeconds = invested;
        t.neverStudied = never;
        // Without hours the date stays unset, which is separate from the neverStudied flag; the
        // two are combined below.
        if (hoursAgo)
            t.lastStudiedAt = Clock::now().addSecs(-3600 * *hoursAgo);
        return t;
    };
    const std::vector<DashTopic> firstEmpty{topic(0, 1), topic(1, 1), topic(0, 1)};
    // A leading topic with 0 s must not cause a division by zero: it gets an empty bar, and the
    // topic with 1 s a full one.
    QCOMPARE(TopTopicsList::barShare(firstEmpty, 0), 0.0);
    QCOMPARE(TopTopicsList::barShare(firstEmpty, 1), 1.0);
    // 900 / 3600 = 0.25 of the leading topic.
    QCOMPARE(TopTopicsList::barShare({topic(3600, 1), topic(900, 1)}, 1), 0.25);
    // The third rank is the last with the gold colour; the fourth is muted.
    QCOMPARE(TopTopicsList::rankColor(3), QColor(ui::color::Gold));
    QCOMPARE(TopTopicsList::rankColor(4), QColor(ui::color::TextMuted));

    QCOMPARE(NeglectedTopicsList::statusText(topic(0, 13 * 24)), QStringLiteral("há 13d"));
    QCOMPARE(NeglectedTopicsList::statusColor(topic(0, 13 * 24)), QColor(ui::color::TextMuted));
    QCOMPARE(NeglectedTopicsList::statusText(topic(0, 14 * 24)), QStringLiteral("há 14d"));
    // Fourteen days is the first age that warns; thirteen stays muted.
    QCOMPARE(NeglectedTopicsList::statusColor(topic(0, 14 * 24)), QColor(ui::color::Warning));
    // Five hours before 15:00 is 10:00 on the same day, so no count of days is shown.
    QCOMPARE(NeglectedTopicsList::statusText(topic(0, 5)), QStringLiteral("hoje"));
    QCOMPARE(NeglectedTopicsList::statusText(topic(0, std::nullopt, true)), QStringLiteral("ainda não começou"));
    QCOMPARE(NeglectedTopicsList::statusColor(topic(0, std::nullopt, true)), QColor(ui::color::TextMuted));
    QCOMPARE(NeglectedTopicsList::statusColor(topic(0, 20 * 24, true)), QColor(ui::color::Warning)); // by the days alone
    // No date and no flag: the age is unknown, and the text claims neither a day nor a topic not
    // yet begun.
    QCOMPARE(NeglectedTopicsList::statusText(topic(0, std::nullopt)), QStringLiteral("—"));
    // An empty list has no link; a list has one that opens the queue.
    int opened = 0;
    NeglectedTopicsList empty({}, [&] { ++opened; });
    QVERIFY(!empty.link());
    NeglectedTopicsList list({topic(0, 5)}, [&] { ++opened; });
    // The link gets its place from the resize, and the click below depends on it.
    list.resize(320, list.heightForWidth(320));
    QVERIFY(list.link());
    QCOMPARE(list.link()->accessibleName(), QStringLiteral("Abrir a fila da semana"));
    QTest::mouseClick(list.link(), Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(opened, 1);
    // The clock is global, so the fixed time must not reach tests that run later in the same
    // process.
    Clock::reset();
}

KELVRA_TEST_CLASS(TestCycleDashCharts)
#include "tst_dashboard_charts.moc"
