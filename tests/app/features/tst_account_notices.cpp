// The home-entry account notices over the local backend's moderation controls: a warning
// and a return notice held together come one per entry, the warning first; "Fechar" waits
// for the acknowledgement and a failed one brings the warning back at the next entry; the
// return notice by how the suspension ended, with and without the moderators' message; an
// outside tap acknowledges it like "Entendi"; "Escolher username" opens the editor only
// for a profile with a username; nothing while the account is suspended.

#include "core/services/account_returned_notice.h"
#include "core/services/account_status_service.h"
#include "core/services/account_warning_notice.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/text_block_view.h"
#include "shell_test_support.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::startTask;

// Shared fixture: a test sets up the account's moderation state through m_session.control(), pulls
// it into AccountStatusService with refreshed(), then starts a notice over a window and drives the
// dialog. Every test gets its own session and sign-up, so nothing acknowledged in one shows up in
// the next.
class TestAccountNotices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init();
    void cleanup();
    void oneNoticePerEntryWarningFirst();
    void failedAcknowledgementKeepsTheWarning();
    void returnNoticeByHowItEnded_data();
    void returnNoticeByHowItEnded();
    void outsideTapAcknowledgesTheReturn();
    void chosenUsernameOpensTheEditor_data();
    void chosenUsernameOpensTheEditor();
    void nothingWhileSuspended();

private:
    // The control calls take times as UTC text with milliseconds; the fixed clock's instant
    // becomes "2026-05-04T15:00:00.000Z".
    static QString stamp(const QDateTime &t) { return t.toUTC().toString(Qt::ISODateWithMs); }
    bool refreshed();
    // A case that ran from two hours ago to an hour ago (its return notice is pending).
    bool endedCase(bool usernameReset = false);
    // Null when no dialog is open. It searches below m_window, so a dialog shown over m_nav is not
    // found here.
    [[nodiscard]] CustomDialog *openDialog() const { return m_window->findChild<CustomDialog *>(); }
    // The texts the open dialog shows under its title.
    [[nodiscard]] QStringList dialogTexts() const;

    // Held by pointer because the fixture object outlives a single test: init() and cleanup()
    // decide when the fixed clock and reduced motion begin and end.
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    std::unique_ptr<QWidget> m_window;
    // Set only by chosenUsernameOpensTheEditor(), the one test that needs real pages; it stays
    // null in the others.
    std::unique_ptr<Navigator> m_nav;
    test::LocalSession m_session;
    QString m_uid;
};

void TestAccountNotices::init()
{
    // The clock is fixed before anything else because the server's clock is copied from it below.
    // With both at the same instant, a case that endedCase() places an hour back is over for the
    // app and the server alike.
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-04T15:00:00Z"), Qt::ISODate));
    m_motion = std::make_unique<test::ScopedAppReducedMotion>();
    // The service is a singleton, so a status left from an earlier test would otherwise reach this
    // account.
    AccountStatusService::instance().resetForTests();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(m_session.setServerClock(stamp(Clock::now())));
    m_uid = m_session.signUp(test::LocalSession::email("rui"));
    QVERIFY(!m_uid.isEmpty());
    m_window = test::windowOf(QSize(800, 700));
    test::showAndWait(m_window.get());
}

void TestAccountNotices::cleanup()
{
    // The navigator was built on a pointer to the app router, so it has to go before
    // resetShellWorld() resets that router.
    m_nav.reset();
    m_window.reset();
    test::resetShellWorld();
    m_session.stop();
    AccountStatusService::instance().resetForTests();
    m_motion.reset();
    m_clock.reset();
}

// True only if both reads finished and a status is held. The last check matters because a read can
// finish without leaving a status, and the tests dereference status() right after.
bool TestAccountNotices::refreshed()
{
    // A forced refresh joins a read already in flight (the app's own, asked before the test
    // changed the case): that one ends first, then a read of the server as it is now.
    auto settled = test::runTask(AccountStatusService::instance().refresh());
    auto read = test::runTask(AccountStatusService::instance().refresh(true));
    return settled.finished() && read.finished() && AccountStatusService::instance().status().has_value();
}

