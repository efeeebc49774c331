/*
 * Checks how the splash chooses the first location and when it moves on. Fixture supplies a guard
 * of its own, switches for the special accounts and a log of the start-up calls, all handed to
 * SplashService through deps(). Some tests await the service alone; the others show a SplashScreen
 * with shortened timings and collect the locations it asks for in a list. Such a screen reads its
 * deep link state from the application's guard, while the service asks the one in the fixture.
 */
#include "core/app/first_frame.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "features/screens/splash/splash_screen.h"
#include "features/screens/splash/splash_service.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// The callbacks from deps() capture this fixture by pointer, so it must outlive the service or
// screen and must not be moved. The tests declare it first, which destroys it last.
struct Fixture {
    AuthGuardProvider guard;
    // Names are appended as the calls start, so comparing the list checks the order and also that
    // skipped steps were not called.
    QStringList calls;
    bool fullyDown = false, suspended = false, guardian = false;

    SplashService::Deps deps(std::chrono::milliseconds guardTimeout = 2000ms)
    {
        SplashService::Deps d;
        d.guard = &guard;
        d.guardTimeout = guardTimeout;
        d.maintenanceOnSplash = [this]() -> QCoro::Task<> { calls << "maintenance"; co_return; };
        d.fullyDown = [this] { return fullyDown; };
        d.suspended = [this] { return suspended; };
        d.isGuardianUser = [this] { return guardian; };
        d.streakOnSplash = [this]() -> QCoro::Task<> {
            calls << "streak";
            throw std::runtime_error("streak offline");
            // Never reached, but it makes the lambda a coroutine: the exception is then kept in
            // the task and thrown where it is awaited, not at the call.
            co_return;
        };
        d.hydrateAchievementNotices = [this]() -> QCoro::Task<> { calls << "achievements"; co_return; };
        return d;
    }
};

// Stands in for the host's window and its first-frame signal.
class HostWindowStandIn : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void firstFrameShown();
};

UserProfile onboarded()
{
    UserProfile p;
    p.onboardingCompleted = true;
    return p;
}
} // namespace

class TestSplash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { resetAppRouterForTests(); }
    void serviceDecides_data();
    void serviceDecides();
    void serviceWaitsForTheGuard();
    void screenKeepsItsMinimumUnlessViaLink_data();
    void screenKeepsItsMinimumUnlessViaLink();
    void resumesWhenSentBackBeforeTheGuardIsReady();
    void serviceStartsOnceTheWindowsFirstFrameIsShown();
};

// The situation is a keyword that serviceDecides() turns into guard state and switches. The calls
// column shows how far the service went: the maintenance check runs in each row, the warm-ups only
// for the student.
void TestSplash::serviceDecides_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("full maintenance, signed out") << "down" << "/manutencao" << QStringList{"maintenance"};
    QTest::newRow("guard never ready") << "never" << "/auth" << QStringList{"maintenance"};
    QTest::newRow("suspended skips warm-ups") << "suspended" << "/conta-suspensa" << QStringList{"maintenance"};
    QTest::newRow("guardian skips warm-ups") << "guardian" << "/responsavel" << QStringList{"maintenance"};
    // A failing streak warm-up does not stop the splash.
    QTest::newRow("student with deep link") << "link" << "/timer" << QStringList{"maintenance", "streak", "achievements"};
    QTest::newRow("signed out, presentation seen") << "out" << "/auth" << QStringList{"maintenance"};
}

void TestSplash::serviceDecides()
{
    QFETCH(QString, situation);
    QFETCH(QString, expected);
    QFETCH(QStringList, calls);
    Fixture f;
    // A row changes only what its keyword names: "never" leaves the guard uninitialised, "out" and
    // "down" are signed out, and the rest are signed in with onboarding done.
    AuthGuardProvider::State s{.isInitialized = situation != "never", .isLoggedIn = situation != "out" && situation != "down",
                               .profile = onboarded(), .isGuardianAccount = situation == "guardian"};
    f.guard.setStateForTests(s);
    f.fullyDown = situation == "down";
    f.suspended = situation == "suspended";
    f.guardian = situation == "guardian";
    if (situation == "link")
        f.guard.savePendingDeepLink("/timer");
    // Short because the "never" row has to sit out the whole wait before it gets "/auth".
    SplashService service(f.deps(50ms));
    KELVRA_AWAIT(r, service.initialize());
    QCOMPARE(r.value(), expected);
    QCOMPARE(f.calls, calls);
}

void TestSplash::serviceWaitsForTheGuard()
{
    Fixture f;
    SplashService service(f.deps(5000ms));
    // The guard becomes ready 100 ms into a wait of at most 5000 ms, so the service has to notice
    // the change while waiting.
    QTimer::singleShot(100, &f.guard, [&f] {
        f.guard.setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = onboarded()});
    });
    QElapsedTimer clock;
    clock.start();
    KELVRA_AWAIT(r, service.initialize());
    QCOMPARE(r.value(), QStringLiteral("/hoje"));
    // The 10 ms of slack allow for a coarse timer firing a little early. The upper bound stays
    // under the 5000 ms limit, proving that the guard ended the wait and not the timeout.
    QVERIFY(clock.elapsed() >= 90);
    QVERIFY(clock.elapsed() < 4000);
}

