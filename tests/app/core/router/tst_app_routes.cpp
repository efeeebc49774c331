/*
 * Checks which page and which final location the application's routes give for a location, and how
 * the router moves between pages. build() resolves a location against the route table without a
 * window, constructs the page and reduces it to a Built of plain texts, which the data rows are
 * compared with. Two later tests instead drive the shared appRouter() through a Navigator. They
 * first put the shared guard from authGuardProvider() into a signed-in state, because the
 * locations they expect depend on it.
 */
#include "core/router/app_router.h"
#include "shell/app_routes.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/maintenance/maintenance_screen.h"
#include "core/services/maintenance_feature.h"
#include "core/router/safe_back_guard.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/services/user_profile_service.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/questions/screens/enem_detail_screen.h"
#include "features/screens/olympiads/screens/olympiad_detail_screen.h"
#include "features/screens/simulations/screens/join_room_screen.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/screens/simulation_config_screen.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/screens/simulation_waiting_results_screen.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/user/profile/screens/follow_list_screen.h"
#include "features/user/profile/screens/profile_view_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/route_table.h"
#include "platform/router/router.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {
// The page a location builds, unwrapped from its guard: its screen name and arguments.
struct Built {
    // Class name without its namespace; stays empty when the location does not resolve, its route
    // has no builder, or the guard holds no child.
    QString screen;
    // Readable texts taken from the page. The order matters: the data rows compare entry 0, and
    // the waiting marker test reads entry 1.
    QStringList args;
    bool guarded = false;
    // Where resolving ended, which differs from the requested location after a redirect:
    // "/home?tab=3" ends at "/eu".
    QString finalLocation;
};

