// The home-entry operator dialogs over the local backend's queue: the welcome dialog every
// new account gets, opened on its primary button after the press was answered; four queued
// with three shown on one entry; a dismissal answered as "dismiss" with the platform and
// version; a forced dialog that only its buttons close; an unsafe route that opens nothing;
// no request at all after a sign-in in this run; and the backend down.

#include "core/supabase/auth_guard_provider.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/pages/home/widgets/admin_dialog_notice.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/modal_route.h"
#include "shell_test_support.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::startTask;

class TestAdminDialogNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init();
    void cleanup();
    void welcomeDialogOpensTheNewsAfterItsAnswer();
    void threeOfFourOnOneEntry();
    void dismissalAnswersDismiss();
    void forcedDialogAndUnsafeRoute();
    void nothingAfterASignInThisRun();
    void backendDownGivesNothing();

private:
    [[nodiscard]] CustomDialog *openDialog() const { return m_nav->findChild<CustomDialog *>(); }
    [[nodiscard]] Json dialogs() const
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/admin_dialogs"), Json{{"user_id", m_uid}})
            .json["dialogs"];
    }
    bool queue(Json dialog)
    {
        dialog["user_id"] = m_uid;
        return m_session.control(QStringLiteral("admin_dialog"), dialog) == 200;
    }
    // Signed up in this run, then the application started again on the same session.
    void restoredStudent();

    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    std::unique_ptr<Navigator> m_nav;
    test::LocalSession m_session;
    QString m_uid;
};

void TestAdminDialogNotice::init()
{
    m_motion = std::make_unique<test::ScopedAppReducedMotion>();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(test::LocalSession::email("bia"));
    QVERIFY(!m_uid.isEmpty());
    // Onboarded on the server too: a profile read during a test must not send the student
    // back to "/onboarding" in place of the dialog's route.
    QVERIFY(m_session.setProfileColumns(Json{{"onboarding_completed", true}, {"name", "Bia"}, {"username", "bia"},
                                             {"birth_month", 1}, {"birth_year", 2000}}));
    // Read back now, so that the stored copy the restarted app starts from is onboarded too.
    auto refreshed = test::runTask(authGuardProvider().refresh());
    QVERIFY(refreshed.finished() && !refreshed.failed());
}

void TestAdminDialogNotice::cleanup()
{
    m_nav.reset();
    test::resetShellWorld();
    m_session.stop();
    m_motion.reset();
}

void TestAdminDialogNotice::restoredStudent()
{
    QVERIFY(authGuardProvider().signedInThisRun());
    QVERIFY2(m_session.restartApp(), qPrintable(m_session.error()));
    QVERIFY(!authGuardProvider().signedInThisRun());
    test::holdStudent();
    Router &router = appRouter();
    m_nav = std::make_unique<Navigator>(&router);
    m_nav->resize(1024, 768);
    test::showAndWait(m_nav.get());
    router.go(QStringLiteral("/hoje"));
    QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
}

void TestAdminDialogNotice::welcomeDialogOpensTheNewsAfterItsAnswer()
{
    restoredStudent();
    Router &router = appRouter();
    const int depth = router.depth();
    bool openWhenAnswered = false;
    connect(&m_session.backend(), &backend::LocalBackend::requestServed, this,
            [this, &openWhenAnswered](const QByteArray &, const QString &path, const QByteArray &, int) {
                if (path.endsWith(QLatin1String("/me_dialog_answer")))
                    openWhenAnswered = openDialog() != nullptr;
            });
    auto shown = startTask(AdminDialogNotice::maybeShow(m_nav.get(), authGuardProvider()));
    QTRY_VERIFY(openDialog());
    QCOMPARE(openDialog()->accessibleName(), QStringLiteral("Novidades e avisos em um só lugar"));
    QCOMPARE(openDialog()->primaryButton()->accessibleName(), QStringLiteral("Ver novidades"));
    QCOMPARE(openDialog()->secondaryButton()->accessibleName(), QStringLiteral("Agora não"));
    QTRY_COMPARE(readInt(dialogs()[0], "shown_count"), qint64(1));
    // The restarted app's own profile read (from the stored copy, made before onboarding)
    // may have replaced the held student meanwhile: hold it again before the route is pushed.
    test::holdStudent();
    test::clickWidget(openDialog()->primaryButton());
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    QVERIFY(openWhenAnswered);
    QTRY_COMPARE(router.depth(), depth + 1);
    QCOMPARE(router.currentState().location, QStringLiteral("/noticias-e-avisos"));
    const Json answered = dialogs()[0];
    QCOMPARE(readString(answered, "choice"), QStringLiteral("primary"));
    QCOMPARE(readString(answered, "platform"), QStringLiteral("windows"));
    QCOMPARE(readString(answered, "app_version"), QStringLiteral("4.5.0"));
}

