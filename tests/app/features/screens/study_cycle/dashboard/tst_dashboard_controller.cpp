// The cycle dashboard controller over the real loader and the local backend: the first
// fill with and without a snapshot, quick range changes where only the latest answer
// counts, a choice already made, the offline fallback, the engine's refusal with and
// without a dashboard on screen, and a new choice whose load answers nothing.

#include "../cycle_service_session.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"

#include <QTest>

using namespace kelvra;

namespace {
const QString kCdcPath = QStringLiteral("/rest/v1/rpc/get_study_cycle_dashboard");
}

class TestDashboardController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_world.start()); }
    void cleanup()
    {
        (void)test::runTask(StudyCycleDashboardService::instance().reset());
        m_world.stop();
    }
    void bootstrap_data();
    void bootstrap();
    void quickRangeChangesKeepOnlyTheLatest();
    void theChoiceAlreadyMadeAsksNothing();
    void offlineKeepsTheDashboardAsStale();
    void aRefusalShowsOnlyWithoutADashboard();
    void aNewChoiceThatAnswersNothingClearsTheOldFigures();
    void withoutASessionNeitherDataNorError();

private:
    [[nodiscard]] int requests() const { return int(m_world.served().count(QStringLiteral("get_study_cycle_dashboard"))); }
    static void seed(DashboardRange range, qint64 invested)
    {
        StudyCycleDashboard d;
        d.weeksRequested = dashboardRangeWeeks(range);
        d.today = StudyDay::today();
        d.summary.totals.investedSeconds = invested;
        (void)test::runTask(StudyCycleDashboardService::instance().debugSeed(range, d));
    }
    test::CycleServiceSession m_world;
};

void TestDashboardController::bootstrap_data()
{
    QTest::addColumn<bool>("withSnapshot");
    QTest::newRow("a snapshot shows at once") << true;
    QTest::newRow("no snapshot loads visibly") << false;
}

void TestDashboardController::bootstrap()
{
    QFETCH(bool, withSnapshot);
    if (withSnapshot)
        seed(DashboardRange::w12, 3600);
    StudyCycleDashboardController c(std::nullopt, DashboardRange::w12);
    QList<bool> loadingSeen;
    QObject::connect(&c, &StudyCycleDashboardController::changed, [&] { loadingSeen << c.loading(); });
    c.bootstrap();
    QCOMPARE(c.dashboard().has_value(), withSnapshot);
    QCOMPARE(c.loading(), !withSnapshot);
    QVERIFY(test::waitUntil([&] { return c.dashboard().has_value() && !c.loading(); }, 10000));
    // Quiet over the snapshot: the loading flag never rose.
    QCOMPARE(loadingSeen.contains(true), !withSnapshot);
    // The fresh snapshot answered without a request; without one, the engine did.
    QCOMPARE(requests(), withSnapshot ? 0 : 1);
    QCOMPARE(c.dashboard()->summary.totals.investedSeconds, withSnapshot ? 3600 : 0);
    QVERIFY(!c.stale() && !c.error());
}

void TestDashboardController::quickRangeChangesKeepOnlyTheLatest()
{
    StudyCycleDashboardController c(std::nullopt, DashboardRange::w12);
    c.bootstrap();
    QVERIFY(test::waitUntil([&] { return c.dashboard() && !c.loading(); }, 10000));
    QVERIFY(m_world.delayProcedure(QStringLiteral("get_study_cycle_dashboard"), 150));
    int loadingCleared = 0;
    QObject::connect(&c, &StudyCycleDashboardController::changed, [&, was = false]() mutable {
        if (was && !c.loading())
            ++loadingCleared;
        was = c.loading();
    });
    auto first = test::startTask(c.setRange(DashboardRange::w4));
    // The previous range's dashboard stays while the new one loads, the new range chosen.
    QCOMPARE(c.range(), DashboardRange::w4);
    QVERIFY(c.loading());
    QCOMPARE(c.dashboard()->weeksRequested, 12);
    auto second = test::startTask(c.setRange(DashboardRange::w26));
    QVERIFY(test::waitUntil([&] { return first.finished() && second.finished(); }, 10000));
    QCOMPARE(c.range(), DashboardRange::w26);
    QCOMPARE(c.dashboard()->weeksRequested, 26);
    QCOMPARE(c.dashboardRange(), DashboardRange::w26);
    QVERIFY(!c.loading());
    QCOMPARE(loadingCleared, 1);
}