// At the fixed 15:00 UTC the case runs from 13:00 to 14:00. With usernameReset the return notice
// also tells of the swapped username and offers a second button.
bool TestAccountNotices::endedCase(bool usernameReset)
{
    return m_session.control(QStringLiteral("account_suspension"),
                             Json{{"user_id", m_uid}, {"code", "SUS-3"}, {"starts_at", stamp(Clock::now().addSecs(-7200))},
                                  {"ends_at", stamp(Clock::now().addSecs(-3600))}, {"username_reset", usernameReset}})
        == 200;
}

// Empty when no dialog is open, so a caller that takes first() must have waited for openDialog().
// The texts come in the order findChildren() meets the views, which the exact comparisons rely on.
QStringList TestAccountNotices::dialogTexts() const
{
    QStringList out;
    if (CustomDialog *dialog = openDialog())
        for (auto *view : dialog->findChildren<ui::TextBlockView *>())
            out << view->text();
    return out;
}

void TestAccountNotices::oneNoticePerEntryWarningFirst()
{
    QVERIFY(endedCase());
    QCOMPARE(m_session.control(QStringLiteral("account_warning"), Json{{"user_id", m_uid}, {"message", "Evite spam no ranking."}}), 200);
    QVERIFY(refreshed());
    // The return notice is already pending while the warning is up, so the second half of the test
    // shows it was held back and not lost.
    QVERIFY(AccountStatusService::instance().returnNotice().has_value());

    // The first entry: the warning, which an outside tap cannot close.
    auto warning = startTask(AccountWarningNotice::maybeShow(m_window.get()));
    // The notice's task is still running here: it ends after the dialog is answered, so it was
    // started and not awaited. Awaiting it would block before the click.
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(), 15000);
    QVERIFY(!ui::ModalRoute::of(openDialog())->dismissible());
    QCOMPARE(openDialog()->accessibleName(), QStringLiteral("Advertência"));
    QCOMPARE(openDialog()->accessibleDescription(), QStringLiteral("Evite spam no ranking."));
    QCOMPARE(openDialog()->primaryButton()->accessibleName(), QStringLiteral("Fechar"));
    QVERIFY(!openDialog()->secondaryButton());
    test::clickWidget(openDialog()->primaryButton());
    // A true result means a notice was shown. The dialog may leave the tree a little after the
    // task ends, so its absence is polled for separately.
    QTRY_VERIFY(warning.finished());
    QVERIFY(warning.value());
    QVERIFY(!AccountStatusService::instance().warning());
    QTRY_VERIFY(!openDialog());

    // The next entry: no warning left, so the return notice.
    KELVRA_AWAIT(noWarning, AccountWarningNotice::maybeShow(m_window.get()));
    // Nothing to show means false at once, so this call can be awaited without a click.
    QVERIFY(!noWarning.value());
    auto returned = startTask(AccountReturnedNotice::maybeShow(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(), 15000);
    // A suspension that simply ran out gets the same body text as one lifted by a moderator.
    QCOMPARE(dialogTexts().first(), QStringLiteral("Tudo liberado de novo. Bons estudos, e lembre que as regras valem para todo mundo."));
    test::clickWidget(openDialog()->primaryButton());
    QTRY_VERIFY(returned.finished());
    QVERIFY(returned.value());
    // Both acknowledged on the server: a new read brings neither back.
    QVERIFY(refreshed());
    QVERIFY(!AccountStatusService::instance().status()->warning);
    QVERIFY(!AccountStatusService::instance().status()->returned);
}

