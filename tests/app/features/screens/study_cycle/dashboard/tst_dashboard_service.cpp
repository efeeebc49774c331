// The cycle dashboard's loader against the local backend on a fixed clock: when a snapshot
// spares the request (age, Brasília day, force), one request shared by loads of one key,
// replies that are no dashboard, the engine's refusal over a snapshot, the stale fallback,
// the invalidation by the user's exact prefix, the reset, and a sign-out or an
// invalidation while a request is held back by the backend.

#include "../cycle_service_session.h"
#include "core/db/hive_db.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
const QString kDashPath = QStringLiteral("/rest/v1/rpc/get_study_cycle_dashboard");

StudyCycleDashboard dashOfDay(const QDate &today, qint64 invested = 600)
{
    StudyCycleDashboard d;
    d.weeksRequested = 12;
    d.today = today;
    d.summary.totals.investedSeconds = invested;
    return d;
}
} // namespace

class TestDashboardService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_world.start()); }
    void cleanup()
    {
        (void)test::runTask(service().reset());
        m_world.stop();
    }
    void aSnapshotSparesTheRequestWhileFresh_data();
    void aSnapshotSparesTheRequestWhileFresh();
    void loadsOfOneKeyShareOneRequest();
    void aReplyIsStoredAfterTheLoadAnswers();
    void failuresFallBackToTheSnapshot_data();
    void failuresFallBackToTheSnapshot();
    void theEnginesRefusalIsThrownEvenOverASnapshot();
    void withoutAUserNothingIsAsked();
    void invalidateTakesOnlyTheUsersKeys();
    void resetAndInvalidateDropARequestInFlight_data();
    void resetAndInvalidateDropARequestInFlight();

private:
    static StudyCycleDashboardService &service() { return StudyCycleDashboardService::instance(); }
    static Box &box() { return HiveDB::instance().cycleDashboard(); }
    [[nodiscard]] int requests() const { return int(m_world.served().count(QStringLiteral("get_study_cycle_dashboard"))); }
    void store(const QString &key, const StudyCycleDashboard &d, std::chrono::minutes age)
    {
        box().putRecord(key, StudyCycleDashboardSnapshot{1, Clock::now().toLocalTime().addSecs(-60 * age.count()), d});
    }
    [[nodiscard]] QString key(DashboardRange range, const std::optional<QString> &group = std::nullopt) const
    {
        return StudyCycleDashboardService::cacheKey(m_world.uid(), range, group);
    }

    test::CycleServiceSession m_world;
};

void TestDashboardService::aSnapshotSparesTheRequestWhileFresh_data()
{
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<int>("dayShift");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("requested");
    QTest::newRow("9 minutes old, today") << 9 << 0 << false << false;
    QTest::newRow("10 minutes old") << 10 << 0 << false << true;
    QTest::newRow("2 minutes old, of yesterday") << 2 << -1 << false << true;
    QTest::newRow("fresh but forced") << 1 << 0 << true << true;
}

void TestDashboardService::aSnapshotSparesTheRequestWhileFresh()
{
    QFETCH(int, ageMinutes);
    QFETCH(int, dayShift);
    QFETCH(bool, force);
    QFETCH(bool, requested);
    // 00:05 in Brasília (03:05 UTC): the day has just turned there, not in UTC terms of the day before.
    ScopedFixedClock clock(QDateTime(QDate(2026, 6, 3), QTime(3, 5), Qt::UTC));
    QCOMPARE(StudyDay::today(), QDate(2026, 6, 3));
    const StudyCycleDashboard saved = dashOfDay(StudyDay::today().addDays(dayShift), 4242);
    store(key(DashboardRange::w12), saved, std::chrono::minutes(ageMinutes));
    m_world.log().clear();
    KELVRA_AWAIT(load, service().load(DashboardRange::w12, std::nullopt, force));
    QCOMPARE(requests(), requested ? 1 : 0);
    QVERIFY(load.value().dashboard);
    QVERIFY(!load.value().stale);
    // Answered from the snapshot, or the engine's own reply (the fixture has studied nothing).
    QCOMPARE(load.value().dashboard->summary.totals.investedSeconds, requested ? 0 : 4242);
}