void TestDashboardController::theChoiceAlreadyMadeAsksNothing()
{
    StudyCycleDashboardController c(QStringLiteral("g1"), DashboardRange::w12);
    const int before = c.requestCount();
    KELVRA_AWAIT(range, c.setRange(DashboardRange::w12));
    KELVRA_AWAIT(group, c.setGroup(QStringLiteral("g1")));
    QCOMPARE(c.requestCount(), before);
    QCOMPARE(requests(), 0);
    // Back to all groups from a group.
    KELVRA_AWAIT(all, c.setGroup(std::nullopt));
    QVERIFY(!c.groupId());
    QCOMPARE(requests(), 1);
    QVERIFY(c.dashboard());
    QVERIFY(!c.dashboard()->groupId);
}

void TestDashboardController::offlineKeepsTheDashboardAsStale()
{
    StudyCycleDashboardController c(std::nullopt, DashboardRange::w12);
    c.bootstrap();
    QVERIFY(test::waitUntil([&] { return c.dashboard() && !c.loading(); }, 10000));
    QVERIFY(test::waitUntil([] { return StudyCycleDashboardService::instance().cached(std::nullopt, DashboardRange::w12).has_value(); }, 5000));
    QVERIFY(test::failNext(m_world.session(), kCdcPath, 503, Json{{"message", "fora do ar"}}));
    KELVRA_AWAIT(refresh, c.refresh(true, false));
    QVERIFY(c.dashboard());
    QVERIFY(c.stale());
    QVERIFY(!c.error());
    // The next good answer clears the mark.
    KELVRA_AWAIT(again, c.refresh(true, true));
    QVERIFY(!c.stale());
}

void TestDashboardController::aRefusalShowsOnlyWithoutADashboard()
{
    // Without a dashboard: the refusal's Portuguese text is the error to show.
    StudyCycleDashboardController foreign(QStringLiteral("grupo-de-outra-pessoa"), DashboardRange::w12);
    foreign.bootstrap();
    QVERIFY(test::waitUntil([&] { return !foreign.loading(); }, 10000));
    QVERIFY(!foreign.dashboard());
    QCOMPARE(foreign.error().value_or(QString()), QStringLiteral("Grupo não encontrado."));

    // With one on screen (of the same choice): the error is kept, the dashboard too.
    StudyCycleDashboardController c(std::nullopt, DashboardRange::w12);
    c.bootstrap();
    QVERIFY(test::waitUntil([&] { return c.dashboard() && !c.loading(); }, 10000));
    QVERIFY(test::failNext(m_world.session(), kCdcPath, 400, Json{{"code", "P0001"}, {"message", "cycle_locked"}}));
    KELVRA_AWAIT(refresh, c.refresh(true, false));
    QVERIFY(c.dashboard());
    QVERIFY(c.error());
    QVERIFY(!c.stale());
}

void TestDashboardController::aNewChoiceThatAnswersNothingClearsTheOldFigures()
{
    StudyCycleDashboardController c(std::nullopt, DashboardRange::w12);
    c.bootstrap();
    QVERIFY(test::waitUntil([&] { return c.dashboard() && !c.loading(); }, 10000));
    // No snapshot of a year and the request fails: nothing for "1 ano", so the 12 weeks go.
    QVERIFY(test::failNext(m_world.session(), kCdcPath, 500, Json{{"message", "boom"}}));
    KELVRA_AWAIT(year, c.setRange(DashboardRange::w52));
    QCOMPARE(c.range(), DashboardRange::w52);
    QVERIFY(!c.dashboard());
    QVERIFY(!c.error());
    QVERIFY(!c.stale());
    // The same failure for the choice on screen keeps its dashboard (offline, stale).
    KELVRA_AWAIT(back, c.setRange(DashboardRange::w12));
    QVERIFY(c.dashboard());
    QVERIFY(test::failNext(m_world.session(), kCdcPath, 500, Json{{"message", "boom"}}));
    KELVRA_AWAIT(again, c.refresh(true, false));
    QVERIFY(c.dashboard());
    QVERIFY(c.stale());
}

void TestDashboardController::withoutASessionNeitherDataNorError()
{
    QVERIFY(m_world.session().signOut());
    StudyCycleDashboardController c(std::nullopt, DashboardRange::w12);
    c.bootstrap();
    QVERIFY(test::waitUntil([&] { return !c.loading(); }, 5000));
    QVERIFY(!c.dashboard());
    QVERIFY(!c.error());
    QCOMPARE(requests(), 0);
}

KELVRA_TEST_CLASS(TestDashboardController)
#include "tst_dashboard_controller.moc"