void TestAccountNotices::failedAcknowledgementKeepsTheWarning()
{
    QCOMPARE(m_session.control(QStringLiteral("account_warning"), Json{{"user_id", m_uid}, {"message", "Linguagem ofensiva."}}), 200);
    QVERIFY(refreshed());
    auto shown = startTask(AccountWarningNotice::maybeShow(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(), 15000);
    // The backend goes down while the dialog is open: the warning has already been read, but its
    // acknowledgement cannot arrive. Stopping it before refreshed() would leave no warning to
    // show.
    m_session.backend().stop();
    test::clickWidget(openDialog()->primaryButton());
    QTRY_VERIFY(shown.finished());
    // Still true with the acknowledgement failed: the result says the notice was shown, not that
    // the server took the answer.
    QVERIFY(shown.value());
    QTRY_VERIFY(!openDialog());
    // No refresh is possible with the backend down, so this warning, and the dialog shown next,
    // come from what the service holds in memory.
    QCOMPARE(AccountStatusService::instance().warning()->message, QStringLiteral("Linguagem ofensiva."));
    // The next entry shows it again.
    auto again = startTask(AccountWarningNotice::maybeShow(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(), 15000);
    QCOMPARE(openDialog()->accessibleName(), QStringLiteral("Advertência"));
    QCOMPARE(openDialog()->accessibleDescription(), QStringLiteral("Linguagem ofensiva."));
    // A tap outside cannot close a warning, but the route can be closed from code. That lets the
    // task end before cleanup() destroys the window under it.
    ui::ModalRoute::of(openDialog())->close();
    QTRY_VERIFY(again.finished());
}

void TestAccountNotices::returnNoticeByHowItEnded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("texts");
    const QString sorry = QStringLiteral("Revisamos o seu caso e a suspensão não devia ter acontecido. Desculpa pelo transtorno.");
    const QString back = QStringLiteral("Tudo liberado de novo. Bons estudos, e lembre que as regras valem para todo mundo.");
    // "appeal_accepted" and "error" share the apology and its title; "moderator" and no kind share
    // the welcome back. A message adds a second text, wrapped in quotation marks, and without one
    // the list has a single entry.
    QTest::newRow("appeal accepted, message") << "appeal_accepted" << "Era um engano nosso." << "Sua suspensão foi revogada"
                                              << QStringList{sorry, QStringLiteral("\"Era um engano nosso.\"")};
    QTest::newRow("error, empty message") << "error" << "" << "Sua suspensão foi revogada" << QStringList{sorry};
    QTest::newRow("moderator, message") << "moderator" << "Volte com calma." << "Sua conta voltou"
                                        << QStringList{back, QStringLiteral("\"Volte com calma.\"")};
    QTest::newRow("no kind, no message") << "" << "" << "Sua conta voltou" << QStringList{back};
}

void TestAccountNotices::returnNoticeByHowItEnded()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    // No dates here: this suspension is ended by the lift call below, where endedCase() lets one
    // end by time.
    QCOMPARE(m_session.control(QStringLiteral("account_suspension"), Json{{"user_id", m_uid}, {"code", "SUS-8"}}), 200);
    Json lift{{"user_id", m_uid}};
    // An empty column leaves its field out of the request, so the last row sends the user id alone
    // and checks what the notice makes of a lift with no details.
    if (!kind.isEmpty())
        lift["lift_kind"] = kind;
    if (!message.isEmpty())
        lift["lift_message"] = message;
    QCOMPARE(m_session.control(QStringLiteral("account_suspension/lift"), lift), 200);
    QVERIFY(refreshed());
    auto shown = startTask(AccountReturnedNotice::maybeShow(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(), 15000);
    QCOMPARE(openDialog()->accessibleName(), title);
    // The whole list is compared, so a stray extra line, such as the one about a swapped username,
    // would fail the row.
    QCOMPARE(dialogTexts(), texts);
    QCOMPARE(openDialog()->primaryButton()->accessibleName(), QStringLiteral("Entendi"));
    QVERIFY(!openDialog()->secondaryButton());
    test::clickWidget(openDialog()->primaryButton());
    QTRY_VERIFY(shown.finished());
}

void TestAccountNotices::outsideTapAcknowledgesTheReturn()
{
    QVERIFY(endedCase());
    QVERIFY(refreshed());
    test::RequestLog log(m_session.backend());
    auto shown = startTask(AccountReturnedNotice::maybeShow(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(), 15000);
    QVERIFY(ui::ModalRoute::of(openDialog())->dismissible());
    ui::ModalRoute::of(openDialog())->close(); // what a tap on the barrier does
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    QVERIFY(!AccountStatusService::instance().returnNotice());
    // Exactly one request: closing the dialog must reach the server, not just clear the local
    // notice, and must not send the acknowledgement twice.
    QCOMPARE(log.count(QStringLiteral("me_account_ack_return")), 1);
    QVERIFY(refreshed());
    QVERIFY(!AccountStatusService::instance().status()->returned);
}

void TestAccountNotices::chosenUsernameOpensTheEditor_data()
{
    QTest::addColumn<QString>("username");
    QTest::newRow("provisional username") << "lia_2931";
    QTest::newRow("no username") << "";
}

void TestAccountNotices::chosenUsernameOpensTheEditor()
{
    QFETCH(QString, username);
    QVERIFY(m_session.setProfileColumns(Json{{"username", username}, {"onboarding_completed", true}}));
    QVERIFY(endedCase(true));
    QVERIFY(refreshed());
    // The guard's student is "ana", while the editor route expected below carries the username
    // from the server's profile columns. A notice that took the name from the guard would open
    // /profile/ana/edit and fail, and would open an editor in the row without a username.
    test::holdStudent();
    Router &router = appRouter();
    m_nav = std::make_unique<Navigator>(&router);
    m_nav->resize(800, 700);
    test::showAndWait(m_nav.get());
    router.go(QStringLiteral("/hoje"));
    QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
    // Measured once /hoje has settled, so a later difference of one can only come from the page
    // the button opens.
    const int depth = router.depth();

    auto shown = startTask(AccountReturnedNotice::maybeShow(m_nav.get()));
    const auto dialog = [this] { return m_nav->findChild<CustomDialog *>(); };
    QTRY_VERIFY(dialog());
    QVERIFY(dialog()->findChildren<ui::TextBlockView *>().size() >= 2);
    // The line is looked for among all the texts, so its position in the dialog does not matter.
    bool noted = false;
    for (auto *view : dialog()->findChildren<ui::TextBlockView *>())
        noted = noted || view->text() == QStringLiteral("O seu username foi trocado durante a suspensão. Escolha um novo agora, sem esperar a carência.");
    QVERIFY(noted);
    QCOMPARE(dialog()->primaryButton()->accessibleName(), QStringLiteral("Escolher username"));
    QCOMPARE(dialog()->secondaryButton()->accessibleName(), QStringLiteral("Entendi"));
    test::clickWidget(dialog()->primaryButton());
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    QVERIFY(!AccountStatusService::instance().returnNotice());
    // Without a username there is no profile address to build, so the button acknowledges the
    // notice and the page stack stays as it was.
    if (username.isEmpty()) {
        QCOMPARE(router.depth(), depth);
    } else {
        // One deeper, not merely elsewhere: the editor is pushed over /hoje, so going back returns
        // there. For "lia_2931" the location is /profile/lia_2931/edit.
        QTRY_COMPARE(router.depth(), depth + 1);
        QCOMPARE(router.currentState().location, QStringLiteral("/profile/") + username + QStringLiteral("/edit"));
    }
}

void TestAccountNotices::nothingWhileSuspended()
{
    QVERIFY(endedCase());
    QCOMPARE(m_session.control(QStringLiteral("account_warning"), Json{{"user_id", m_uid}, {"message", "Aviso."}}), 200);
    // A second suspension, given no end, now runs on top of the ended one and the warning.
    QCOMPARE(m_session.control(QStringLiteral("account_suspension"), Json{{"user_id", m_uid}}), 200);
    QVERIFY(refreshed());
    QVERIFY(AccountStatusService::instance().isSuspended());
    // Both notices are present in the status, so the two false results below come from the
    // suspension and not from having nothing to show.
    QVERIFY(AccountStatusService::instance().status()->warning);
    QVERIFY(AccountStatusService::instance().status()->returned);
    KELVRA_AWAIT(warning, AccountWarningNotice::maybeShow(m_window.get()));
    KELVRA_AWAIT(returned, AccountReturnedNotice::maybeShow(m_window.get()));
    QVERIFY(!warning.value());
    QVERIFY(!returned.value());
    QVERIFY(!openDialog());
}

KELVRA_TEST_CLASS(TestAccountNotices)
#include "tst_account_notices.moc"