void TestDashboardService::loadsOfOneKeyShareOneRequest()
{
    QVERIFY(m_world.delayProcedure(QStringLiteral("get_study_cycle_dashboard"), 150));
    auto first = test::startTask(service().load(DashboardRange::w4, std::nullopt));
    auto forced = test::startTask(service().load(DashboardRange::w4, std::nullopt, true));
    auto other = test::startTask(service().load(DashboardRange::w12, std::nullopt, true));
    QVERIFY(test::waitUntil([&] { return first.finished() && forced.finished() && other.finished(); }, 10000));
    QVERIFY(!first.failed() && !forced.failed() && !other.failed());
    // One call for the 4-week key, joined by the forced load, and one for the other key.
    QCOMPARE(requests(), 2);
    QVERIFY(first.value().dashboard && forced.value().dashboard);
    QCOMPARE(*first.value().dashboard, *forced.value().dashboard);
    QCOMPARE(first.value().dashboard->weeksRequested, 4);
    QCOMPARE(other.value().dashboard->weeksRequested, 12);
    // Done: the next forced load asks again.
    KELVRA_AWAIT(again, service().load(DashboardRange::w4, std::nullopt, true));
    QCOMPARE(requests(), 3);
}

void TestDashboardService::aReplyIsStoredAfterTheLoadAnswers()
{
    QVERIFY(!service().cached(std::nullopt, DashboardRange::w26));
    KELVRA_AWAIT(load, service().load(DashboardRange::w26, std::nullopt));
    QVERIFY(test::waitUntil([] { return service().cached(std::nullopt, DashboardRange::w26).has_value(); }, 5000));
    QCOMPARE(*service().cached(std::nullopt, DashboardRange::w26), *load.value().dashboard);
    // Stored now, so the next load is answered by it.
    m_world.log().clear();
    KELVRA_AWAIT(second, service().load(DashboardRange::w26, std::nullopt));
    QCOMPARE(requests(), 0);
}

void TestDashboardService::failuresFallBackToTheSnapshot_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<Json>("body");
    QTest::addColumn<bool>("withSnapshot");
    QTest::newRow("server error, old snapshot") << 500 << Json{{"message", "boom"}} << true;
    QTest::newRow("server error, no snapshot") << 500 << Json{{"message", "boom"}} << false;
    QTest::newRow("an array, old snapshot") << 200 << Json::array({1, 2}) << true;
    QTest::newRow("an array, no snapshot") << 200 << Json::array() << false;
    QTest::newRow("a number, old snapshot") << 200 << Json(7) << true;
}

void TestDashboardService::failuresFallBackToTheSnapshot()
{
    QFETCH(int, status);
    QFETCH(Json, body);
    QFETCH(bool, withSnapshot);
    const StudyCycleDashboard old = dashOfDay(StudyDay::today().addDays(-3), 777);
    if (withSnapshot)
        store(key(DashboardRange::w12), old, std::chrono::minutes(3 * 24 * 60));
    QVERIFY(test::failNext(m_world.session(), kDashPath, status, body));
    KELVRA_AWAIT(load, service().load(DashboardRange::w12, std::nullopt));
    QCOMPARE(load.value().dashboard.has_value(), withSnapshot);
    QCOMPARE(load.value().stale, withSnapshot);
    if (withSnapshot) {
        QCOMPARE(load.value().dashboard->summary.totals.investedSeconds, 777);
        QCOMPARE(load.value().dashboard->today, old.today);
    }
    // A failure stores nothing.
    QCoreApplication::processEvents();
    QCOMPARE(service().cached(std::nullopt, DashboardRange::w12).has_value(), withSnapshot);
}

