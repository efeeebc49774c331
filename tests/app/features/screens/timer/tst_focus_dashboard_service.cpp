// The focus dashboard service against the local backend on a fixed clock: fresh,
// forced, failed, evicted and invalidated loads, the disk copy behind peek, one request
// per query in flight, and nobody signed in.

#include "core/services/cache_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {
// Runs the dashboard service against a local backend and judges it mainly by how many requests
// reach the dashboard path, so a memory hit shows as an unchanged count. The service is a
// singleton shared by the cases, which is why cleanup resets it between them. Time moves only when
// a case advances the fixed clock, so entries age by exact amounts. Failures and latency are
// injected through the session's control calls on the same path that is counted.
const QString kDashPath = QStringLiteral("/rest/v1/rpc/get_focus_dashboard");
const QDateTime kDashNow(QDate(2025, 3, 31), QTime(18, 0), Qt::UTC);

// Only the start day varies, so each day from 1 to 31 is a distinct query and equal days are the
// same one.
FocusDashboardQuery dashQueryFrom(int day)
{
    return {QDate(2025, 3, day), QDate(2025, 3, 31), std::nullopt, FocusGrain::day};
}
} // namespace

class TestFocusDashboardService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void freshAndForcedLoads();
    void failedLoadsFallBack_data();
    void failedLoadsFallBack();
    void theThirteenthQueryEvictsTheFirst();
    void invalidateForgetsOnlyThisUsersCopies();
    void oneRequestPerQueryInFlight();
    void nobodySignedIn();

private:
    // Counts since the last clear; init clears once its setup is done, so a case starts from zero.
    [[nodiscard]] int requests() const { return int(test::receivedRequests(m_session.backend().baseUrl(), kDashPath).size()); }
    // Arms a 503 for the next count requests to the dashboard path. It must be called after any
    // load meant to succeed, or that load would use up the failure.
    bool failNext(int count = 1)
    {
        return m_session.control(QStringLiteral("failures"), Json{{"path", kDashPath}, {"count", count}, {"status", 503}}, "POST")
            == 204;
    }

    std::unique_ptr<ScopedFixedClock> m_clock;
    LocalSession m_session;
    QString m_uid;
};

void TestFocusDashboardService::init()
{
    // The clock is fixed before the session starts, so sign-up and every load see the same time.
    m_clock = std::make_unique<ScopedFixedClock>(kDashNow);
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("ana"));
    QVERIFY(!m_uid.isEmpty());
    // One 1800-second session on 30 March lies inside every range the cases ask for, so a loaded
    // dashboard has a known focus total.
    QCOMPARE(m_session.control(QStringLiteral("timer_session"),
                               Json{{"user_id", m_uid}, {"started_at", "2025-03-30T12:00:00Z"}, {"duration_seconds", 1800}}),
             200);
    test::clearReceivedRequests(m_session.backend().baseUrl());
}

void TestFocusDashboardService::cleanup()
{
    // Goes first because the control call needs the backend still running.
    m_session.control(QStringLiteral("latency"), Json(), "DELETE");
    FocusDashboardService::instance().reset();
    m_session.stop();
    m_clock.reset();
}

void TestFocusDashboardService::freshAndForcedLoads()
{
    FocusDashboardService &service = FocusDashboardService::instance();
    auto first = runTask(service.load(dashQueryFrom(1)));
    QVERIFY(first.value().dashboard);
    QVERIFY(!first.value().stale);
    QCOMPARE(first.value().dashboard->kpi.focusSeconds, 1800);
    QCOMPARE(requests(), 1);

    // One second short of the limit: at 119 s the entry still answers from memory.
    Clock::advance(std::chrono::seconds(119));
    auto again = runTask(service.load(dashQueryFrom(1)));
    QVERIFY(again.value().dashboard && !again.value().stale);
    QCOMPARE(requests(), 1);

    // Forcing skips an entry that is still fresh, and its answer restarts the entry's age.
    auto forced = runTask(service.load(dashQueryFrom(1), true));
    QVERIFY(forced.value().dashboard && !forced.value().stale);
    QCOMPARE(requests(), 2);

    // Exactly 120 s after the forced load, so the limit itself already counts as expired and a
    // third request goes out.
    Clock::advance(std::chrono::seconds(120));
    (void)runTask(service.load(dashQueryFrom(1)));
    QCOMPARE(requests(), 3);
}

void TestFocusDashboardService::failedLoadsFallBack_data()
{
    QTest::addColumn<bool>("loadedBefore");
    QTest::addColumn<bool>("memoryKept"); // false: reset() before the failing load, leaving the disk copy
    QTest::addColumn<bool>("found");
    QTest::newRow("memory entry") << true << true << true;
    QTest::newRow("disk copy only") << true << false << true;
    QTest::newRow("nothing") << false << false << false;
}

