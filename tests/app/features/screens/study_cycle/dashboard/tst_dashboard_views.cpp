// The cycle dashboard's figures as tables: the six key figures (values as shown, deltas,
// captions, sparkline clamp), the hero's rings, centre figure and facts, its ring sizes,
// and the way in from the cycle screens with a group id that holds query characters.

#include "core/db/study_cycle_dashboard.h"
#include "shell/app_routes.h"
#include "features/screens/study_cycle/dashboard/open_cycle_dashboard.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/widgets/hero_pulse.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_kpis.h"
#include "core/router/safe_back_guard.h"
#include "platform/router/route_table.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"

#include <QTest>
#include <memory>

using namespace kelvra;

namespace {
// Goes through `fromJson`, so the tests also cover what absent keys turn into: a summary with only
// `invested_seconds` reads as zero blocks, no target and no previous period.
StudyCycleDashboard cdvDashboard(const Json &summary, const Json &weeks = Json::array())
{
    return StudyCycleDashboard::fromJson(Json{{"summary", summary}, {"weeks", weeks}});
}

// One line per figure, as "label: value | caption", with the value passed through the figure's own
// formatter. An empty caption still leaves the " | " at the end, which the expected lists contain.
QStringList cdvShown(const QVector<DashKpi> &kpis)
{
    QStringList out;
    for (const DashKpi &k : kpis)
        out << k.label + QStringLiteral(": ") + k.formatter(k.value) + QStringLiteral(" | ") + k.caption;
    return out;
}
} // namespace

// Needs no backend and shares no state between tests: each builds its figures from literal JSON or
// plain numbers, and only the last one creates a screen.
class TestDashboardViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kpisAsShown();
    void kpiDeltasAndSparklines();
    void heroFigures_data();
    void heroFigures();
    void heroRings_data();
    void heroRings();
    void heroRingSides();
    void theWayInEncodesTheGroup();
};

void TestDashboardViews::kpisAsShown()
{
    // The time per active day is derived: 36,000 s / 7 days is about 5,143 s, or 85.7 minutes,
    // shown as 1h26. In the second case 90 s are 1.5 minutes, shown as 2min.
    const Json full{{"invested_seconds", 36000}, {"target_seconds", 40000}, {"blocks_done", 9}, {"blocks_planned", 12},
                    {"blocks_skipped", 2}, {"topics_completed", 3}, {"active_days", 7}, {"adherence", 0.9},
                    {"prev", {{"invested_seconds", 30000}}}};
    QCOMPARE(cdvShown(buildDashKpis(cdvDashboard(full))),
             (QStringList{"Tempo no ciclo: 10h | vs. período anterior", "Aderência à meta: 90% | tempo sobre a meta",
                          "Blocos concluídos: 9 | de 12 planejados", "Dias com estudo: 7 | 1h26 por dia ativo",
                          "Metas batidas: 3 | conteúdos que fecharam a meta da semana", "Blocos descartados: 2 | "}));
    // No target, nothing planned, no active days, nothing before.
    QCOMPARE(cdvShown(buildDashKpis(cdvDashboard(Json{{"invested_seconds", 90}}))),
             (QStringList{"Tempo no ciclo: 2min | ", "Aderência à meta: — | sem meta definida", "Blocos concluídos: 0 | ",
                          "Dias com estudo: 0 | ", "Metas batidas: 0 | conteúdos que fecharam a meta da semana",
                          "Blocos descartados: 0 | "}));
}

