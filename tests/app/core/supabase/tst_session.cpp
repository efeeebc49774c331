// Sign-up, sign-in, sign-out and account deletion end to end: the real services, the
// router and the session guard against the local backend over loopback, with the stores
// in a temporary folder.

#include "core/db/hive_db.h"
#include "core/router/app_router.h"
#include "core/services/account_status_service.h"
#include "core/services/cache_service.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_notifier.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "core/services/achievements/achievement_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "platform/backend_client/backend_error.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::LocalSession;
using kelvra::test::callControl;
using kelvra::test::runTask;

namespace {
// Taken from the session helper, so tests that call AuthService directly share its password
// instead of repeating a literal.
constexpr const char *kPassword = LocalSession::kPassword;

QString email(const char *name)
{
    return LocalSession::email(name);
}
} // namespace

// Each test, and each data row, runs against a session started in init() and stopped in cleanup().
// Tests act through m_session or a service, then read the outcome from process-wide objects: the
// guard, the router, the stores and the service singletons. Routing and guard changes arrive
// asynchronously, so they are awaited with the QTRY macros before plain checks read the state
// behind them.
class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void signUpLandsOnOnboarding();
    void signInLandsOnTodayOrThePendingLink_data();
    void signInLandsOnTodayOrThePendingLink();
    void signOutWipesAccountDataButKeepsInstallationFlags();
    void signOutOfflineStillEndsTheSession();
    void anotherUserSeesNothingOfTheFirst();
    void failuresGivePortugueseMessages_data();
    void failuresGivePortugueseMessages();
    void deletingTheAccountRemovesItsRows();
    void restoredSessionWithUnfinishedOnboardingKeepsTheLink();

private:
    // False when either the backend write or the guard's refresh fails, so callers wrap it in
    // QVERIFY.
    bool completeOnboarding(const QString &name);
    void showRouterAt(const QString &location);
    // Read afresh on every call, which lets QTRY_COMPARE poll it while a redirect is still
    // settling.
    [[nodiscard]] QString location() const { return appRouter().location(); }
    // Looked up each time rather than stored, so a test that resets the router midway holds no
    // reference from before the reset.
    [[nodiscard]] AuthGuardProvider &guard() const { return authGuardProvider(); }

    LocalSession m_session;
    // Stays null in tests that never call showRouterAt().
    std::unique_ptr<Navigator> m_nav;
};

// Qt Test calls this before every test function and every data row; a failed check here skips that
// run.
void TestSession::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The guard's start-up check is asynchronous. Without this wait a test could read the login
    // state before it is settled.
    QTRY_VERIFY(guard().isInitialized());
}

// Also runs after a failed test, so it copes with a null navigator and with a backend the test has
// already stopped.
void TestSession::cleanup()
{
    // The navigator was given a pointer to the router, so it goes before the session underneath is
    // stopped.
    m_nav.reset();
    m_session.stop();
}

// Onboarding writes the student's row on the backend; the guard learns it on refresh.
bool TestSession::completeOnboarding(const QString &name)
{
    // A failed write returns here, so the guard is not refreshed from a row that never changed.
    if (!m_session.setProfileColumns(Json{{"onboarding_completed", true}, {"name", name}}))
        return false;
    // Until this refresh the guard keeps a profile with onboarding unfinished, and routing would
    // still lead to /onboarding. A task that never finishes counts as failure too.
    auto refreshed = runTask(guard().refresh());
    return refreshed.finished() && !refreshed.failed();
}

// The navigator is attached before go(). The router may redirect, so the final location can differ
// from the argument and callers wait for the one they expect.
void TestSession::showRouterAt(const QString &where)
{
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(390, 844);
    appRouter().go(where);
}