void TestFocusDashboardService::failedLoadsFallBack()
{
    QFETCH(bool, loadedBefore);
    QFETCH(bool, memoryKept);
    QFETCH(bool, found);
    FocusDashboardService &service = FocusDashboardService::instance();
    if (loadedBefore)
        QVERIFY(runTask(service.load(dashQueryFrom(1))).value().dashboard);
    if (!memoryKept)
        service.reset();
    Clock::advance(std::chrono::minutes(30)); // beyond the memory's freshness, within the disk's
    QVERIFY(failNext());
    // Forced, so the request is certain to be made. A single armed failure is enough: a retry
    // would succeed and the result would not be stale.
    auto failed = runTask(service.load(dashQueryFrom(1), true));
    QVERIFY(failed.finished());
    QCOMPARE(failed.value().dashboard.has_value(), found);
    // Stale marks a fallback copy, so with nothing to fall back on the result is empty and not
    // stale.
    QCOMPARE(failed.value().stale, found);
    if (found)
        QCOMPARE(failed.value().dashboard->kpi.focusSeconds, 1800);
}

void TestFocusDashboardService::theThirteenthQueryEvictsTheFirst()
{
    FocusDashboardService &service = FocusDashboardService::instance();
    for (int day = 1; day <= 13; ++day)
        QVERIFY(runTask(service.load(dashQueryFrom(day))).value().dashboard);
    // Thirteen loads leave days 2 to 13 in memory. The clock stands still here, so any further
    // request comes from eviction and not from age.
    QCOMPARE(service.memoryCount(), 12);
    QCOMPARE(requests(), 13);
    // The second is still in memory (a hit does not move it); the first went and needs a
    // request again, whose answer evicts the oldest, the second.
    (void)runTask(service.load(dashQueryFrom(2)));
    QCOMPARE(requests(), 13);
    (void)runTask(service.load(dashQueryFrom(1)));
    QCOMPARE(requests(), 14);
    (void)runTask(service.load(dashQueryFrom(13)));
    QCOMPARE(requests(), 14);
    (void)runTask(service.load(dashQueryFrom(2)));
    QCOMPARE(requests(), 15);
    // Evicted entries still answer peek from their disk copies.
    service.reset();
    auto peeked = runTask(service.peek(dashQueryFrom(5)));
    QVERIFY(peeked.value());
    // The memory was empty after the reset, so the single entry is the one peek brought back from
    // disk.
    QCOMPARE(service.memoryCount(), 1);
}

void TestFocusDashboardService::invalidateForgetsOnlyThisUsersCopies()
{
    FocusDashboardService &service = FocusDashboardService::instance();
    QVERIFY(runTask(service.load(dashQueryFrom(1))).value().dashboard);
    QVERIFY(runTask(service.load(dashQueryFrom(2))).value().dashboard);
    // Same query under another user's id, so the two keys differ only by user. The stored body can
    // be minimal because it is read back as plain Json.
    const QString otherKey = FocusDashboardService::fullKey(QStringLiteral("outro-usuario"), dashQueryFrom(1));
    QVERIFY(runTask(CacheService().set(otherKey, Json{{"range", Json::object()}})).finished());

    QVERIFY(runTask(service.invalidate()).finished());
    QCOMPARE(service.memoryCount(), 0);
    // With memory empty, a peek could only answer from disk, so finding nothing shows that the
    // disk copies went too.
    QVERIFY(!runTask(service.peek(dashQueryFrom(1))).value());
    QVERIFY(!runTask(service.peek(dashQueryFrom(2))).value());
    QVERIFY(runTask(CacheService().get(otherKey, [](const Json &j) { return j; }, std::chrono::hours(24))).value());

    // Invalidating does not block later use: the next load fills the copies again.
    QVERIFY(runTask(service.load(dashQueryFrom(1))).value().dashboard);
    QVERIFY(runTask(service.peek(dashQueryFrom(1))).value());
}

void TestFocusDashboardService::oneRequestPerQueryInFlight()
{
    FocusDashboardService &service = FocusDashboardService::instance();
    // The delay holds each answer back, leaving time for the loads to overlap.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 200}, {"path", kDashPath}}), 204);
    // All three tasks are created before the first is awaited. The two for day 1 share a request
    // and day 2 needs its own, hence two in total.
    auto a = service.load(dashQueryFrom(1));
    auto b = service.load(dashQueryFrom(1));
    auto c = service.load(dashQueryFrom(2));
    auto ra = runTask(std::move(a));
    auto rb = runTask(std::move(b));
    auto rc = runTask(std::move(c));
    QVERIFY(ra.value().dashboard && rb.value().dashboard && rc.value().dashboard);
    QCOMPARE(requests(), 2);
    // Day 2's caller must get its own range, not the answer shared by the other two.
    QCOMPARE(rc.value().dashboard->range.from, QDate(2025, 3, 2));
}

void TestFocusDashboardService::nobodySignedIn()
{
    FocusDashboardService &service = FocusDashboardService::instance();
    // Loaded while signed in, so copies exist that must not show after sign-out.
    QVERIFY(runTask(service.load(dashQueryFrom(1))).value().dashboard);
    QVERIFY(m_session.signOut());
    test::clearReceivedRequests(m_session.backend().baseUrl());
    auto load = runTask(service.load(dashQueryFrom(1)));
    QVERIFY(!load.value().dashboard);
    QVERIFY(!load.value().stale);
    QVERIFY(!runTask(service.peek(dashQueryFrom(1))).value());
    // Neither the load nor the peek asked the backend: without a user the load ends empty before
    // any request.
    QCOMPARE(requests(), 0);
}

KELVRA_TEST_CLASS(TestFocusDashboardService)
#include "tst_focus_dashboard_service.moc"
