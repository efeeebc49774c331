// The maintenance service against the local backend's edge status on a fixed clock and a
// manual timer source: merged requests, the throttles in their order, the edge-cache
// bypass, the skew, the boundary timer, the splash waits and the operator exit.

#include "core/services/cache_service.h"
#include "core/services/cloudflare_service.h"
#include "core/services/maintenance_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::runTask;
using kelvra::test::startTask;

namespace {

QDateTime utcOf(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// Builds one window as the status document spells it. Without a notice the notice_from key is left
// out altogether, not written as null.
Json timedWindow(const char *id, const QDateTime &start, const QDateTime &end, std::optional<QDateTime> notice = std::nullopt)
{
    Json w{{"id", id}, {"starts_at", start.toString(Qt::ISODateWithMs)}, {"ends_at", end.toString(Qt::ISODateWithMs)}};
    if (notice)
        w["notice_from"] = notice->toString(Qt::ISODateWithMs);
    return w;
}

} // namespace

class TestMaintenanceService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void mergesAndThrottlesInOrder();
    void bypassHeaderAtMostOncePerMinute();
    void skewFromTheRoundTripMidpoint();
    void boundaryTimerWakesWithoutARequest();
    void splashWaitsLongerWithoutAFreshCopy();
    void operatorExit_data();
    void operatorExit();

private:
    // Counts what reached the backend, so a call held back by a throttle leaves the number as it
    // was.
    int statusRequests() const;
    bool publish(const Json &document) { return m_session.control(QStringLiteral("edge/status"), document) == 204; }
    MaintenanceService &service() { return MaintenanceService::instance(); }

    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<test::RequestLog> m_log;
    test::LocalSession m_session;
};

void TestMaintenanceService::init()
{
    // The clock is fixed before the session and the service start, so that they do not see real
    // time first.
    m_clock = std::make_unique<ScopedFixedClock>(utcOf("2026-05-04T12:00:00Z"));
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    // The tests below move time with advance alone and expect windows to open and close, so these
    // timers have to carry the fixed clock along.
    m_timers = std::make_unique<test::ManualTimers>(true);
    // Reset goes before setTimerSource here and in the splash test, where the source is handed
    // over again after each reset.
    service().resetForTests();
    service().setTimerSource(m_timers.get());
    m_log = std::make_unique<test::RequestLog>(m_session.backend());
}

void TestMaintenanceService::cleanup()
{
    // The service holds a plain pointer to m_timers, so it has to let go before the timers are
    // destroyed. The log likewise goes before the session it was built on.
    service().resetForTests();
    m_log.reset();
    m_session.stop();
    m_timers.reset();
    m_clock.reset();
}

int TestMaintenanceService::statusRequests() const
{
    return int(std::count_if(m_log->entries().begin(), m_log->entries().end(),
                             [](const auto &e) { return e.path == QLatin1String("/edge/status"); }));
}