void TestSession::signUpLandsOnOnboarding()
{
    showRouterAt(QStringLiteral("/auth"));
    QTRY_COMPARE(location(), QStringLiteral("/auth"));
    const QString uid = m_session.signUp(QStringLiteral("  ") + email("ana") + QStringLiteral(" ")); // spaces are trimmed
    QVERIFY(!uid.isEmpty());
    // The test itself never navigates here: the move from /auth follows from the sign-up alone.
    QTRY_COMPARE(location(), QStringLiteral("/onboarding"));
    QVERIFY(guard().isLoggedIn());
    QVERIFY(guard().signedInThisRun());
    // Checked before the dereferences below, since QVERIFY2 leaves the test when the optional is
    // empty.
    QVERIFY2(guard().profile().has_value(), "sign-up creates the profile row");
    QCOMPARE(guard().profile()->userId, uid);
    QVERIFY(!guard().profile()->onboardingCompleted);
    // The address was typed with surrounding spaces, so equality with the bare one proves the
    // trimming.
    QCOMPARE(SupabaseBackend::currentUser()->email, email("ana"));
}

// Each row pairs the place opened while signed out with the place sign-in must lead to.
void TestSession::signInLandsOnTodayOrThePendingLink_data()
{
    QTest::addColumn<QString>("openedWhileSignedOut");
    QTest::addColumn<QString>("landing");
    QTest::newRow("no link") << "/auth" << "/hoje";
    QTest::newRow("question link") << "/questions/q-7" << "/questions/q-7";
    // Were this path kept as a pending link, signing in would send the student back to a sign-in
    // page.
    QTest::newRow("sign-in pages are no link") << "/auth/signup" << "/hoje";
}

void TestSession::signInLandsOnTodayOrThePendingLink()
{
    QFETCH(QString, openedWhileSignedOut);
    QFETCH(QString, landing);
    QVERIFY(!m_session.signUp(email("bia")).isEmpty());
    QTRY_VERIFY(guard().isLoggedIn());
    // Without finished onboarding every row would land on /onboarding and the link could not be
    // tested.
    QVERIFY(completeOnboarding(QStringLiteral("Bia")));
    QVERIFY(m_session.signOut());
    QTRY_VERIFY(!guard().isLoggedIn());

    showRouterAt(openedWhileSignedOut);
    // A prefix match, because one row opens /auth/signup. For /questions/q-7 the wait ends only
    // once the redirect has happened, so sign-in starts from the sign-in pages and the link must
    // be remembered.
    QTRY_VERIFY(location().startsWith(QLatin1String("/auth")));
    QVERIFY(m_session.signIn(email("bia")));
    QTRY_COMPARE(location(), landing);
    QCOMPARE(guard().profile()->name, QStringLiteral("Bia"));
    // The link is used once; left in place, it could steer a later sign-in too.
    QVERIFY(!guard().pendingDeepLink().has_value());
}

// Fills the settings, the cache and the state box, signs out, then compares exactly what is left.
void TestSession::signOutWipesAccountDataButKeepsInstallationFlags()
{
    const QString uid = m_session.signUp(email("caio"));
    QTRY_VERIFY(guard().isLoggedIn());
    QVERIFY(completeOnboarding(QStringLiteral("Caio")));
    showRouterAt(QStringLiteral("/hoje"));
    QTRY_COMPARE(location(), QStringLiteral("/hoje"));

    // What the account left on this device, and what belongs to the installation.
    SettingsStore &settings = AppStorage::settings();
    // Shows that the profile really was stored under this user's id; otherwise its absence after
    // sign-out would prove nothing.
    QVERIFY(settings.contains(QLatin1String(UserProfileService::kStoreKeyPrefix) + uid));
    settings.setString(QStringLiteral("sim_stats_enem"), QStringLiteral("{}"));
    // This flag and the next belong to the installation and must survive, unlike the statistics
    // key above.
    settings.setBool(QStringLiteral("ftour_sim_submit"), true);
    settings.setBool(QStringLiteral("notif_permission_requested_v1"), true);
    KELVRA_AWAIT(cached, CacheService().set(QStringLiteral("home_insights"), Json{{"n", 1}}));
    HiveDB::instance().state().put(QStringLiteral("running"), BoxValue(QStringLiteral("timer")));

    QVERIFY(m_session.signOut());
    QTRY_COMPARE(location(), QStringLiteral("/auth"));
    QVERIFY(!guard().isLoggedIn());
    // The profile and streak must leave memory as well as the stores, so each holder is asked
    // separately.
    QVERIFY(!guard().profile().has_value());
    QVERIFY(!UserProfileService::instance().cachedProfile().has_value());
    QVERIFY(!StreakNotifier::instance().value().has_value());

    // Sorted so the comparison does not depend on key order. The list is exact: a new setting that
    // survives sign-out fails here until it is added. The test does not write presentation_seen
    // itself.
    QStringList kept = settings.keys();
    kept.sort();
    QCOMPARE(kept, (QStringList{QStringLiteral("ftour_sim_submit"), QStringLiteral("notif_permission_requested_v1"),
                                QStringLiteral("presentation_seen")}));
    KELVRA_AWAIT(keys, CacheService().getAllKeys());
    QVERIFY2(keys.value().isEmpty(), qPrintable(QStringList(keys.value().values()).join(QLatin1Char(','))));
    QCOMPARE(HiveDB::instance().state().count(), 0);
}

