// The guardian link from both sides over a fresh data file: a 13-year-old invites, the
// mailed token is viewed and accepted, the guardian signs in with the answered token hash
// (and later with a mailed code), sets a daily limit that the student's status then
// shows, and ends the link, which the student reads as ended by the guardian.

#include "e2e_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "shell/my_app.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/services/guardian_panel_service.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "app/features/user/guardian/guardian_test_support.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/test_paths.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

class TestGuardianFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    void init() { kelvra::test::failOnPaintWarnings(); }
    void cleanup()
    {
        m_app.reset();
        m_session.stop();
        m_clock.reset();
    }
    void inviteAcceptLimitAndEnd();

private:
    bool signInStudent(const QString &email)
    {
        return m_session.signIn(email)
            && kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 10000);
    }

    ui::ScopedReducedMotion m_motion;
    std::unique_ptr<ScopedFixedClock> m_clock;
    QTemporaryDir m_dataDir;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
};

void TestGuardianFlow::inviteAcceptLimitAndEnd()
{
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
    m_session.useDataFile(m_dataDir.filePath(QStringLiteral("backend.sqlite")));
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_app = std::make_unique<MyApp>();
    m_app->resize(1024, 768);
    m_app->show();
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    // A 13-year-old past the first profile invites a guardian.
    const QString student = LocalSession::email("bia");
    QVERIFY(!m_session.signUp(student).isEmpty());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
    QVERIFY(m_session.setProfileColumns(Json{{"name", "Bia Souza"}, {"username", "bia"}, {"onboarding_completed", true},
                                             {"birth_month", 1}, {"birth_year", 2013}}));
    QVERIFY(runTask(authGuardProvider().refresh()).finished());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    auto invited = runTask(GuardianStatusService::instance().invite(QStringLiteral("marta@kelvra.test")));
    QVERIFY2(invited.finished() && !invited.failed(), qPrintable(invited.error()));
    QVERIFY(m_session.signOut());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    // The mailed token is viewed and accepted; the answered hash signs the guardian in,
    // and the router keeps the guardian under "/responsavel".
    const QString token = kelvra::test::newestMail(m_session, QStringLiteral("marta@kelvra.test")).value("t");
    QCOMPARE(token.size(), 43);
    GuardianPanelService &service = GuardianPanelService::instance();
    auto view = runTask(service.viewInvite(token));
    QVERIFY(view.finished() && !view.failed());
    QVERIFY(view.value().isOpen());
    QCOMPARE(view.value().username, QStringLiteral("bia"));
    auto accepted = runTask(service.acceptInvite(QStringLiteral(" Marta Souza "), token));
    QVERIFY2(accepted.finished() && !accepted.failed() && accepted.value(), qPrintable(accepted.error()));
    auto signedIn = runTask(service.verifyTokenHash(*accepted.value()));
    QVERIFY2(signedIn.finished() && !signedIn.failed(), qPrintable(signedIn.error()));
    m_session.remember(SupabaseBackend::currentUserId());
    QTRY_VERIFY(authGuardProvider().isGuardianAccount());
    QTRY_VERIFY(appRouter().location().startsWith(QLatin1String("/responsavel")));

    // The panel's controller sets an hour a day.
    auto controller = GuardianPanelController::create();
    QVERIFY(runTask(controller->load()).finished());
    QCOMPARE(controller->overview()->name, QStringLiteral("Marta Souza"));
    QCOMPARE(controller->overview()->teens.size(), 1);
    QVERIFY(controller->detail());
    auto saved = runTask(controller->setControl(QStringLiteral("daily_limit_minutes"), 60));
    QVERIFY(saved.finished());
    QCOMPARE(saved.value(), std::optional<QString>());
    QCOMPARE(controller->detail()->controls.dailyLimitMinutes, std::optional<qint64>(60));
    QVERIFY(runTask(controller->signOut()).finished());
    controller->dispose();
    // Signed out, the guardian entry stays open to visitors; the student comes in from
    // the sign-in page.
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());
    appRouter().go(QStringLiteral("/auth"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    // The student's status shows the limit and the guardian's name.
    QVERIFY(signInStudent(student));
    auto status = runTask(GuardianStatusService::instance().refresh(true));
    QVERIFY(status.finished() && status.value());
    QCOMPARE(status.value()->controls->dailyLimitMinutes, std::optional<int>(60));
    QCOMPARE(status.value()->link->guardianName, QStringLiteral("Marta Souza"));
    QVERIFY(m_session.signOut());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    // Back with a mailed code, the guardian ends the link.
    QVERIFY(runTask(service.requestLoginCode(QStringLiteral("marta@kelvra.test"))).finished());
    const QString code = kelvra::test::newestMail(m_session, QStringLiteral("marta@kelvra.test")).code;
    auto byCode = runTask(service.verifyCode(QStringLiteral("Marta@Kelvra.test"), code));
    QVERIFY2(byCode.finished() && !byCode.failed(), qPrintable(byCode.error()));
    QTRY_VERIFY(appRouter().location().startsWith(QLatin1String("/responsavel")));
    controller = GuardianPanelController::create();
    QVERIFY(runTask(controller->load()).finished());
    auto ended = runTask(controller->endLink());
    QCOMPARE(ended.value(), std::optional<QString>());
    QVERIFY(controller->overview()->teens.isEmpty());
    QCOMPARE(controller->overview()->recentlyEnded.size(), 1);
    QVERIFY(runTask(controller->signOut()).finished());
    controller->dispose();
    // Signed out, the guardian entry stays open to visitors; the student comes in from
    // the sign-in page.
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());
    appRouter().go(QStringLiteral("/auth"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    QVERIFY(signInStudent(student));
    auto after = runTask(GuardianStatusService::instance().refresh(true));
    QVERIFY(after.finished() && after.value());
    QVERIFY(!after.value()->link);
    QCOMPARE(after.value()->lastEndedReason, std::optional<QString>(QStringLiteral("guardian")));
}

KELVRA_TEST_CLASS(TestGuardianFlow)
#include "tst_guardian_flow.moc"
