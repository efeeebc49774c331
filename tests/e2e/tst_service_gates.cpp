// The service gates in the whole application over the local backend: a student suspended
// through the backend's controls is moved to the suspended-account page by the next
// refused request, sends an appeal there and sees it received, goes back home once the
// suspension ends and is told so at the next home entry; a whole-application maintenance
// window holds every route on the maintenance page until it ends.

#include "e2e_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "shell/my_app.h"
#include "core/router/app_router.h"
#include "core/services/account_status_service.h"
#include "core/services/cloudflare_service.h"
#include "core/services/maintenance_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/custom_dialog.h"
#include "features/screens/account_suspended/account_suspended_layout.h"
#include "features/screens/account_suspended/account_suspended_screen.h"
#include "features/screens/account_suspended/widgets/appeal_form.h"
#include "features/screens/account_suspended/widgets/suspension_cards.h"
#include "core/widgets/maintenance_screen_parts.h"
#include "features/pages/home/entry_dialog_chain.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/test_paths.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

class TestServiceGates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    void init();
    void cleanup();
    void suspensionMovesToTheSuspendedPageAndBack();
    void wholeApplicationWindowHoldsEveryRoute();

private:
    // A student past the first profile, signed in, in the home shell.
    bool onboardedStudent(const char *name);
    static QString stamp(const QDateTime &t) { return t.toUTC().toString(Qt::ISODateWithMs); }

    ui::ScopedReducedMotion m_motion;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ManualTimers> m_timers;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
};

void TestServiceGates::init()
{
    kelvra::test::failOnPaintWarnings();
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-04T15:00:00Z"), Qt::ISODate));
    m_timers = std::make_unique<test::ManualTimers>(true);
    MaintenanceService::instance().resetForTests();
    MaintenanceService::instance().setTimerSource(m_timers.get());
    AccountStatusService::instance().resetForTests();
    AccountStatusService::instance().setTimerSource(m_timers.get());
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    m_app = std::make_unique<MyApp>();
    m_app->resize(1280, 800);
    m_app->show();
    QVERIFY(kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000));
}

void TestServiceGates::cleanup()
{
    m_app.reset();
    m_session.stop();
    MaintenanceService::instance().resetForTests();
    AccountStatusService::instance().resetForTests();
    m_timers.reset();
    m_clock.reset();
}

bool TestServiceGates::onboardedStudent(const char *name)
{
    if (m_session.signUp(LocalSession::email(name)).isEmpty()
        || !kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/onboarding"); }, 10000))
        return false;
    if (!m_session.setProfileColumns(Json{{"name", "Caio Lima"}, {"username", QString::fromLatin1(name)},
                                          {"onboarding_completed", true}, {"birth_month", 1}, {"birth_year", 2004}}))
        return false;
    auto refreshed = runTask(authGuardProvider().refresh());
    return refreshed.finished() && !refreshed.failed()
        && kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 10000);
}

void TestServiceGates::suspensionMovesToTheSuspendedPageAndBack()
{
    QVERIFY(onboardedStudent("caio"));
    const QString uid = SupabaseBackend::currentUserId();
    QCOMPARE(m_session.control(QStringLiteral("account_suspension"),
                               Json{{"user_id", uid}, {"code", "SUS-42"}, {"ends_at", stamp(Clock::now().addSecs(600))}}),
             200);
    // Nothing pushes the suspension to the app: the next request it makes is refused, and that
    // moves it. Under load the home's own background reads (the avatars' batch) may be that
    // request; otherwise this one is.
    if (appRouter().location() == QLatin1String("/hoje")) {
        auto refused = runTask(SupabaseBackend::client().rpc(QStringLiteral("fn_my_age_bracket")));
        QVERIFY(refused.failed());
    }
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/conta-suspensa"));
    QTRY_VERIFY(test::visibleNamed(m_app.get(), QStringLiteral("Conta suspensa")));
    appRouter().go(QStringLiteral("/hoje"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/conta-suspensa"));

    // The appeal, written on the page and sent: the card then says it was received.
    auto *page = m_app->findChild<AccountSuspendedScreen *>();
    QVERIFY(page);
    QTRY_VERIFY(page->currentLayout() && !page->currentLayout()->appealButtons().isEmpty());
    page->currentLayout()->appealButtons().first()->setFocus();
    QTest::keyClick(page->currentLayout()->appealButtons().first(), Qt::Key_Return);
    QTRY_VERIFY(m_app->findChild<AppealForm *>());
    AppealForm *form = m_app->findChild<AppealForm *>();
    form->editor()->setPlainText(QStringLiteral("Eu estava estudando com a minha turma e ninguém usou programa algum."));
    form->sendButton()->setFocus();
    QTest::keyClick(form->sendButton(), Qt::Key_Return);
    QTRY_VERIFY(!m_app->findChild<AppealForm *>());
    QTRY_VERIFY(page->currentLayout()->appealCard()->texts().first().startsWith(QStringLiteral("Recebemos sua apelação em ")));

    // Ten minutes on (and the two seconds after the end), the boundary timer brings it home.
    m_timers->advance(601'999);
    QCOMPARE(appRouter().location(), QStringLiteral("/conta-suspensa"));
    m_timers->advance(1);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    QTRY_VERIFY(AccountStatusService::instance().returnNotice().has_value());
    // The next home entry tells the student the account is back.
    m_timers->advance(EntryDialogChain::kDelay.count());
    QTRY_VERIFY(m_app->findChild<CustomDialog *>());
    QCOMPARE(m_app->findChild<CustomDialog *>()->accessibleName(), QStringLiteral("Sua conta voltou"));
}

void TestServiceGates::wholeApplicationWindowHoldsEveryRoute()
{
    QVERIFY(onboardedStudent("dani"));
    const QDateTime t = Clock::now();
    QCOMPARE(m_session.control(QStringLiteral("edge/status"),
                               Json{{"full", Json{{"id", "g-1"}, {"starts_at", stamp(t.addSecs(-60))}, {"ends_at", stamp(t.addSecs(900))},
                                                  {"title", "Manutenção geral"}}},
                                    {"features", Json::object()}}),
             204);
    // The app learns of it at its next refresh (a resume, past the network lock).
    m_timers->advance(3000);
    auto refreshed = runTask(MaintenanceService::instance().refresh(true));
    QVERIFY(refreshed.finished() && !refreshed.failed());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/manutencao"));
    for (const char *to : {"/hoje", "/questions", "/timer?modo=foco", "/config", "/conta-suspensa", "/manutencao/ai"}) {
        appRouter().go(QString::fromLatin1(to));
        QTRY_VERIFY(appRouter().location().startsWith(QLatin1String("/manutencao")));
    }
    QTRY_VERIFY(test::visibleNamed(m_app.get(), QStringLiteral("Manutenção")));

    // Its end (and a second) wakes the service without a request; the app goes home.
    m_timers->advance(897'999);
    QVERIFY(appRouter().location().startsWith(QLatin1String("/manutencao")));
    m_timers->advance(2);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
}

KELVRA_TEST_CLASS(TestServiceGates)
#include "tst_service_gates.moc"