// The remote call fails and is reported, yet the local session and its data are gone. A failed
// sign-out therefore does not mean the user is still signed in.
void TestSession::signOutOfflineStillEndsTheSession()
{
    QVERIFY(!m_session.signUp(email("davi")).isEmpty());
    QTRY_VERIFY(guard().isLoggedIn());
    showRouterAt(QStringLiteral("/onboarding"));
    QTRY_COMPARE(location(), QStringLiteral("/onboarding"));

    // Stopped only after sign-up and routing, so sign-out is the first step the test takes without
    // a backend.
    m_session.backend().stop();
    AuthService auth;
    auto r = runTask(auth.signOut());
    QVERIFY(r.failed());
    QCOMPARE(AuthService::getErrorMessage(r.outcome->error), QStringLiteral("Erro de conexão. Verifique sua internet"));
    QTRY_COMPARE(location(), QStringLiteral("/auth"));
    QVERIFY(!guard().isLoggedIn());
    QVERIFY(!SupabaseBackend::currentUser().has_value());
    // An exact match: no key carrying the user's id may remain, even though the backend was out of
    // reach.
    QCOMPARE(AppStorage::settings().keys(), QStringList{QStringLiteral("presentation_seen")});
}

// Fills the held copies for one student, signs out, signs up another in the same process and
// checks that no copy still shows the first one's data.
void TestSession::anotherUserSeesNothingOfTheFirst()
{
    const QString first = m_session.signUp(email("eva"));
    QTRY_VERIFY(guard().isLoggedIn());
    QVERIFY(completeOnboarding(QStringLiteral("Eva")));
    KELVRA_AWAIT(cached, CacheService().set(QStringLiteral("home_insights"), Json{{"owner", "eva"}}));
    // Every held copy of the services' map is filled for the first student: the cycle's
    // values, the dashboard's snapshot, the own settings, the hub's pages, the achievements
    // and the AI configuration.
    QCOMPARE(callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_fixture"),
                         Json{{"user_id", first}, {"preset", "small"}}).status, 200);
    // The same instance is read again after the switch, so the checks below look at the very
    // copies filled here.
    StudyCycleService &cycle = StudyCycleService::instance();
    KELVRA_AWAIT(state, cycle.getState());
    KELVRA_AWAIT(blocks, cycle.getWeekBlocks());
    KELVRA_AWAIT(windows, cycle.getWindows());
    // Guards against an empty pass: if the fixture delivered nothing, finding nothing later would
    // mean nothing.
    QVERIFY(state.value() && !state.value()->groups.isEmpty() && !windows.value().isEmpty());
    KELVRA_AWAIT(dashboard, StudyCycleDashboardService::instance().load(kDefaultDashboardRange, std::nullopt));
    // The second student's check repeats this lookup with the same arguments, so it would hit this
    // snapshot if it survived.
    QVERIFY(StudyCycleDashboardService::instance().cached(std::nullopt, kDefaultDashboardRange).has_value());
    KELVRA_AWAIT(settings, ProfilePageService::instance().getSettings());
    QVERIFY(ProfilePageService::instance().heldSettings().has_value());
    // The result is empty on purpose; only the presence of the entry is checked later.
    SimulationListCache::instance().put(QStringLiteral("ongoing"), SimulationListResult{{}, 0});
    KELVRA_AWAIT(achievements, AchievementService::instance().fetchWithProgress());
    // The accessor returns a reference to the held optional, so a default configuration is enough
    // to make it non-empty.
    AiChatService::cachedUserConfig() = AiUserConfig{};
    QVERIFY(m_session.signOut());
    QTRY_VERIFY(!guard().isLoggedIn());

    const QString second = m_session.signUp(email("fabio"));
    QTRY_VERIFY(guard().isLoggedIn());
    QVERIFY(second != first);
    QCOMPARE(guard().profile()->userId, second);
    QVERIFY(guard().profile()->name.isEmpty());
    QCOMPARE(UserProfileService::instance().cachedProfile()->userId, second);
    // The converter returns the JSON unchanged, so a surviving entry would show whatever its
    // shape.
    KELVRA_AWAIT(insights, CacheService().get(QStringLiteral("home_insights"), [](const Json &j) { return j; }, 1h));
    QVERIFY(!insights.value().has_value());
    for (const QString &key : AppStorage::settings().keys())
        QVERIFY2(!key.contains(first), qPrintable(key));

    QVERIFY(LocalSession::waitForTheGuard());
    QCOMPARE(guard().profile()->userId, second);
    // A held copy may be absent or already loaded for the second student, whose cycle has no
    // groups. Only a copy with groups can come from the first.
    const auto none = [](const auto &held) { return !held || held->groups.isEmpty(); };
    QVERIFY2(none(cycle.state()), "the cycle state is the first student's");
    QVERIFY2(!cycle.roundBlocks() || cycle.roundBlocks()->blocks.isEmpty(), "the round is the first student's");
    QVERIFY2(!cycle.windows() || cycle.windows()->isEmpty(), "the windows are the first student's");
    QVERIFY(!StudyCycleDashboardService::instance().cached(std::nullopt, kDefaultDashboardRange).has_value());
    const auto heldSettings = ProfilePageService::instance().heldSettings();
    // Settings may already have been loaded for the second student, so ownership is checked rather
    // than absence.
    QVERIFY(!heldSettings || heldSettings->userId == second);
    QVERIFY(!SimulationListCache::instance().get(QStringLiteral("ongoing")).has_value());
    QVERIFY(!AiChatService::cachedUserConfig().has_value());
    for (const QString &key : HiveDB::instance().cycleDashboard().keys())
        QVERIFY2(!key.startsWith(first), qPrintable(key));
}