void TestDashboardViews::kpiDeltasAndSparklines()
{
    // A delta is (now - before) / before: time (7200 - 3600) / 3600 = 1.0, blocks (6 - 8) / 8 =
    // -0.25. Completed topics had 0 before, which would divide by zero, so there is no delta.
    const Json summary{{"invested_seconds", 7200}, {"blocks_done", 6}, {"topics_completed", 2}, {"blocks_skipped", 6},
                       {"prev", {{"invested_seconds", 3600}, {"blocks_done", 8}, {"topics_completed", 0}, {"blocks_skipped", 4}}}};
    // Each week gives one point per sparkline, and the keys left out count as zero: the second
    // week has no `blocks_done`, the first no `sessions_count`.
    const Json weeks = Json::array({Json{{"target_seconds", 3600}, {"invested_seconds", 10800}, {"blocks_done", 4}},
                                    Json{{"target_seconds", 0}, {"invested_seconds", 1800}, {"sessions_count", 3}}});
    const QVector<DashKpi> k = buildDashKpis(cdvDashboard(summary, weeks));
    QCOMPARE(k[0].delta, std::optional<double>(1.0));
    QVERIFY(!k[1].delta);
    QCOMPARE(k[2].delta, std::optional<double>(-0.25));
    QVERIFY(!k[3].delta);
    QVERIFY(!k[4].delta);      // nothing completed before
    QVERIFY(!k[5].delta);      // more skipped is bad news, but the tile has no badge
    QVERIFY(!k[5].higherIsBetter);
    // In hours: 10,800 s is 3.0 and 1,800 s is 0.5.
    QCOMPARE(k[0].spark, (QVector<double>{3.0, 0.5}));
    // Three times the target is drawn at 200; a week without target at 0.
    QCOMPARE(k[1].spark, (QVector<double>{200.0, 0.0}));
    QCOMPARE(k[2].spark, (QVector<double>{4.0, 0.0}));
    // The sparkline for days with study is fed by `sessions_count`, not by a count of days.
    QCOMPARE(k[3].spark, (QVector<double>{0.0, 3.0}));
    // One week: a single value, which the tile draws as no sparkline.
    QCOMPARE(buildDashKpis(cdvDashboard(summary, Json::array({Json::object()})))[0].spark.size(), 1);
}

void TestDashboardViews::heroFigures_data()
{
    QTest::addColumn<Json>("week");
    QTest::addColumn<Json>("streak");
    // In the order centre, centre caption, time fact, queue fact, streak fact.
    QTest::addColumn<QStringList>("shown");
    // Without a target there is no percentage to form, so the centre shows the time itself and the
    // time fact drops its "de ..." part.
    QTest::newRow("no target, two hours") << Json{{"invested_seconds", 7200}} << Json{{"current", 0}}
                                          << QStringList{"2h", "nesta semana", "2h", "sem blocos planejados", "sem sequência ativa"};
    // 5,400 / 3,600 = 1.5, so 150%. The record is named because 7 is longer than the current 3;
    // the rows where both are equal leave it out.
    QTest::newRow("one and a half the target") << Json{{"invested_seconds", 5400}, {"target_seconds", 3600}, {"blocks_done", 3},
                                                       {"blocks_planned", 8}}
                                               << Json{{"current", 3}, {"longest", 7}}
                                               << QStringList{"150%", "da meta", "1h30 de 1h", "3 de 8 blocos", "3 dias · recorde 7"};
    // The centre figure is not capped, unlike the adherence sparkline, which stops at 200.
    QTest::newRow("three times") << Json{{"invested_seconds", 10800}, {"target_seconds", 3600}} << Json{{"current", 1}, {"longest", 1}}
                                 << QStringList{"300%", "da meta", "3h de 1h", "sem blocos planejados", "1 dia"};
    // Nothing invested still reads as 0% of the target, because the target alone decides between
    // percentage and time.
    QTest::newRow("at the record") << Json{{"invested_seconds", 0}, {"target_seconds", 3600}, {"blocks_planned", 2}}
                                   << Json{{"current", 9}, {"longest", 9}}
                                   << QStringList{"0%", "da meta", "0min de 1h", "0 de 2 blocos", "9 dias"};
}

// Compares the finished figures first, then those at a progress of 0.5: a ratio of 1.5 must show
// llround(1.5 * 50) = 75%. Rows without a target skip that second check.
void TestDashboardViews::heroFigures()
{
    QFETCH(Json, week);
    QFETCH(Json, streak);
    QFETCH(QStringList, shown);
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(Json{{"weeks", Json::array({week})}, {"streak", streak}});
    const HeroPulseFigures f = HeroPulseFigures::of(d.weeks.at(0), d.streak);
    QCOMPARE((QStringList{f.centre, f.centreCaption, f.timeFact, f.queueFact, f.streakFact}), shown);
    QCOMPARE(f.streakActive, d.streak.current >= 1);
    // Halfway through the sweep the centre counts up with the rings.
    if (f.hasTarget)
        QCOMPARE(HeroPulseFigures::of(d.weeks.at(0), d.streak, 0.5).centre,
                 QString::number(std::llround(f.timeRatio * 50)) + QStringLiteral("%"));
}

