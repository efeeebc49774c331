// Start-up reads against a backend that accepts and never answers: each gives up at the
// start-up limit, as a refused connection fails at once, so the screens fall back to the
// last copy instead of holding the splash for the full limit of every read; once the
// start-up period has passed on the application's clock, the full limit is back.

#include "core/services/maintenance_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/splash/splash_service.h"
#include "platform/async/clock.h"
#include "platform/backend_client/backend_error.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/local_session.h"
#include "support/stalled_server.h"

#include <QElapsedTimer>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

class TestStartupReads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { SupabaseBackend::resetForTests(); }
    void aFrozenBackendTimesOutAtTheStartupLimit();
    void aFrozenBackendLeavesTheSplashSignedIn();
};

void TestStartupReads::aFrozenBackendTimesOutAtTheStartupLimit()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
    test::StalledServer frozen;
    backend_client::BackendClientOptions options;
    options.requestTimeout = 30s;
    // 300 ms stand for the start-up limit: the stalled socket is waited for on the
    // network's own (real) clock.
    KELVRA_AWAIT(init, SupabaseBackend::initialize({frozen.url(), QStringLiteral("chave")}, options, 300ms));
    QCOMPARE(SupabaseBackend::client().requestTimeout(), 300ms);
    QElapsedTimer waited;
    waited.start();
    auto read = test::runTask(SupabaseBackend::client().rpc(QStringLiteral("get_today_insights")), 10000);
    QVERIFY(read.finished());
    QVERIFY(read.failed());
    QVERIFY2(read.error().contains(QStringLiteral("timed out")) || read.error().contains(QStringLiteral("timeout")),
             qPrintable(read.error()));
    QVERIFY2(waited.elapsed() < 5000, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(frozen.accepted(), 1);
    // The start-up period ends on the application's clock: reads get their full limit.
    clock.advance(SupabaseBackend::kStartupPeriod + 1s);
    QVERIFY(test::waitUntil([] { return SupabaseBackend::client().requestTimeout() == 30s; }));
}

// A signed-in student starts while the backend holds every answer: the guard's reads end at
// the start-up limit, the splash leaves within a few seconds, and not for the sign-in page.
void TestStartupReads::aFrozenBackendLeavesTheSplashSignedIn()
{
    test::LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY(!session.signUp(test::LocalSession::email("ana")).isEmpty());
    QVERIFY(test::LocalSession::waitForTheGuard());
    // An earlier run read the maintenance status: the splash waits for it 2 s, not 6.
    KELVRA_AWAIT(status, MaintenanceService::instance().refresh(true));
    for (const char *path : {"/rest/v1/*", "/auth/v1/*", "/edge/*", "/guardian/*"})
        QVERIFY(session.control(QStringLiteral("latency"), Json{{"path", path}, {"ms", 60000}}) < 300);
    // 300 ms stand for the start-up limit, waited on the network's own clock.
    SupabaseBackend::client().setRequestTimeout(300ms);
    QVERIFY(session.restartApp());
    SplashService splash;
    QElapsedTimer waited;
    waited.start();
    auto route = test::runTask(splash.initialize(), 20000);
    QVERIFY(route.finished());
    QVERIFY2(!route.failed(), qPrintable(route.error()));
    QVERIFY2(route.value() != QLatin1String("/auth"), qPrintable(route.value()));
    // The maintenance wait bounds the splash now, not the reads.
    QVERIFY2(waited.elapsed() < MaintenanceService::kSplashWaitWithCache.count() + 1500, qPrintable(QString::number(waited.elapsed())));
    session.stop();
}

KELVRA_TEST_CLASS(TestStartupReads)
#include "tst_startup_reads.moc"