// Resolves, builds, unwraps and describes in one pass. The extra value travels with the location
// into the route state, as it does for the results screen's marker; without one an invalid
// QVariant is passed.
Built build(const QString &location, const QVariant &extra = {})
{
    // Built on the first call and reused by later ones, so the many data rows do not construct the
    // route list again.
    static const RouteTable table(appRoutes());
    const Resolution res = table.resolve(location, extra);
    Built b;
    // Set before the early return below, so a location that builds no page still reports where it
    // ended.
    b.finalLocation = res.location;
    if (!res.ok() || !res.matches.back().route->builder)
        return b;
    // The last match is the innermost route, and its builder makes the page. The unique_ptr owns
    // that page until the function returns, so the pointers below are only borrowed and whatever
    // the test needs must be copied into the Built.
    std::unique_ptr<QWidget> page(res.matches.back().route->builder(res.matches.back().state));
    QWidget *inner = page.get();
    // A guarded page arrives wrapped, so the casts below must look at the child. Without this step
    // a guarded route would be reported as SafeBackGuard and its arguments would be lost.
    if (auto *guard = qobject_cast<SafeBackGuard *>(inner)) {
        b.guarded = true;
        inner = guard->child();
    }
    // The first cast that succeeds wins, and qobject_cast also accepts subclasses. A screen
    // derived from another one listed here would have to be tested before its base.
    if (auto *shell = qobject_cast<MainNavigationScreen *>(inner)) {
        b.screen = QStringLiteral("MainNavigationScreen");
        b.args = {QStringLiteral("aba: %1").arg(shell->currentIndex())};
    } else if (auto *enem = qobject_cast<EnemDetailScreen *>(inner)) {
        b.screen = QStringLiteral("EnemDetailScreen");
        // The id is optional: "/enem/12" gives 12, while "/enem/abc" leaves it empty and yields
        // the not-found text.
        const std::optional<qint64> id = enem->controller().id();
        b.args = {id ? QStringLiteral("questão: %1").arg(*id) : QStringLiteral("questão não encontrada")};
    } else if (auto *olympiad = qobject_cast<OlympiadDetailScreen *>(inner)) {
        b.screen = QStringLiteral("OlympiadDetailScreen");
        b.args = {QStringLiteral("olimpíada: ") + olympiad->slug()};
    } else if (auto *exam = qobject_cast<SimulationExamScreen *>(inner)) {
        b.screen = QStringLiteral("SimulationExamScreen");
        b.args = {QStringLiteral("sala: ") + exam->roomId()};
    } else if (auto *key = qobject_cast<SimulationAnswerKeyScreen *>(inner)) {
        b.screen = QStringLiteral("SimulationAnswerKeyScreen");
        b.args = {QStringLiteral("sala: ") + key->roomId()};
    } else if (auto *results = qobject_cast<SimulationResultsScreen *>(inner)) {
        b.screen = QStringLiteral("SimulationResultsScreen");
        b.args = {QStringLiteral("sala: ") + results->roomId(),
                  results->fromWaitingScreen() ? QStringLiteral("da espera") : QStringLiteral("direto")};
    } else if (auto *waiting = qobject_cast<SimulationWaitingResultsScreen *>(inner)) {
        b.screen = QStringLiteral("SimulationWaitingResultsScreen");
        b.args = {QStringLiteral("sala: ") + waiting->roomId()};
    } else if (auto *join = qobject_cast<JoinRoomScreen *>(inner)) {
        b.screen = QStringLiteral("JoinRoomScreen");
        b.args = {QStringLiteral("código: ") + join->code()};
    } else if (auto *config = qobject_cast<SimulationConfigScreen *>(inner)) {
        b.screen = QStringLiteral("SimulationConfigScreen");
        b.args = {config->controller()->solo() ? QStringLiteral("solo: sim") : QStringLiteral("solo: não")};
    } else if (auto *history = qobject_cast<SimulationHistoryScreen *>(inner)) {
        b.screen = QStringLiteral("SimulationHistoryScreen");
        b.args = {history->roomId() ? QStringLiteral("sala: ") + *history->roomId() : QStringLiteral("painel")};
    } else if (auto *maintenance = qobject_cast<MaintenanceScreen *>(inner)) {
        b.screen = QStringLiteral("MaintenanceScreen");
        const auto f = maintenance->feature();
        b.args = {QStringLiteral("recurso: ") + (f ? maintenanceFeatureKey(*f) : QStringLiteral("todos"))};
    } else if (auto *group = qobject_cast<StudyGroupDetailScreen *>(inner)) {
        b.screen = QStringLiteral("StudyGroupDetailScreen");
        b.args = {QStringLiteral("grupo: ") + group->groupId()};
    } else if (auto *cycle = qobject_cast<StudyCycleDashboardScreen *>(inner)) {
        b.screen = QStringLiteral("StudyCycleDashboardScreen");
        // Reads the range from the controller, after the page has interpreted the query, so the
        // row sees the weeks in effect and not the raw text of the location.
        b.args = {QStringLiteral("semanas: %1").arg(dashboardRangeWeeks(cycle->controller()->range())),
                  QStringLiteral("grupo: ") + cycle->controller()->groupId().value_or(QStringLiteral("todos"))};
    } else if (auto *follows = qobject_cast<FollowListScreen *>(inner)) {
        b.screen = QStringLiteral("FollowListScreen");
        b.args = {QStringLiteral("usuário: ") + follows->username(), follows->followersMode() ? QStringLiteral("seguidores") : QStringLiteral("seguindo")};
    } else if (auto *profile = qobject_cast<ProfileViewScreen *>(inner)) {
        b.screen = QStringLiteral("ProfileViewScreen");
        b.args = {QStringLiteral("usuário: ") + profile->username()};
    } else if (inner) {
        // Screens without a branch above are named from their meta-object: the part after the last
        // "::" is kept, so "kelvra::SplashScreen" becomes "SplashScreen". This needs Q_OBJECT in
        // the screen class, or the name of its nearest base with one appears. The arguments stay
        // empty.
        b.screen = QString::fromLatin1(inner->metaObject()->className()).section("::", -1);
    }
    return b;
}
} // namespace

// Qt Test runs each private slot as a test, except the special ones: a slot ending in _data
// supplies the rows for the slot of the same name without that ending.
class TestAppRoutes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, also when a check has
    // failed.
    void cleanup() { resetAppRouterForTests(); }
    void everyRouteResolves_data();
    void everyRouteResolves();
    void tabsShareOneShellPage();
    void backWithNothingBelowGoesHome();
    void resultsReadTheWaitingMarker();
    void unmatchedLocationsFollowTheGuard();
};