void TestDashboardService::theEnginesRefusalIsThrownEvenOverASnapshot()
{
    // A group of another student, with a snapshot under that key.
    const QString foreign = QStringLiteral("grupo-de-outra-pessoa");
    store(key(DashboardRange::w12, foreign), dashOfDay(StudyDay::today()), std::chrono::minutes(30));
    auto r = test::runTask(test::outcomeOf(test::discard(service().load(DashboardRange::w12, foreign, true))));
    QVERIFY(r.finished());
    QCOMPARE(r.value(), QStringLiteral("cycle:group_not_found"));
    // The server's code with blanks around it: trimmed.
    QVERIFY(test::failNext(m_world.session(), kDashPath, 400, Json{{"code", "P0001"}, {"message", "  group_not_found \n"}}));
    auto padded = test::runTask(test::outcomeOf(test::discard(service().load(DashboardRange::w12, foreign, true))));
    QCOMPARE(padded.value(), QStringLiteral("cycle:group_not_found"));
}

void TestDashboardService::withoutAUserNothingIsAsked()
{
    QVERIFY(m_world.session().signOut());
    m_world.log().clear();
    KELVRA_AWAIT(load, service().load(DashboardRange::w12, std::nullopt, true));
    QVERIFY(!load.value().dashboard);
    QVERIFY(!load.value().stale);
    QCOMPARE(requests(), 0);
    QVERIFY(!service().cached(std::nullopt, DashboardRange::w12));
}

void TestDashboardService::invalidateTakesOnlyTheUsersKeys()
{
    const QString u = m_world.uid();
    const StudyCycleDashboard d = dashOfDay(StudyDay::today());
    for (const QString &k : QStringList{u + "_4_all", u + "_12_g1", QStringLiteral("outra_4_all"), u + "0_4_all"})
        store(k, d, std::chrono::minutes(1));
    KELVRA_AWAIT(done, service().invalidate());
    QStringList left = box().keys();
    left.sort();
    QStringList kept{QStringLiteral("outra_4_all"), u + "0_4_all"};
    kept.sort();
    // The user's own keys go; one that only begins with the same characters stays.
    QCOMPARE(left, kept);
    KELVRA_AWAIT(reset, service().reset());
    QVERIFY(box().keys().isEmpty());
}

void TestDashboardService::resetAndInvalidateDropARequestInFlight_data()
{
    QTest::addColumn<bool>("signOut");
    QTest::newRow("sign-out resets") << true;
    QTest::newRow("study time saved invalidates") << false;
}

void TestDashboardService::resetAndInvalidateDropARequestInFlight()
{
    QFETCH(bool, signOut);
    auto change = [signOut] { return signOut ? service().reset() : service().invalidate(); };
    QVERIFY(m_world.delayProcedure(QStringLiteral("get_study_cycle_dashboard"), 150));

    // A request that was running across the change answers its caller but stores nothing.
    auto early = test::startTask(service().load(DashboardRange::w12, std::nullopt));
    const quint64 before = service().generation();
    KELVRA_AWAIT(changed, change());
    QCOMPARE(service().generation(), before + 1);
    QVERIFY(test::waitUntil([&] { return early.finished(); }, 10000));
    QVERIFY(!early.failed());
    QVERIFY(early.value().dashboard);
    QCoreApplication::processEvents(); // the writes queued by the reply
    QVERIFY(box().keys().isEmpty());

    // A load after the change does not join a request started before it.
    m_world.log().clear();
    auto held = test::startTask(service().load(DashboardRange::w4, std::nullopt));
    KELVRA_AWAIT(changedAgain, change());
    auto after = test::startTask(service().load(DashboardRange::w4, std::nullopt));
    QVERIFY(test::waitUntil([&] { return held.finished() && after.finished(); }, 10000));
    QCOMPARE(requests(), 2);
    QVERIFY(test::waitUntil([] { return service().cached(std::nullopt, DashboardRange::w4).has_value(); }, 5000));
}

KELVRA_TEST_CLASS(TestDashboardService)
#include "tst_dashboard_service.moc"
