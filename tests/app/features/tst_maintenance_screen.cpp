// The maintenance page and the countdown strip on a fixed clock over the local backend's
// status document: the window's texts and the defaults, the countdown stepping with the
// screen's timer source, a retry the throttle refuses and one that fails, the window
// ending while the page is open, back refused for the whole application, a feature's
// back control, the operator exit for an operator and for a student, and the strip by
// location and time before the start.

#include "core/app/contact_addresses.h"
#include "core/widgets/app_message.h"
#include "core/services/cloudflare_service.h"
#include "core/services/maintenance_service.h"
#include "features/screens/maintenance/maintenance_countdown_banner.h"
#include "features/screens/maintenance/maintenance_screen.h"
#include "core/widgets/maintenance_screen_parts.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "shell_test_support.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Builds a window's JSON relative to Clock::now(), so the fixed clock must already be set. A
// negative startIn gives a window that has begun: -5min and 50min at 15:00 UTC run from 14:55 to
// 15:45, with 45 minutes left.
Json windowFrom(const char *id, std::chrono::seconds startIn, std::chrono::seconds length, Json extra = Json::object())
{
    const QDateTime start = Clock::now().addSecs(startIn.count());
    Json w{{"id", id}, {"starts_at", start.toString(Qt::ISODate)}, {"ends_at", start.addSecs(length.count()).toString(Qt::ISODate)}};
    // The extra fields are written last, so they add texts and would also replace the id or the
    // times under the same key.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        w[it.key()] = it.value();
    return w;
}

} // namespace

class TestMaintenanceScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init();
    void cleanup();
    void wholeApplicationPage();
    void defaultsWithoutAWindow_data();
    void defaultsWithoutAWindow();
    void featurePageGoesBack();
    void failedRetryTellsAndAGoneWindowRestarts();
    void operatorExit_data();
    void operatorExit();
    void stripByLocationAndTime_data();
    void stripByLocationAndTime();
    void stripTextInTheLastMinutes();

private:
    // True only when the backend answers 204. The service learns of the new document at its next
    // refresh, not from this call.
    bool publish(const Json &document) { return m_session.control(QStringLiteral("edge/status"), document) == 204; }
    // Counts the status requests the backend has received so far. The first refresh is among them,
    // so a case compares the number before and after a step instead of expecting a fixed one.
    int statusRequests() const
    {
        return int(test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/edge/status")).size());
    }
    MaintenanceScreen *openAt(const QString &location);
    void signIn();

    std::unique_ptr<ScopedFixedClock> m_clock;
    // The service and the screens hold this as a plain pointer, so it has to outlive them.
    // cleanup() keeps to that order.
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<test::ScopedAppReducedMotion> m_motion; // pages arrive at once, ready for taps
    std::unique_ptr<Navigator> m_nav;
    test::LocalSession m_session;
};

void TestMaintenanceScreen::init()
{
    // The clock is fixed before anything else is set up, so window times, countdowns and the
    // service all start from 15:00 UTC.
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-04T15:00:00Z"), Qt::ISODate));
    m_motion = std::make_unique<test::ScopedAppReducedMotion>();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The edge address comes from the running backend, so this has to follow a successful start of
    // the session.
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    m_timers = std::make_unique<test::ManualTimers>(true);
    // The service is a singleton shared by the cases, so it is reset before it is given this
    // case's timers.
    MaintenanceService::instance().resetForTests();
    MaintenanceService::instance().setTimerSource(m_timers.get());
    MaintenanceScreen::setDefaultTimersForTests(m_timers.get());
}

void TestMaintenanceScreen::cleanup()
{
    AppMessage::dismissAll(); // the next case's toasts wait for nothing of this one
    // The pages go first, while the timers they run on still exist. The default timers and the
    // service then let go of the pointer before m_timers is destroyed, and the fixed clock ends
    // last because the earlier steps may still read the time.
    m_nav.reset();
    test::resetShellWorld();
    MaintenanceScreen::setDefaultTimersForTests(nullptr);
    MaintenanceService::instance().resetForTests();
    m_session.stop();
    m_timers.reset();
    m_motion.reset();
    m_clock.reset();
}

// Puts the signed-in state straight into the guard, without a request. The backend knows no such
// account unless the case has also signed one up.
void TestMaintenanceScreen::signIn()
{
    authGuardProvider().setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = test::student()});
}