// Each row streams its values in the order of the columns, and the types must match. Where
// location and finalLocation differ, the row expects a redirect. An empty firstArg means that
// build() has no arguments for that screen.
void TestAppRoutes::everyRouteResolves_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("finalLocation");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("firstArg");
    QTest::addColumn<bool>("guarded");
    QTest::newRow("splash") << "/" << "/" << "SplashScreen" << "" << false;
    // A known key opens the page for that feature behind the back guard. The next row shows the
    // other case: an unknown key keeps its location but gives the page for everything, without the
    // guard.
    QTest::newRow("maintenance feature") << "/manutencao/timer" << "/manutencao/timer" << "MaintenanceScreen" << "recurso: timer" << true;
    QTest::newRow("maintenance unknown key") << "/manutencao/xyz" << "/manutencao/xyz" << "MaintenanceScreen" << "recurso: todos" << false;
    QTest::newRow("guardian invite") << "/responsavel/convite?t=abc" << "/responsavel/convite?t=abc" << "GuardianInviteScreen" << "" << false;
    QTest::newRow("sign-up") << "/auth/signup" << "/auth/signup" << "AuthPage" << "" << false;
    // The tab number in the old address is not always the index of the shell: tab=1 gives index 0,
    // as does a missing tab, while tab=3 gives index 3.
    QTest::newRow("home tab 1 is today") << "/home?tab=1" << "/hoje" << "MainNavigationScreen" << "aba: 0" << false;
    QTest::newRow("home tab 3") << "/home?tab=3" << "/eu" << "MainNavigationScreen" << "aba: 3" << false;
    QTest::newRow("home no tab") << "/home" << "/hoje" << "MainNavigationScreen" << "aba: 0" << false;
    QTest::newRow("old dashboard") << "/dashboard" << "/hoje" << "MainNavigationScreen" << "aba: 0" << false;
    QTest::newRow("trails") << "/trails" << "/praticar" << "MainNavigationScreen" << "aba: 1" << false;
    QTest::newRow("ranking") << "/ranking" << "/liga" << "MainNavigationScreen" << "aba: 2" << false;
    QTest::newRow("calendar") << "/calendario-olimpico" << "/calendario-olimpico" << "CalendarScreen" << "" << true;
    QTest::newRow("timer history") << "/timer/history" << "/timer/history" << "HistoryScreen" << "" << true;
    // A range of 26 is accepted as it is. The rows for 5, 30 and no range all expect 12 weeks, yet
    // their location keeps the original query: the fallback happens in the page, not through a
    // redirect.
    QTest::newRow("cycle dashboard 26") << "/ciclo-de-estudos/dashboard?range=26" << "/ciclo-de-estudos/dashboard?range=26"
                                        << "StudyCycleDashboardScreen" << "semanas: 26" << true;
    QTest::newRow("cycle dashboard 5 → 12") << "/ciclo-de-estudos/dashboard?range=5" << "/ciclo-de-estudos/dashboard?range=5"
                                           << "StudyCycleDashboardScreen" << "semanas: 12" << true;
    QTest::newRow("cycle dashboard plain") << "/ciclo-de-estudos/dashboard" << "/ciclo-de-estudos/dashboard"
                                           << "StudyCycleDashboardScreen" << "semanas: 12" << true;
    QTest::newRow("cycle dashboard 30 → 12") << "/ciclo-de-estudos/dashboard?range=30" << "/ciclo-de-estudos/dashboard?range=30"
                                            << "StudyCycleDashboardScreen" << "semanas: 12" << true;
    // The group id sits in the same position as the word "dashboard" in the rows above, so these
    // rows together also check that "dashboard" is not taken for a group id.
    QTest::newRow("cycle group") << "/ciclo-de-estudos/g1" << "/ciclo-de-estudos/g1" << "StudyGroupDetailScreen" << "grupo: g1" << true;
    QTest::newRow("question") << "/questions/q-7" << "/questions/q-7" << "QuestionDetailScreen" << "" << true;
    QTest::newRow("enem integer id") << "/enem/12" << "/enem/12" << "EnemDetailScreen" << "questão: 12" << true;
    // Not a number: the detail page's not-found state, never a second bank page over the first.
    QTest::newRow("enem id not a number") << "/enem/abc?search=x" << "/enem/abc?search=x" << "EnemDetailScreen"
                                          << "questão não encontrada" << true;
    QTest::newRow("enem id with a fraction") << "/enem/12.5" << "/enem/12.5" << "EnemDetailScreen"
                                             << "questão não encontrada" << true;
    // The bank pages load from the backend as they are built: tests/app/features/screens/questions
    // opens them through this table with a backend running.
    QTest::newRow("config weekly enem solo=1") << "/simulations/config?mode=weekly&type=enem&solo=1"
                                               << "/simulations/config?mode=weekly&type=enem&solo=1"
                                               << "SimulationConfigScreen" << "solo: não" << true;
    // This route and the answer key share the prefix "/simulations/results/r9". The longer one
    // must reach its own screen, and both must read the room as r9.
    QTest::newRow("results") << "/simulations/results/r9" << "/simulations/results/r9" << "SimulationResultsScreen" << "sala: r9" << true;
    QTest::newRow("answer key") << "/simulations/results/r9/gabarito" << "/simulations/results/r9/gabarito"
                                << "SimulationAnswerKeyScreen" << "sala: r9" << true;
    // The waiting and exam pages must come without the SafeBackGuard wrapper, unlike the results
    // pages. Wrapping either route would fail on the last column.
    QTest::newRow("waiting for results unguarded") << "/simulations/waiting-results/r9" << "/simulations/waiting-results/r9"
                                                   << "SimulationWaitingResultsScreen" << "sala: r9" << false;
    QTest::newRow("exam unguarded") << "/simulations/exam/r9" << "/simulations/exam/r9" << "SimulationExamScreen" << "sala: r9" << false;
    // With an id the history screen holds that room; without one its room is empty, and build()
    // reports "painel".
    QTest::newRow("history room") << "/simulations/history/r2" << "/simulations/history/r2" << "SimulationHistoryScreen" << "sala: r2" << true;
    QTest::newRow("history dashboard") << "/simulations/history" << "/simulations/history" << "SimulationHistoryScreen" << "painel" << true;
    QTest::newRow("join") << "/simulations/join/ABC123" << "/simulations/join/ABC123" << "JoinRoomScreen" << "código: ABC123" << false;
    QTest::newRow("olympiad") << "/olimpiadas/obmep" << "/olimpiadas/obmep" << "OlympiadDetailScreen" << "olimpíada: obmep" << true;
    // The underscore takes the place of a username. With none known for the user, the location
    // ends on the shell's own profile tab and not on a profile page for "_".
    QTest::newRow("profile self without username") << "/profile/_" << "/eu" << "MainNavigationScreen" << "aba: 3" << false;
    // The longer profile paths come with the same username as the plain "/profile/ana" further
    // down, so a route that matched only the beginning would show the wrong screen here.
    QTest::newRow("public achievements") << "/profile/ana/conquistas" << "/profile/ana/conquistas" << "PublicAchievementsScreen" << "" << true;
    QTest::newRow("profile followers") << "/profile/ana/seguidores" << "/profile/ana/seguidores" << "FollowListScreen" << "usuário: ana" << true;
    QTest::newRow("profile following") << "/profile/ana/seguindo" << "/profile/ana/seguindo" << "FollowListScreen" << "usuário: ana" << true;
    QTest::newRow("profile view") << "/profile/ana" << "/profile/ana" << "ProfileViewScreen" << "usuário: ana" << true;
    QTest::newRow("update profile unguarded") << "/config/update-profile" << "/config/update-profile" << "ProfileUpdateScreen" << "" << false;
}