void TestMaintenanceService::mergesAndThrottlesInOrder()
{
    // Two callers at once, and a forced one joining them: one request.
    auto a = startTask(service().refresh());
    auto b = startTask(service().refresh());
    // The joining call also asks for the edge-cache bypass, yet it shares the request already
    // under way instead of sending its own.
    auto c = startTask(service().refresh(true, true));
    QTRY_VERIFY(a.finished() && b.finished() && c.finished());
    QCOMPARE(statusRequests(), 1);
    QVERIFY(service().status());

    // The lock holds forced calls too: 2 s after a success nothing, 4 s after a request.
    m_timers->advance(2000);
    KELVRA_AWAIT(locked, service().refresh(true));
    QCOMPARE(statusRequests(), 1);
    // Now 4 s after the first request, and the refused call at 2 s has not extended the lock.
    m_timers->advance(2000);
    KELVRA_AWAIT(forced, service().refresh(true));
    QCOMPARE(statusRequests(), 2);

    // Staleness: a plain call 299 s after the last attempt sends nothing; at 300 s it does.
    m_timers->advance(299'000);
    KELVRA_AWAIT(fresh, service().refresh());
    QCOMPARE(statusRequests(), 2);
    m_timers->advance(1000);
    KELVRA_AWAIT(stale, service().refresh());
    QCOMPARE(statusRequests(), 3);

    // A failure fails the caller, keeps the status and locks 10 s, forced or not.
    const auto held = service().status()->now();
    // One 503 is queued; the request after it gets the ordinary status again.
    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                               Json{{"path", "/edge/status"}, {"count", 1}, {"status", 503}}).status, 204);
    // A full 300 s makes the copy stale, so a plain call goes out and meets the failure.
    m_timers->advance(300'000);
    auto failed = runTask(service().refresh());
    QVERIFY(failed.failed());
    QCOMPARE(statusRequests(), 4);
    // The document from before the failure is still in place, recognised by its own time.
    QCOMPARE(service().status()->now(), held);
    // One millisecond short of 10 s even a forced call sends nothing; the next advance completes
    // the 10 s.
    m_timers->advance(9'999);
    KELVRA_AWAIT(lockedAfterFailure, service().refresh(true));
    QCOMPARE(statusRequests(), 4);
    m_timers->advance(1);
    KELVRA_AWAIT(retried, service().refresh(true));
    QCOMPARE(statusRequests(), 5);

    // A rejected document is a failed attempt that raises nothing and changes nothing.
    QVERIFY(publish(Json{{"v", "1"}}));
    QSignalSpy changed(&service(), &MaintenanceService::changed);
    // 3 s are enough to clear the short lock left by the successful retry.
    m_timers->advance(3000);
    KELVRA_AWAIT(rejected, service().refresh(true));
    QCOMPARE(statusRequests(), 6);
    QCOMPARE(changed.count(), 0);
    // A rejected document sets the same 10 s lock as a failed request, although its caller sees no
    // error.
    m_timers->advance(9'999);
    KELVRA_AWAIT(lockedAfterRejection, service().refresh(true));
    QCOMPARE(statusRequests(), 6);
}

void TestMaintenanceService::bypassHeaderAtMostOncePerMinute()
{
    // One flag per status request received, in order: true where the request asked caches on the
    // way not to answer.
    const auto noCacheFlags = [this] {
        QList<bool> out;
        for (const Json &r : test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/edge/status")))
            out << (readString(readObject(r, "headers"), "cache-control") == QLatin1String("no-cache"));
        return out;
    };
    KELVRA_AWAIT(first, service().refresh(true, true));
    m_timers->advance(30'000);
    KELVRA_AWAIT(second, service().refresh(true, true));
    m_timers->advance(30'000);
    KELVRA_AWAIT(third, service().refresh(true, true));
    m_timers->advance(5'000);
    KELVRA_AWAIT(plain, service().refresh(true));
    // The requests leave at 0, 30, 60 and 65 s. The second comes within a minute of the first
    // bypass and goes without the header, the third is exactly a minute after it, and the fourth
    // never asked for one.
    QCOMPARE(noCacheFlags(), (QList<bool>{true, false, true, false}));
}

void TestMaintenanceService::skewFromTheRoundTripMidpoint()
{
    QVERIFY(m_session.setServerClock(QStringLiteral("2026-05-04T12:00:05.200Z")));
    // The request leaves at 12:00:00.000 and its reply is read at 12:00:00.400.
    auto run = startTask(service().refresh());
    // Time moves while the request is in flight, so startTask is used, which does not wait for the
    // reply.
    Clock::advance(400ms);
    QTRY_VERIFY(run.finished());
    QVERIFY(!run.failed());
    // The midpoint of the round trip is 12:00:00.200. The server said 12:00:05.200, so the skew is
    // 5 s; measured from the reply's arrival it would be 4.8 s.
    QCOMPARE(service().skew(), std::chrono::microseconds(5'000'000));
    QCOMPARE(service().now(), Clock::now().addSecs(5));

    // The cached copy keeps the skew in whole milliseconds.
    auto cached = runTask(CacheService().get(QString::fromLatin1(MaintenanceService::kCacheKey), [](const Json &j) { return j; }, 300s));
    QVERIFY(cached.finished() && cached.value());
    // 5,000,000 microseconds are stored as 5000.
    QCOMPARE(readInt(*cached.value(), "_skew_ms"), qint64(5000));
    QVERIFY(readObject(*cached.value(), "features").is_object());
}

void TestMaintenanceService::boundaryTimerWakesWithoutARequest()
{
    const QDateTime t = Clock::now();
    QVERIFY(publish(Json{{"full", timedWindow("g", t.addSecs(10), t.addSecs(70))}, {"features", Json::object()}}));
    KELVRA_AWAIT(first, service().refresh());
    QVERIFY(!service().isFullyDown());
    QSignalSpy changed(&service(), &MaintenanceService::changed);
    // The window opens after 10 s but the timer is set a second later, so nothing may fire before
    // 11 s.
    m_timers->advance(10'999);
    QCOMPARE(changed.count(), 0);
    m_timers->advance(1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(service().isFullyDown());
    // A full window blocks each feature asked about, so it is also the answer for ai.
    QCOMPARE(service().blockingWindow(MaintenanceFeature::ai)->id, QStringLiteral("g"));
    m_timers->advance(60'000); // the end, plus a second
    QCOMPARE(changed.count(), 2);
    QVERIFY(!service().isFullyDown());
    QCOMPARE(m_timers->pendingCount(), 0); // nothing left ahead
    QCOMPARE(statusRequests(), 1);

    // A boundary three hours away: woken after an hour, re-armed for the next.
    QVERIFY(publish(Json{{"features", Json{{"timer", timedWindow("t", Clock::now().addSecs(3 * 3600), Clock::now().addSecs(4 * 3600))}}}}));
    // Gets past the lock after the last request, without which the forced refresh would not fetch
    // the new document.
    m_timers->advance(3000);
    KELVRA_AWAIT(second, service().refresh(true));
    // Drops the signal sent by the refresh itself, so that only timer wake-ups are counted from
    // here.
    changed.clear();
    m_timers->advance(3'600'000);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_timers->pendingCount(), 1);
    QVERIFY(!service().isFeatureDown(MaintenanceFeature::timer));
    // The refresh came 3 s after the window was set, so its start is 2:59:57 away. Wake-ups fall
    // at 1 h, 2 h and 2:59:58, a second after the start, which makes three.
    m_timers->advance(2 * 3'600'000);
    QCOMPARE(changed.count(), 3);
    QVERIFY(service().isFeatureDown(MaintenanceFeature::timer));
    QVERIFY(!service().isFeatureDown(MaintenanceFeature::questions));
    QCOMPARE(statusRequests(), 2);
}

void TestMaintenanceService::splashWaitsLongerWithoutAFreshCopy()
{
    const QDateTime t = Clock::now();
    QVERIFY(publish(Json{{"full", timedWindow("g", t.addSecs(-60), t.addSecs(3600))}, {"features", Json::object()}}));
    KELVRA_AWAIT(first, service().refresh());
    QVERIFY(service().isFullyDown());

    // A later start with the copy 10 s old: down at once, the network waited for 2 s.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 400}, {"path", "/edge/status"}}), 204);
    // Checks that the splash is still waiting one millisecond before the limit, and that it ends
    // with a single signal when the limit is reached.
    const auto splashRun = [&](qint64 expectedWaitMs) {
        QSignalSpy changed(&service(), &MaintenanceService::changed);
        auto run = startTask(service().initializeOnSplash());
        m_timers->advance(expectedWaitMs - 1);
        QVERIFY(!run.finished());
        m_timers->advance(1);
        QTRY_VERIFY(run.finished());
        QVERIFY(!run.failed());
        QCOMPARE(changed.count(), 1);
        // The late reply still lands and notifies.
        QTRY_COMPARE(changed.count(), 2);
    };
    // Stands for a restart: the state in memory is gone, but the cached copy written by the
    // refresh remains.
    service().resetForTests();
    service().setTimerSource(m_timers.get());
    Clock::advance(10s);
    QSignalSpy early(&service(), &MaintenanceService::changed);
    auto cachedRun = startTask(service().initializeOnSplash());
    // Holds straight after the start, with no turn of the event loop needed, so the cached copy is
    // read before the first wait.
    QVERIFY(service().isFullyDown()); // from the copy, before any reply
    QCOMPARE(early.count(), 0);
    m_timers->advance(1999);
    QVERIFY(!cachedRun.finished());
    m_timers->advance(1);
    QTRY_VERIFY(cachedRun.finished());
    // One signal from the end of the wait and one from the late reply.
    QTRY_COMPARE(early.count(), 2);

    // 301 s old: ignored, so the splash waits up to 6 s for the network.
    service().resetForTests();
    service().setTimerSource(m_timers.get());
    Clock::advance(301s);
    splashRun(6000);
    // No copy was fresh enough to use, so this state can only come from the reply that arrived
    // after the wait.
    QVERIFY(service().isFullyDown());
}

void TestMaintenanceService::operatorExit_data()
{
    QTest::addColumn<bool>("operatorAccount");
    QTest::newRow("operator") << true;
    QTest::newRow("student") << false;
}

void TestMaintenanceService::operatorExit()
{
    QFETCH(bool, operatorAccount);
    const QString uid = m_session.signUp(test::LocalSession::email("ops"));
    QVERIFY(!uid.isEmpty());
    if (operatorAccount)
        QCOMPARE(m_session.control(QStringLiteral("maintenance_operator"), Json{{"user_id", uid}}), 204);
    const QDateTime t = Clock::now();
    // The full window is open now and ends in 600 s. Of the two feature windows, hidden starts
    // first, at 900 s, but may not be announced before 800 s.
    QVERIFY(publish(Json{{"full", timedWindow("g", t.addSecs(-60), t.addSecs(600))},
                         {"features", Json{{"ai", timedWindow("next", t.addSecs(1200), t.addSecs(1800))},
                                           {"timer", timedWindow("hidden", t.addSecs(900), t.addSecs(1000), t.addSecs(800))}}}}));
    KELVRA_AWAIT(first, service().refresh());
    QVERIFY(service().isFullyDown());
    QSignalSpy changed(&service(), &MaintenanceService::changed);
    auto exit = runTask(service().tryAdminBypass());
    QVERIFY(exit.finished());
    QCOMPARE(exit.value(), operatorAccount);
    // A refused attempt must stay silent, so a student's call sends no signal.
    QCOMPARE(changed.count(), operatorAccount ? 1 : 0);
    QCOMPARE(service().isFullyDown(), !operatorAccount);
    // questions has no window of its own here; it is down only through the full one, which the
    // bypass lifts as well.
    QCOMPARE(service().isFeatureDown(MaintenanceFeature::questions), !operatorAccount);
    QCOMPARE(service().blockingWindow().has_value(), !operatorAccount);
    // The bypass hides nothing of what is announced; a notice start ahead keeps a window unannounced.
    QCOMPARE(service().upcomingWindow()->id, QStringLiteral("next"));
    QCOMPARE(service().featuresOf(*service().upcomingWindow()), QList<MaintenanceFeature>{MaintenanceFeature::ai});
    Clock::advance(800s);
    // At 800 s the notice time is reached exactly. hidden starts at 900 s, before next at 1200 s,
    // and so takes its place as the upcoming window.
    QCOMPARE(service().upcomingWindow()->id, QStringLiteral("hidden"));
}

KELVRA_TEST_CLASS(TestMaintenanceService)
#include "tst_maintenance_service.moc"