void TestAdminDialogNotice::threeOfFourOnOneEntry()
{
    for (const char *title : {"Dois", "Três", "Quatro"})
        QVERIFY(queue(Json{{"title", title}, {"body", "Texto"}, {"primary", Json{{"label", "Ok"}}}}));
    restoredStudent();
    auto shown = startTask(AdminDialogNotice::maybeShow(m_nav.get(), authGuardProvider()));
    QStringList titles;
    for (int i = 0; i < 3; ++i) {
        QTRY_VERIFY(openDialog() && !titles.contains(openDialog()->accessibleName()));
        titles << openDialog()->accessibleName();
        test::clickWidget(openDialog()->primaryButton());
    }
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    QCOMPARE(titles, (QStringList{QStringLiteral("Novidades e avisos em um só lugar"), QStringLiteral("Dois"), QStringLiteral("Três")}));
    const Json rows = dialogs();
    QCOMPARE(rows.size(), size_t(4));
    QVERIFY(rows[3]["answered_at"].is_null());
    QCOMPARE(readInt(rows[3], "shown_count"), qint64(0));
    // The fourth waits for the next entry.
    auto next = startTask(AdminDialogNotice::maybeShow(m_nav.get(), authGuardProvider()));
    QTRY_VERIFY(openDialog());
    QCOMPARE(openDialog()->accessibleName(), QStringLiteral("Quatro"));
    test::clickWidget(openDialog()->primaryButton());
    QTRY_VERIFY(next.finished());
    KELVRA_AWAIT(none, AdminDialogNotice::maybeShow(m_nav.get(), authGuardProvider()));
    QVERIFY(!none.value());
}

void TestAdminDialogNotice::dismissalAnswersDismiss()
{
    restoredStudent();
    test::RequestLog log(m_session.backend());
    const int depth = appRouter().depth();
    auto shown = startTask(AdminDialogNotice::maybeShow(m_nav.get(), authGuardProvider()));
    QTRY_VERIFY(openDialog());
    QVERIFY(ui::ModalRoute::of(openDialog())->dismissible());
    ui::ModalRoute::of(openDialog())->close(); // a tap outside it
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    const std::vector<Json> answers = log.bodies(QStringLiteral("me_dialog_answer"));
    QCOMPARE(answers.size(), size_t(1));
    QCOMPARE(readString(answers[0], "p_choice"), QStringLiteral("dismiss"));
    QCOMPARE(readString(answers[0], "p_platform"), QStringLiteral("windows"));
    QCOMPARE(readString(answers[0], "p_app_version"), QStringLiteral("4.5.0"));
    QCOMPARE(appRouter().depth(), depth);
}

void TestAdminDialogNotice::forcedDialogAndUnsafeRoute()
{
    QVERIFY(queue(Json{{"title", "Obrigatório"}, {"body", "Leia"}, {"force", true},
                       {"primary", Json{{"label", "Abrir"}, {"action", "ROUTER"}, {"route", "/a/../config"}}}}));
    restoredStudent();
    const int depth = appRouter().depth();
    auto shown = startTask(AdminDialogNotice::maybeShow(m_nav.get(), authGuardProvider()));
    // The welcome dialog first: its secondary button answers and opens nothing.
    QTRY_VERIFY(openDialog() && openDialog()->accessibleName() == QStringLiteral("Novidades e avisos em um só lugar"));
    test::clickWidget(openDialog()->secondaryButton());
    QTRY_VERIFY(openDialog() && openDialog()->accessibleName() == QStringLiteral("Obrigatório"));
    QVERIFY(!ui::ModalRoute::of(openDialog())->dismissible());
    QVERIFY(!openDialog()->secondaryButton());
    // A route outside the safe rule: the press answers, nothing opens.
    test::clickWidget(openDialog()->primaryButton());
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    const Json rows = dialogs();
    QCOMPARE(readString(rows[0], "choice"), QStringLiteral("secondary"));
    QCOMPARE(readString(rows[1], "choice"), QStringLiteral("primary"));
    QCOMPARE(appRouter().depth(), depth);
}

void TestAdminDialogNotice::nothingAfterASignInThisRun()
{
    test::RequestLog log(m_session.backend());
    QVERIFY(authGuardProvider().signedInThisRun());
    auto window = test::windowOf(QSize(800, 600));
    test::showAndWait(window.get());
    KELVRA_AWAIT(shown, AdminDialogNotice::maybeShow(window.get(), authGuardProvider()));
    QVERIFY(!shown.value());
    QCOMPARE(log.count(QStringLiteral("me_dialog_next")), 0);
}

void TestAdminDialogNotice::backendDownGivesNothing()
{
    restoredStudent();
    m_session.backend().stop();
    KELVRA_AWAIT(shown, AdminDialogNotice::maybeShow(m_nav.get(), authGuardProvider()));
    QVERIFY(!shown.value());
    QVERIFY(!openDialog());
}

KELVRA_TEST_CLASS(TestAdminDialogNotice)
#include "tst_admin_dialog_notice.moc"