// The action text selects a branch in the test. Unmatched text takes the offline path, so a new
// action needs its own branch.
void TestSession::failuresGivePortugueseMessages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    QTest::newRow("wrong password") << "wrong-password" << "E-mail ou senha incorretos";
    // Same text as for a wrong password, so the message does not tell whether an address is
    // registered.
    QTest::newRow("unknown e-mail") << "unknown-email" << "E-mail ou senha incorretos";
    QTest::newRow("weak password") << "weak-password" << "Senha fraca. Use ao menos 6 caracteres e misture letras e números";
    QTest::newRow("e-mail taken") << "taken-email" << "Este e-mail já está cadastrado";
    QTest::newRow("offline") << "offline" << "Erro de conexão. Verifique sua internet";
}

void TestSession::failuresGivePortugueseMessages()
{
    QFETCH(QString, action);
    QFETCH(QString, expected);
    // Every row starts with this account registered and signed out; the wrong-password and
    // taken-email rows rely on it.
    QVERIFY(!m_session.signUp(email("gil")).isEmpty());
    QVERIFY(m_session.signOut());
    QTRY_VERIFY(!guard().isLoggedIn());

    AuthService auth;
    std::exception_ptr error;
    // Generic, so it accepts the tasks of both login and sign-up. A QVERIFY inside a lambda leaves
    // only the lambda, so an unfinished task leaves error null and the check after the branches
    // catches it, as it does a call that succeeds.
    const auto failureOf = [&](auto task) {
        auto r = runTask(std::move(task));
        QVERIFY(r.finished());
        error = r.outcome->error;
    };
    if (action == QLatin1String("wrong-password"))
        failureOf(auth.loginWithEmail(email("gil"), QStringLiteral("outra-senha-1")));
    else if (action == QLatin1String("unknown-email"))
        failureOf(auth.loginWithEmail(email("ninguem"), QString::fromLatin1(kPassword)));
    else if (action == QLatin1String("weak-password"))
        failureOf(auth.signUp(email("hugo"), QStringLiteral("abc")));
    else if (action == QLatin1String("taken-email"))
        failureOf(auth.signUp(email("gil"), QString::fromLatin1(kPassword)));
    else {
        // Stopped only now, because creating the account above needs the backend.
        m_session.backend().stop();
        failureOf(auth.loginWithEmail(email("gil"), QString::fromLatin1(kPassword)));
    }
    QVERIFY2(error, "the call was expected to fail");
    QCOMPARE(AuthService::getErrorMessage(error), expected);
    QVERIFY(!guard().isLoggedIn());
}