// Opens the navigator and goes to the location, which the redirect is expected to turn into a
// maintenance page. Returns that page, or null if none becomes visible within five seconds.
// Windows must be published and refreshed before the call, since the redirect decides on what the
// service knows by then.
MaintenanceScreen *TestMaintenanceScreen::openAt(const QString &location)
{
    Router &router = appRouter();
    m_nav = std::make_unique<Navigator>(&router);
    m_nav->resize(390, 844);
    test::showAndWait(m_nav.get());
    router.go(location); // the start page goes, and what it would decide with it
    MaintenanceScreen *shown = nullptr;
    const auto visiblePage = [this, &shown] {
        // The navigator may hold a page that is not on show, so existing is not enough and the
        // page must be visible.
        for (auto *page : m_nav->findChildren<MaintenanceScreen *>())
            if (page->isVisible())
                shown = page;
        return shown != nullptr;
    };
    if (!test::waitUntil(visiblePage, 5000))
        return nullptr;
    return shown;
}

void TestMaintenanceScreen::wholeApplicationPage()
{
    // The window began five minutes ago and lasts fifty, so 45 minutes remain. It carries its own
    // title, summary, body and contact, so each of the page's defaults has to give way.
    QVERIFY(publish(Json{{"full", windowFrom("geral", -5min, 50min,
                                             Json{{"title", "Trocando o servidor"},
                                                  {"summary", "Voltamos logo."},
                                                  {"body_md", "## O que muda\n\n- mais **rápido**"},
                                                  {"contact_email", "equipe@kelvra.com.br"}})}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    signIn();
    MaintenanceScreen *page = openAt(QStringLiteral("/hoje"));
    QVERIFY(page);
    // The page asked for was the home, and the redirect has put the maintenance page in its place.
    QCOMPARE(appRouter().location(), QStringLiteral("/manutencao"));
    QCOMPARE(page->title(), QStringLiteral("Trocando o servidor"));
    QCOMPARE(page->summary(), QStringLiteral("Voltamos logo."));
    QCOMPARE(page->countdown(), QStringLiteral("45:00"));
    // The end is 15:45 UTC, and Brasília is three hours behind, which gives 12:45.
    QCOMPARE(page->clockLine(), QStringLiteral("12:45 · horário de Brasília"));
    QVERIFY(page->markdown());
    QCOMPARE(page->contactButton()->label(), QStringLiteral("Algo urgente? equipe@kelvra.com.br"));
    // With the whole application down there is nowhere to go back to, so the page offers no back
    // button.
    QVERIFY(!page->backButton());
    // One second on the manual timers is one step of the countdown, from 45:00 to 44:59.
    m_timers->advance(1000);
    QCOMPARE(page->countdown(), QStringLiteral("44:59"));

    // Back is refused while the window holds.
    QVERIFY(!appRouter().maybePop());
    QCOMPARE(appRouter().location(), QStringLiteral("/manutencao"));

    // A quick retry: the network lock refuses it, no request and no message.
    test::ToastLog toasts(m_nav.get());
    // The count is taken just before the tap and compared after retryFinished. A refused retry
    // emits that signal too, so an unchanged count means that no request was sent, not that it is
    // still on its way.
    const int before = statusRequests();
    QSignalSpy finished(page, &MaintenanceScreen::retryFinished);
    test::clickWidget(page->retryButton());
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(statusRequests(), before);
    QVERIFY(!page->checking());
    QCOMPARE(page->retryButton()->label(), QStringLiteral("Tentar de novo"));
    QVERIFY(toasts.shown.isEmpty());

    // The window ends while the page is open: the service's boundary wakes it and it leaves.
    m_timers->advance(45 * 60'000);
    // One second had already been advanced, so 45 more minutes land one second past the end of the
    // window. No refresh is asked for here: the page has to leave on the timers alone.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
}

void TestMaintenanceScreen::defaultsWithoutAWindow_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("summary");
    QTest::newRow("whole application") << "" << "Estamos arrumando uma coisa" << "Voltamos em breve. Seu progresso está salvo.";
    // The simulations have texts of their own, which name the feature and say that the rest of the
    // application still works.
    QTest::newRow("simulations") << "simulations" << "Os Simulados estão em manutenção"
                                 << "Volta em breve. O resto do app continua funcionando.";
}

void TestMaintenanceScreen::defaultsWithoutAWindow()
{
    QFETCH(QString, feature);
    QFETCH(QString, title);
    QFETCH(QString, summary);
    // Drawn with its defaults, then gone after the frame: nothing blocks.
    auto *page = new MaintenanceScreen(maintenanceFeatureFromKey(feature), m_timers.get());
    // The page is neither shown nor placed in a navigator, so its texts must be ready when the
    // constructor returns.
    QCOMPARE(page->title(), title);
    QCOMPARE(page->summary(), summary);
    // Without a window there is no end to count down to, so the countdown stays empty instead of
    // showing zero.
    QVERIFY(page->countdown().isEmpty());
    QCOMPARE(page->contactAddress(), supportEmailAddress());
    // The page has no parent, so it is deleted by hand, before control returns to the event loop.
    delete page;
    // A contact address that fails the e-mail check gives the support address.
    MaintenanceWindow w;
    // The contact comes from the status document, so a value with another scheme must not end up
    // behind the contact button.
    w.contactEmail = QStringLiteral("javascript:alert(1)");
    QCOMPARE(MaintenanceScreen::contactAddressOf(w), supportEmailAddress());
    // Spaces around a valid address are trimmed rather than making it fail the check.
    w.contactEmail = QStringLiteral(" ops@kelvra.com.br ");
    QCOMPARE(MaintenanceScreen::contactAddressOf(w), QStringLiteral("ops@kelvra.com.br"));
}

void TestMaintenanceScreen::featurePageGoesBack()
{
    // The window sits under the feature's key and there is no "full" entry, so only the timer's
    // pages are blocked. It began one minute ago and lasts thirty, which leaves 29:00.
    QVERIFY(publish(Json{{"features", Json{{"timer", windowFrom("foco", -1min, 30min)}}}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    signIn();
    MaintenanceScreen *page = openAt(QStringLiteral("/timer?modo=foco"));
    QVERIFY(page);
    // The feature becomes part of the maintenance location, while the query of the page asked for
    // is dropped.
    QCOMPARE(appRouter().location(), QStringLiteral("/manutencao/timer"));
    QCOMPARE(page->feature(), std::optional(MaintenanceFeature::timer));
    // This window has no title, so the default applies. The timer has no wording of its own and
    // shows the same title as the whole application.
    QCOMPARE(page->title(), QStringLiteral("Estamos arrumando uma coisa"));
    QCOMPARE(page->countdown(), QStringLiteral("29:00"));
    QVERIFY(page->backButton());
    test::clickWidget(page->backButton());

    // Back leads to the home and not to the timer page first asked for, whose window still holds
    // and would bring the maintenance page up again.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
}

void TestMaintenanceScreen::failedRetryTellsAndAGoneWindowRestarts()
{
    QVERIFY(publish(Json{{"full", windowFrom("geral", -5min, 50min)}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    signIn();
    MaintenanceScreen *page = openAt(QStringLiteral("/hoje"));
    QVERIFY(page);
    test::ToastLog toasts(m_nav.get());
    // The failure is set for one request, so the next status check gets a 503 and the one after it
    // goes through.
    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                               Json{{"path", "/edge/status"}, {"count", 1}, {"status", 503}}).status,
             204);
    // The delay keeps the request open long enough for the checking state to be seen after the
    // tap.
    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                               Json{{"ms", 200}, {"path", "/edge/status"}}).status,
             204);
    // Four seconds after the first refresh the throttle lets a retry through. In the whole
    // application's case the tap comes after one second and is refused.
    m_timers->advance(4000);
    QSignalSpy finished(page, &MaintenanceScreen::retryFinished);
    test::clickWidget(page->retryButton());
    // Checking: the label, the ring and no second tap.
    QVERIFY(page->checking());
    QCOMPARE(page->retryButton()->label(), QStringLiteral("Verificando..."));
    QVERIFY(page->retryButton()->busy());
    QVERIFY(!page->retryButton()->isEnabled());
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!page->checking());
    QCOMPARE(page->retryButton()->label(), QStringLiteral("Tentar de novo"));
    // The log puts the kind of the message before its text, here "erro". A failed check tells the
    // user and changes nothing else: the window already known still holds.
    QTRY_COMPARE(toasts.shown, QStringList{"erro: Não deu para verificar agora. Tente de novo em alguns segundos."});
    QCOMPARE(appRouter().location(), QStringLiteral("/manutencao"));

    // The window is gone at the next check: the start decides again.
    QVERIFY(publish(Json{{"features", Json::object()}}));
    // More time passes so that the throttle does not refuse the second tap as well.
    m_timers->advance(10'000);
    test::clickWidget(page->retryButton());
    // The service's notice already re-runs the redirect, which leaves the page.
    QTRY_VERIFY(!appRouter().location().startsWith(QLatin1String("/manutencao")));
    // The count is still that of the failed retry: a check that lifts the window leaves the page
    // without a message.
    QCOMPARE(toasts.shown.size(), 1);
}

void TestMaintenanceScreen::operatorExit_data()
{
    QTest::addColumn<bool>("operatorAccount");
    QTest::newRow("operator") << true;
    QTest::newRow("student") << false;
}

void TestMaintenanceScreen::operatorExit()
{
    QFETCH(bool, operatorAccount);
    // The exit is decided by the account, so a real one is signed up on the backend. Both rows do
    // the same except for the operator grant, which makes the account the only difference.
    const QString uid = m_session.signUp(test::LocalSession::email("ops"));
    QVERIFY(!uid.isEmpty());
    if (operatorAccount)
        QCOMPARE(m_session.control(QStringLiteral("maintenance_operator"), Json{{"user_id", uid}}), 204);
    QVERIFY(publish(Json{{"full", windowFrom("geral", -5min, 50min)}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    signIn();
    MaintenanceScreen *page = openAt(QStringLiteral("/hoje"));
    QVERIFY(page);
    // The log and the spy are attached before the press, so neither the message nor the answer can
    // be missed.
    test::ToastLog toasts(m_nav.get());
    QSignalSpy done(page, &MaintenanceScreen::adminExitFinished);
    QWidget *area = page->animationArea();
    // The press is sent to the navigator's window, so the centre of the area is translated from
    // its own coordinates to the window's.
    const QPoint at = area->mapTo(m_nav.get(), area->rect().center());
    QTest::mousePress(m_nav->windowHandle(), Qt::LeftButton, {}, at);
    // The hold passes on the manual timers while the button is down, so no real time is spent. It
    // must lie between press and release, or there would be no long press to notice.
    m_timers->advance(MaintenanceLongPressArea::kHold.count());
    QTest::mouseRelease(m_nav->windowHandle(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(done.count(), 1);
    // The signal is emitted for both accounts, and its first argument says whether the exit was
    // granted. Waiting for it lets the student's row check that nothing happened after the answer
    // is in.
    QCOMPARE(done.first().first().toBool(), operatorAccount);
    if (operatorAccount) {
        // Out of the page ("/hoje", or where the fresh account's session sends it next).
        QTRY_VERIFY(!appRouter().location().startsWith(QLatin1String("/manutencao")));
        QTRY_COMPARE(toasts.shown, QStringList{"ok: Saída de admin liberada até fechar o app."});
        // The exit covers more than the window it was used on: the timer, blocked by the whole
        // application's window until now, counts as available too.
        QVERIFY(!MaintenanceService::instance().isFullyDown());
        QVERIFY(!MaintenanceService::instance().isFeatureDown(MaintenanceFeature::timer));
    } else {
        // A student stays on the page and gets no message, so the long press gives no hint that an
        // exit exists.
        QCOMPARE(appRouter().location(), QStringLiteral("/manutencao"));
        QVERIFY(toasts.shown.isEmpty());
    }
}

void TestMaintenanceScreen::stripByLocationAndTime_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("fullIn");  // seconds to the whole application's start; 0: none
    QTest::addColumn<int>("timerIn"); // seconds to the timer window's start; 0: none
    QTest::addColumn<QString>("shown"); // id of the window on the strip, empty for none
    // A start 240 seconds away is four minutes, inside the five in which the strip appears.
    QTest::newRow("whole app, any page") << "/praticar" << 240 << 0 << "geral";
    QTest::newRow("whole app, not on its page") << "/manutencao" << 240 << 0 << "";
    QTest::newRow("whole app, not on a feature's") << "/manutencao/timer" << 240 << 0 << "";
    // The query is ignored when the location is matched to a feature, and the next row shows that
    // paths below the feature's page count as well.
    QTest::newRow("timer on its page") << "/timer?modo=foco" << 0 << 240 << "foco";
    QTest::newRow("timer under its page") << "/timer/history" << 0 << 240 << "foco";
    QTest::newRow("timer elsewhere") << "/hoje" << 0 << 240 << "";
    // The limit is inclusive: exactly 300 seconds shows the strip, 360 does not.
    QTest::newRow("at five minutes") << "/timer" << 0 << 300 << "foco";
    QTest::newRow("six minutes away") << "/timer" << 0 << 360 << "";
    // A start one second ago. The strip announces a window and does not accompany one, so it is
    // gone once the window has begun.
    QTest::newRow("started") << "/hoje" << -1 << 0 << "";
}

// Calls the choice of window as a plain function of status, location and time, with no navigator,
// backend or timer involved.
void TestMaintenanceScreen::stripByLocationAndTime()
{
    QFETCH(QString, location);
    QFETCH(int, fullIn);
    QFETCH(int, timerIn);
    QFETCH(QString, shown);
    const QDateTime now = Clock::now();
    std::optional<MaintenanceWindow> full;
    MaintenanceStatus::FeatureWindows features;
    const auto make = [&now](const char *id, int in) {
        MaintenanceWindow w;
        w.id = QString::fromLatin1(id);
        w.startsAt = now.addSecs(in);
        w.endsAt = now.addSecs(in + 3600);
        return w;
    };
    // Zero stands for no window, and so a window that has already started is given as -1.
    if (fullIn)
        full = make("geral", fullIn);
    if (timerIn)
        features.append({MaintenanceFeature::timer, make("foco", timerIn)});
    const MaintenanceStatus status(now, full, features);
    const auto w = MaintenanceCountdownBanner::imminentWindow(status, location, now);
    // With no window the null QString compares equal to the row's empty text, so one comparison
    // serves both outcomes.
    QCOMPARE(w ? w->id : QString(), shown);
}

void TestMaintenanceScreen::stripTextInTheLastMinutes()
{
    // The timer's window starts in exactly five minutes, the inclusive limit, so the location
    // alone decides whether the strip shows at first.
    QVERIFY(publish(Json{{"features", Json{{"timer", windowFrom("foco", 5min, 30min)}}}}));
    KELVRA_AWAIT(first, MaintenanceService::instance().refresh());
    signIn();
    Router &router = appRouter();
    // This navigator sits inside the banner, so m_nav stays empty and the geometry checked below
    // is measured within the banner.
    auto *nav = new Navigator(&router);
    MaintenanceCountdownBanner banner(nav, nullptr, m_timers.get());
    banner.resize(390, 844);
    test::showAndWait(&banner);
    router.go(QStringLiteral("/hoje"));
    QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
    // On the home the timer's window does not concern the page: the strip is hidden and the
    // navigator fills the full 844 px.
    QVERIFY(banner.strip()->isHidden());
    QCOMPARE(nav->geometry().top(), 0);
    QCOMPARE(nav->height(), 844);
    router.go(QStringLiteral("/timer"));
    QTRY_COMPARE(router.location(), QStringLiteral("/timer"));
    QTRY_VERIFY(banner.strip()->isVisible());
    QCOMPARE(banner.strip()->text(), QStringLiteral("Manutenção daqui a 5 minutos. Termine o que está fazendo."));
    // The strip pushes the navigator's top down by its own height at this width. The bottom stays
    // at 843, the last pixel row of 844, so the page shrinks and is not moved out of the window.
    QTRY_COMPARE(nav->geometry().top(), banner.strip()->heightFor(390));
    QCOMPARE(nav->geometry().bottom(), 843);
    m_timers->advance(4 * 60'000 + 20'000); // 40 s before the start
    // Four minutes and twenty seconds of the five have passed. In the last minute the text stops
    // naming a number of minutes.
    QCOMPARE(banner.strip()->text(), QStringLiteral("Manutenção em instantes. Termine o que está fazendo."));
    // The 42 seconds run two past the remaining 40, so the window has begun and the strip must
    // hide itself without a navigation.
    m_timers->advance(42'000); // started (the boundary timer notifies)
    QTRY_VERIFY(banner.strip()->isHidden());
}

KELVRA_TEST_CLASS(TestMaintenanceScreen)
#include "tst_maintenance_screen.moc"