void TestAppRoutes::everyRouteResolves()
{
    QFETCH(QString, location);
    QFETCH(QString, finalLocation);
    QFETCH(QString, screen);
    QFETCH(QString, firstArg);
    QFETCH(bool, guarded);
    // No extra value is passed, so these rows cover what the location alone decides.
    const Built b = build(location);
    QCOMPARE(b.finalLocation, finalLocation);
    QCOMPARE(b.screen, screen);
    // value(0) gives an empty string when the list is empty, which equals the "" of the rows
    // without arguments; indexing the list would assert there.
    QCOMPARE(b.args.value(0), firstArg);
    QCOMPARE(b.guarded, guarded);
}

// Shows that changing tabs keeps the existing shell page and only moves its index, so state held
// by that page survives the change.
void TestAppRoutes::tabsShareOneShellPage()
{
    AuthGuardProvider &guard = authGuardProvider();
    UserProfile p;
    p.onboardingCompleted = true;
    // Set before the first go(), so that the redirect sees a signed-in adult with onboarding done
    // and leaves "/hoje" as the location.
    guard.setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = p, .ageBracket = AgeBracket::adult});
    Router &router = appRouter();
    Navigator nav(&router);
    nav.resize(390, 844);
    router.go("/hoje");
    // Navigation may finish later, so this keeps the event loop running and retries until the
    // location matches or the time limit is reached.
    QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
    auto *shell = nav.findChild<MainNavigationScreen *>();
    QVERIFY(shell);
    // A QPointer becomes null when its object is destroyed. If "/liga" replaced the shell by a new
    // one, the check after the move would find null here, where a raw pointer would dangle.
    const QPointer<MainNavigationScreen> first = shell;
    router.go("/liga");
    QTRY_COMPARE(router.location(), QStringLiteral("/liga"));
    QVERIFY(first);
    // Reads the index through the old pointer, which ties the new tab to the same page: "/liga" is
    // index 2.
    QCOMPARE(first->currentIndex(), 2);
}