void TestSession::deletingTheAccountRemovesItsRows()
{
    const QString uid = m_session.signUp(email("iara"));
    QTRY_VERIFY(guard().isLoggedIn());
    QVERIFY(completeOnboarding(QStringLiteral("Iara")));

    // A stray call without the phrase deletes nothing, here or there.
    auto stray = runTask(SupabaseBackend::client().rpc(QStringLiteral("fn_delete_own_account"),
                                                      Json{{"p_confirmation", "sim"}}));
    // The procedure is called directly, past deleteOwnAccount(), so this shows that the wrong
    // phrase "sim" is refused by the call itself.
    QVERIFY(stray.failed());
    QVERIFY(guard().isLoggedIn());
    QVERIFY(AppStorage::settings().contains(QLatin1String(UserProfileService::kStoreKeyPrefix) + uid));

    showRouterAt(QStringLiteral("/hoje"));
    QTRY_COMPARE(location(), QStringLiteral("/hoje"));
    AuthService auth;
    KELVRA_AWAIT(deleted, auth.deleteOwnAccount());
    QTRY_COMPARE(location(), QStringLiteral("/auth"));
    QVERIFY(!AppStorage::settings().contains(QLatin1String(UserProfileService::kStoreKeyPrefix) + uid));

    // After deletion the old credentials get the same answer as an unknown address.
    auto again = runTask(auth.loginWithEmail(email("iara"), QString::fromLatin1(kPassword)));
    QVERIFY(again.failed());
    QCOMPARE(AuthService::getErrorMessage(again.outcome->error), QStringLiteral("E-mail ou senha incorretos"));

    // The address is free again, and nothing of the old account comes back with it.
    const QString reborn = m_session.signUp(email("iara"));
    QVERIFY(!reborn.isEmpty());
    // A different id shows that a new account was created rather than the old one revived.
    QVERIFY(reborn != uid);
    QTRY_VERIFY(guard().isLoggedIn());
    QVERIFY(guard().profile().has_value());
    // The old row had the name Iara and finished onboarding, so an empty name and an unset flag
    // show that none of it was carried over.
    QVERIFY(guard().profile()->name.isEmpty());
    QVERIFY(!guard().profile()->onboardingCompleted);
}

void TestSession::restoredSessionWithUnfinishedOnboardingKeepsTheLink()
{
    QVERIFY(!m_session.signUp(email("joao")).isEmpty());
    QTRY_VERIFY(guard().isLoggedIn());

    // A new run over the same session: the start-up check restores it.
    resetAppRouterForTests();
    // Saved before waiting for the start-up check, so the link has to outlast the session being
    // restored.
    guard().savePendingDeepLink(QStringLiteral("/questions/q-3"));
    QTRY_VERIFY(guard().isInitialized());
    QVERIFY(guard().isLoggedIn());
    // A restored session counts as logged in but not as a sign-in of this run, unlike the one in
    // the sign-up test.
    QVERIFY(!guard().signedInThisRun());
    // Unfinished onboarding takes precedence over the link, which stays pending instead of being
    // dropped or opened early.
    QCOMPARE(guard().getInitialRoute(), QStringLiteral("/onboarding"));
    QCOMPARE(guard().pendingDeepLink(), std::optional<QString>(QStringLiteral("/questions/q-3")));
}

// The moc include below is needed because the Q_OBJECT class is declared in a source file, not a
// header.
KELVRA_TEST_CLASS(TestSession)
#include "tst_session.moc"