void TestSplash::screenKeepsItsMinimumUnlessViaLink_data()
{
    QTest::addColumn<bool>("viaLink");
    QTest::newRow("minimum then exit") << false;
    QTest::newRow("deep link goes straight on") << true;
}

void TestSplash::screenKeepsItsMinimumUnlessViaLink()
{
    QFETCH(bool, viaLink);
    Fixture f;
    AuthGuardProvider &global = authGuardProvider(); // via link is read from the application's guard
    global.setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = onboarded()});
    // Both guards get the same state and link; otherwise the screen and its service would disagree
    // about where to go.
    f.guard.setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = onboarded()});
    if (viaLink) {
        global.savePendingDeepLink("/simulations/room/r1");
        f.guard.savePendingDeepLink("/simulations/room/r1");
    }
    QStringList went;
    SplashTiming timing;
    timing.minimumMs = 300;
    timing.exitMs = 120;
    SplashScreen splash([&f] { return SplashService(f.deps()); }, [&went](const QString &l) { went << l; }, timing);
    // The next page is made once the answer is in, before the exit starts.
    QStringList prepared;
    // The "late " prefix marks a call made after the exit began, so a wrong order makes the
    // comparison with "/hoje" fail.
    splash.setPrepare([&](const QString &l) { prepared << (splash.exiting() ? QStringLiteral("late ") : QString()) + l; });
    splash.resize(390, 844);
    QElapsedTimer clock;
    clock.start();
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(splash.viaLink(), viaLink);
    bool sawExit = false;
    // The comma expression samples exiting() at each retry and remembers a true value, then tests
    // whether a location has arrived. Checking only afterwards could miss the short exit.
    QTRY_VERIFY_WITH_TIMEOUT((sawExit = sawExit || splash.exiting(), !went.isEmpty()), 5000);
    QCOMPARE(went, QStringList{viaLink ? QStringLiteral("/simulations/room/r1") : QStringLiteral("/hoje")});
    QCOMPARE(sawExit, !viaLink);
    QCOMPARE(prepared, viaLink ? QStringList{} : QStringList{QStringLiteral("/hoje")});
    if (viaLink) {
        // Less than the 300 ms minimum, so the deep link did not wait for it.
        QVERIFY(clock.elapsed() < 300);
        return;
    }
    // The minimum and the exit add up to 420 ms; asking for 400 leaves 20 ms for timer inaccuracy.
    QVERIFY(clock.elapsed() >= 300 + 100);
    // Gone on, the splash lies under the next page while that page fades in: it stays at
    // the end of its exit (the bare page colour where the wordmark and loader were), never
    // back at full brightness.
    const QImage shown = splash.grab().toImage();
    // At a pixel ratio of 1 the 390 by 844 image gives a rectangle at (97, 211) of 195 by 422. Its
    // corner serves as the page colour, and every second pixel in both directions must equal it.
    const QRect middle(shown.width() / 4, shown.height() / 4, shown.width() / 2, shown.height() / 2);
    const QRgb page = shown.pixel(middle.topLeft());
    for (int y = middle.top(); y <= middle.bottom(); y += 2)
        for (int x = middle.left(); x <= middle.right(); x += 2)
            QVERIFY2(shown.pixel(x, y) == page, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestSplash::resumesWhenSentBackBeforeTheGuardIsReady()
{
    // The guard is not ready within the wait: the splash answers "/auth"; the redirect
    // sends that back to "/", the splash runs again and follows the guard once it is ready.
    Fixture f;
    QStringList went;
    SplashTiming timing;
    timing.minimumMs = 10;
    timing.exitMs = 10;
    SplashScreen splash([&f] { return SplashService(f.deps(80ms)); }, [&went](const QString &l) { went << l; }, timing);
    splash.show();
    QTRY_COMPARE(went, QStringList{QStringLiteral("/auth")});
    splash.resume();
    // Ready 20 ms after resume(), well within the 80 ms wait, so the second run answers "/hoje"
    // and not "/auth" again.
    QTimer::singleShot(20, &f.guard, [&f] {
        f.guard.setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = onboarded()});
    });
    QTRY_COMPARE(went, (QStringList{QStringLiteral("/auth"), QStringLiteral("/hoje")}));
}

void TestSplash::serviceStartsOnceTheWindowsFirstFrameIsShown()
{
    // The splash paints, the window's first frame is not yet out: nothing is asked.
    HostWindowStandIn window;
    // Must come before show(), so that the screen finds a first frame still to wait for.
    FirstFrame::follow(&window);
    Fixture f;
    f.guard.setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = onboarded()});
    QStringList went;
    SplashTiming timing;
    timing.minimumMs = 10;
    timing.exitMs = 10;
    SplashScreen splash([&f] { return SplashService(f.deps()); }, [&went](const QString &l) { went << l; }, timing);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // Handles events already pending, so a service start queued by the paint would show up in the
    // log before the next check.
    QTest::qWait(0);
    QVERIFY(f.calls.isEmpty());
    Q_EMIT window.firstFrameShown();
    QTRY_COMPARE(went, QStringList{QStringLiteral("/hoje")});
    // The first logged call came after the signal, since the list was empty just before it.
    QCOMPARE(f.calls.value(0), QStringLiteral("maintenance"));
}

#include "tst_splash.moc"
KELVRA_TEST_CLASS(TestSplash)