// Covers both outcomes of maybePop(): nothing to pop, which leads home, and a page pushed over the
// shell, which is removed.
void TestAppRoutes::backWithNothingBelowGoesHome()
{
    AuthGuardProvider &guard = authGuardProvider();
    UserProfile p;
    p.onboardingCompleted = true;
    guard.setStateForTests({.isInitialized = true, .isLoggedIn = true, .profile = p, .ageBracket = AgeBracket::adult});
    Router &router = appRouter();
    Navigator nav(&router);
    nav.resize(390, 844);
    nav.show();
    // Opened directly: back goes to the home tab instead of doing nothing.
    router.go("/achievements");
    QTRY_COMPARE(router.location(), QStringLiteral("/achievements"));
    // False means that no page was popped, yet the call still has an effect: the location becomes
    // "/hoje" afterwards. A caller must not read false as "nothing happened".
    QVERIFY(!router.maybePop());
    QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
    // Pushed on top of the shell: back pops normally.
    Router::setLocationFollowsPushes(true);
    // Unlike go(), push() leaves the shell underneath, so the same page now has something to
    // return to. The location follows the push because of the setting above, which lets the next
    // check see it.
    auto pushed = router.push("/achievements");
    QTRY_COMPARE(router.location(), QStringLiteral("/achievements"));
    QVERIFY(router.maybePop());
    QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
}

// The waiting screen's hand-over reaches the results screen through the route's extra map.
void TestAppRoutes::resultsReadTheWaitingMarker()
{
    // The plain location is the control case: without the marker the second argument must be
    // "direto".
    QCOMPARE(build(QStringLiteral("/simulations/results/r9")).args.value(1), QStringLiteral("direto"));
    // The key comes from the screen's own constant, so renaming it there does not break the match
    // here.
    const QVariantMap marker{{QString::fromLatin1(SimulationResultsScreen::kFromWaitingKey), true}};
    const Built b = build(QStringLiteral("/simulations/results/r9"), marker);
    QCOMPARE(b.screen, QStringLiteral("SimulationResultsScreen"));
    QCOMPARE(b.args.value(1), QStringLiteral("da espera"));
}

// Follows the fallback for unknown locations through two guard states. The first check relies on
// the guard not having been set yet in this test, so it must stay ahead of setStateForTests().
void TestAppRoutes::unmatchedLocationsFollowTheGuard()
{
    AuthGuardProvider &guard = authGuardProvider();
    QCOMPARE(unmatchedLocation(), QStringLiteral("/"));
    // Saved while the guard is not ready, to check at the end that a signed-out answer of "/auth"
    // leaves no link pending.
    guard.savePendingDeepLink("/timer");
    guard.setStateForTests({.isInitialized = true, .isLoggedIn = false, .presentationSeen = true, .profile = std::nullopt});
    QCOMPARE(unmatchedLocation(), QStringLiteral("/auth"));
    QVERIFY(!guard.pendingDeepLink());
}

#include "tst_app_routes.moc"
KELVRA_TEST_CLASS(TestAppRoutes)