void TestDashboardViews::heroRings_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("lap");
    QTest::addColumn<double>("overflow");
    QTest::newRow("nothing") << 0.0 << 0.0 << 0.0;
    QTest::newRow("a quarter") << 0.25 << 90.0 << 0.0;
    QTest::newRow("exactly full") << 1.0 << 360.0 << 0.0;
    QTest::newRow("half a lap over") << 1.5 << 360.0 << 180.0;
    // The overflow is capped at one more lap: 3.0 would leave 720 degrees after the first, but 360
    // is the most a ring gets.
    QTest::newRow("beyond two laps") << 3.0 << 360.0 << 360.0;
}

void TestDashboardViews::heroRings()
{
    QFETCH(double, value);
    QFETCH(double, lap);
    QFETCH(double, overflow);
    const HeroRingSweep s = HeroRingSweep::of(value);
    QCOMPARE(s.lapDegrees, lap);
    QCOMPARE(s.overflowDegrees, overflow);
}

void TestDashboardViews::heroRingSides()
{
    // The side grows with the second argument between two limits: 228 / 1.2 = 190, and 190 * 0.8 =
    // 152 is raised to 160 while 190 * 1.3 = 247 is lowered to 230.
    QCOMPARE(HeroPulse::ringSide(true, 1.2), 228);
    QCOMPARE(HeroPulse::ringSide(true, 0.8), 160);
    QCOMPARE(HeroPulse::ringSide(true, 1.3), 230);
    // The other form starts from 184: 184 * 0.85 = 156.4 is raised to 165, and 184 * 1.2 = 220.8
    // is lowered to 215.
    QCOMPARE(HeroPulse::ringSide(false, 1.0), 184);
    QCOMPARE(HeroPulse::ringSide(false, 0.85), 165);
    QCOMPARE(HeroPulse::ringSide(false, 1.2), 215);
}

void TestDashboardViews::theWayInEncodesTheGroup()
{
    QCOMPARE(cycleDashboardLocation(std::nullopt), QStringLiteral("/ciclo-de-estudos/dashboard?range=12"));
    QCOMPARE(cycleDashboardLocation(QStringLiteral("g1")), QStringLiteral("/ciclo-de-estudos/dashboard?range=12&group=g1"));
    // An id with "&" cannot add a parameter: it reaches the screen whole.
    const QString tricky = QStringLiteral("g1&range=52");
    // Follows the whole way from the id to the screen: location, route table, page builder,
    // controller. Comparing the string alone would not show that the route decodes what was
    // encoded here.
    const QString location = cycleDashboardLocation(tricky);
    static const RouteTable table(appRoutes());
    const Resolution res = table.resolve(location);
    QVERIFY(res.ok());
    // The last match is the innermost route, the one that builds the page. The builder hands back
    // a bare pointer, so the `unique_ptr` takes it over and deletes the guard with the screen
    // inside it.
    std::unique_ptr<QWidget> page(res.matches.back().route->builder(res.matches.back().state));
    auto *guard = qobject_cast<SafeBackGuard *>(page.get());
    QVERIFY(guard);
    auto *screen = qobject_cast<StudyCycleDashboardScreen *>(guard->child());
    QVERIFY(screen);
    QCOMPARE(screen->controller()->groupId(), std::optional<QString>(tricky));
    // Still twelve weeks: had the "&" gone through unescaped, the id would have been cut to "g1"
    // and a second `range` of 52 would have stood in the query.
    QCOMPARE(screen->controller()->range(), DashboardRange::w12);
}

KELVRA_TEST_CLASS(TestDashboardViews)
#include "tst_dashboard_views.moc"
