// The join screen against the local backend over loopback, as a table of who looks
// (signed in or out) and what the preview finds (a waiting, full, counting-down or
// running room; an unknown code; "age_restricted" and a broken connection from the
// failure controls) → the chips, the participants' colour, the action area or the error
// view. Then the flows: the signed-out round trip through sign-in with the one pending
// slot, a join that replaces the page, a double tap sending one join, a refused join
// keeping the page without a reload, a retry from the error view, and a page closed
// while its join runs.

#include "core/services/cloudflare_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/router/app_router.h"
#include "features/screens/simulations/controllers/room_join_controller.h"
#include "features/screens/simulations/widgets/join/join_detail_item.h"
#include "features/screens/simulations/widgets/join/join_error_view.h"
#include "features/screens/simulations/widgets/join/join_invitation_view.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "join_router_fixture.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"
#include "support/backend_controls.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"
#include "support/toast_log.h"

#include <QTest>
#include <memory>

using namespace kelvra;

namespace {

// The same path serves two uses: failNext arms a reply for it, and receivedRequests proves that no
// second preview was asked for.
const QString kScreenPreviews = QStringLiteral("/edge/simulations/preview");
const QString kScreenJoins = QStringLiteral("/rest/v1/rpc/join_room");

// UTC with milliseconds, relative to this process's clock; a negative argument lies in the past.
// prepare passes 300 and -300 to set the server's clock ahead or behind.
QString screenIsoIn(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs);
}

} // namespace

// Each test gets a new backend session from init. A test first builds its room with prepare, which
// also signs Ana in and arms failures, and then mounts the page with open. That order matters
// because opening the page is what sends the preview request. The hosted room stays in m_hosted so
// the flows can compare its id with the router's location.
class TestJoinRoomScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadJoinFonts()); }
    void init()
    {
        QVERIFY2(test::startJoinSession(m_session), qPrintable(m_session.error()));
        m_still = std::make_unique<ui::ScopedReducedMotion>();
    }
    void cleanup()
    {
        // The page and its router go first, while the services and the backend they talk to are
        // still there; the session stops last.
        m_fixture.reset();
        m_still.reset();
        // The service is a process-wide singleton, so what it holds would otherwise carry over
        // into the next test's new session.
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    void whatThePageShows_data()
    {
        // "chips" holds the chip keys joined by spaces. "action" is the button label with + for
        // enabled or - for disabled, then each text after " | ". "error" is colour, title, message
        // and button labels. An empty "error" means the invitation is expected, and a filled one
        // makes the chips, colour and action columns irrelevant.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("chips");
        QTest::addColumn<bool>("orangeMembers");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("error");
        const QString signIn = QStringLiteral("Criar conta / Entrar+ | Você precisa de uma conta para participar.\nEm segundos você já estará na sala!");
        QTest::newRow("out, waiting") << false << "waiting" << "" << false << signIn << "";
        QTest::newRow("out, running: still sign-in") << false << "running" << "started" << true << signIn << "";
        QTest::newRow("in, waiting") << true << "waiting" << "" << false << "Entrar na Sala+" << "";
        QTest::newRow("in, full") << true << "full" << "full" << true
                                  << "Entrar na Sala- | Sala cheia. Aguarde uma vaga ou contate o host." << "";
        // Both this row and the running one have a full room that the host has started; only the
        // server clock set in prepare differs. While the countdown runs the button stays enabled
        // in spite of the full chip.
        QTest::newRow("in, full and counting down") << true << "countdown" << "countdown full" << true << "Entrar na Sala+" << "";
        QTest::newRow("in, running and full") << true << "running" << "started" << true
                                              << "Ir para Simulados | A prova já começou. Não é possível entrar agora." << "";
        QTest::newRow("in, unknown code") << true << "unknown" << "" << false << ""
                                          << "red | Sala não encontrada | Esta sala não existe ou já foi encerrada.\nVerifique o link e tente "
                                             "novamente. | Meus Simulados, Tentar novamente";
        QTest::newRow("out, unknown code") << false << "unknown" << "" << false << ""
                                           << "red | Sala não encontrada | Esta sala não existe ou já foi encerrada.\nVerifique o link e tente "
                                              "novamente. | Tentar novamente";
        QTest::newRow("in, age rule") << true << "age" << "" << false << ""
                                      << "gold | Sala em grupo indisponível | Deu algum problema. Tenta de novo. | Criar simulado solo";
        QTest::newRow("out, age rule") << false << "age" << "" << false << ""
                                       << "gold | Sala em grupo indisponível | Deu algum problema. Tenta de novo. | ";
        QTest::newRow("in, no connection") << true << "offline" << "" << false << ""
                                           << "red | Sala indisponível | Sem conexão. Confere sua internet e tenta de novo. | Meus Simulados, "
                                              "Tentar novamente";
    }
    void whatThePageShows()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, room);
        QFETCH(QString, chips);
        QFETCH(bool, orangeMembers);
        QFETCH(QString, action);
        QFETCH(QString, error);
        const QString code = prepare(room, signedIn);
        // An empty code means some setup step failed, so the row stops here instead of judging a
        // page for a half-built room.
        QVERIFY(!code.isEmpty());
        JoinRoomScreen *screen = open(code, 390);
        QVERIFY(screen);
        // The preview arrives through the event loop, so the test waits for loading to end. The
        // view checks after it are made once, without retrying.
        QTRY_VERIFY(!screen->showsLoading());
        if (!error.isEmpty()) {
            QVERIFY(screen->errorView());
            QVERIFY(!screen->invitationView());
            const JoinErrorTexts &t = screen->errorView()->texts();
            // Everything visible is flattened into one string, so a mismatch shows the whole view.
            // With no buttons the joined labels are empty, which is why the signed-out age row
            // ends in " | ". The four-argument arg() fills all places in one pass, so a percent
            // sign inside a message is not taken for a placeholder.
            QCOMPARE(QStringLiteral("%1 | %2 | %3 | %4").arg(t.gold ? "gold" : "red", t.title, t.message,
                                                              screen->errorView()->buttonLabels().join(QStringLiteral(", "))),
                     error);
            return;
        }
        JoinInvitationView *view = screen->invitationView();
        QVERIFY(view);
        // The order of the chips counts too: "countdown full" would not match "full countdown".
        QCOMPARE(view->chipKeys().join(QLatin1Char(' ')), chips);
        const QList<JoinDetailItem *> &details = view->details();
        // The size is checked first because at() must not be given an index outside the list; a
        // failed QCOMPARE leaves the function.
        QCOMPARE(details.size(), qsizetype(4));
        QCOMPARE(details.at(0)->text(), QStringLiteral("5 questões"));
        QCOMPARE(details.at(1)->text(), QStringLiteral("30min"));
        // Comparing two booleans checks both directions: the warning colour must be there in the
        // orange rows and must be absent in the others.
        QCOMPARE(details.at(2)->color() == ui::color::Warning.color(), orangeMembers);
        QCOMPARE(details.at(3)->text(), code);
        // Rebuilds the "action" column. For the full room the disabled button gives "Entrar na
        // Sala-" and the text adds " | Sala cheia. ...". For the running room there is no primary
        // button, so the other button's label is used and carries no sign.
        QString shown;
        if (JoinPrimaryButton *b = view->primaryButton())
            shown = b->label() + (b->enabledForTaps() ? QStringLiteral("+") : QStringLiteral("-"));
        else if (view->simulationsButton())
            shown = QStringLiteral("Ir para Simulados");
        for (const QString &t : view->actionTexts())
            shown += QStringLiteral(" | ") + t;
        QCOMPARE(shown, action);
    }

    // Signed out: the page is remembered (unless a location is already) and sign-in
    // opens; signed in afterwards, the remembered page shows the way in.
    void signedOutRoundTrip_data()
    {
        QTest::addColumn<QString>("earlier");
        // "%1" is replaced by the room's code when compared; the row without a placeholder is
        // compared as it stands.
        QTest::addColumn<QString>("kept");
        QTest::newRow("nothing remembered") << "" << "/simulations/join/%1";
        QTest::newRow("an earlier location stays") << "/profile/bia/conquistas" << "/profile/bia/conquistas";
    }
    void signedOutRoundTrip()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, kept);
        const QString code = prepare(QStringLiteral("waiting"), false);
        if (!earlier.isEmpty())
            authGuardProvider().savePendingDeepLink(earlier);
        JoinRoomScreen *screen = open(code, 1024);
        QVERIFY(screen);
        QTRY_VERIFY(screen->invitationView());
        test::tap(screen->invitationView()->primaryButton());
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/auth"));
        // Nothing lies beneath the sign-in page, so it has taken the invitation's place instead of
        // being pushed on top of it.
        QVERIFY(!m_fixture->router->canPop());
        // An empty slot becomes an empty string, which fails the comparison with a readable
        // message instead of reading an optional that holds nothing.
        QCOMPARE(authGuardProvider().pendingDeepLink().value_or(QString()), kept.arg(code));
        if (!earlier.isEmpty())
            return;
        // The invitation page is gone (not merely covered) before the new one is looked for.
        QPointer<JoinRoomScreen> first(screen);
        QTRY_VERIFY(!first);
        // Signing up on the session signs the app itself in. People made with signUpRoomPeer, such
        // as Bia in prepare, leave the app's own user as it was.
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        // The test takes the link from the slot and navigates itself, so this proves that the
        // remembered location works, not that the sign-in page redirects.
        m_fixture->router->go(authGuardProvider().consumePendingDeepLink().value_or(QString()));
        JoinRoomScreen *back = nullptr;
        // The page is looked up again on every poll because the router builds a new one; the &&
        // keeps invitationView() from being called on null.
        QTRY_VERIFY((back = m_fixture->nav->findChild<JoinRoomScreen *>()) && back->invitationView());
        QCOMPARE(back->invitationView()->actionCase(), JoinActionCase::join);
    }

    void joinReplacesThePageOnce()
    {
        const QString code = prepare(QStringLiteral("waiting"), true);
        JoinRoomScreen *screen = open(code, 1440);
        QVERIFY(screen);
        QTRY_VERIFY(screen->invitationView());
        // The log is emptied after the page has loaded, so the count at the end covers just the
        // joins sent from here on.
        QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
        JoinPrimaryButton *button = screen->invitationView()->primaryButton();
        test::tap(button);
        // Checked without waiting: the label and the disabled state must change within the tap
        // itself, or a quick second tap could still get through.
        QCOMPARE(button->label(), QStringLiteral("Entrando..."));
        QVERIFY(!button->enabledForTaps());
        test::tap(button);
        // Calls the handler directly, past the disabled button, so the screen's own guard has to
        // stop the second join as well.
        auto again = test::startTask(screen->handleJoin());
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/simulations/room/") + m_hosted.roomId);
        QVERIFY(!m_fixture->router->canPop());
        // Counted once the lobby is reached, so the first join has been answered; three attempts
        // must have left one request.
        QCOMPARE(int(test::receivedRequests(m_session.backend().baseUrl(), kScreenJoins).size()), 1);
        // The extra call must also run to its end, even though its page has been replaced in the
        // meantime.
        QTRY_VERIFY(again.finished());
    }

    void refusedJoinKeepsThePage()
    {
        // Two places, one of them the host's, leave a single free one. The preview therefore shows
        // an open room with an enabled button.
        const QString code = prepare(QStringLiteral("waiting"), true, 2);
        JoinRoomScreen *screen = open(code, 390);
        QVERIFY(screen);
        QTRY_VERIFY(screen->invitationView());
        // The last place goes to someone else after the preview came.
        const test::RoomPeer caio = test::signUpRoomPeer(m_session, "caio", QStringLiteral("Caio"));
        QVERIFY(readBool(test::roomPeerRpc(m_session, caio, "join_room", Json{{"p_code", code}}), "success"));
        // Drops the page's own preview request and Caio's join from the log, so a preview found
        // later could only be a reload.
        QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
        test::ToastLog toasts(m_fixture->nav.get());
        test::tap(screen->invitationView()->primaryButton());
        QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Sala cheia. Não tem mais vaga.")});
        QVERIFY(screen->invitationView()->primaryButton()->enabledForTaps());
        // The room is full by now, yet no "full" chip appears: the page keeps the preview it had
        // and leaves the refusal to the toast.
        QCOMPARE(screen->invitationView()->chipKeys(), QStringList{});
        QVERIFY(test::receivedRequests(m_session.backend().baseUrl(), kScreenPreviews).empty());
        QCOMPARE(m_fixture->router->location(), QStringLiteral("/simulations/join/") + code);
    }

    void retryFromTheErrorView()
    {
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        m_hosted = test::hostGroupRoom(m_session, "hugo", 6);
        // Arms a failure for the next preview only. The page's first request gets the 500, and the
        // retry reaches the real answer for the same code.
        QVERIFY(test::failNext(m_session, kScreenPreviews, 500, Json{{"error", "boom"}}));
        JoinRoomScreen *screen = open(m_hosted.code, 390);
        QVERIFY(screen);
        QTRY_VERIFY(screen->errorView());
        QCOMPARE(screen->errorView()->texts().title, QStringLiteral("Sala indisponível"));
        test::tap(screen->errorView()->button(QStringLiteral("Tentar novamente")));
        QTRY_VERIFY(screen->invitationView());
        QCOMPARE(screen->invitationView()->actionCase(), JoinActionCase::join);
        test::tap(screen->invitationView()->primaryButton());
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/simulations/room/") + m_hosted.roomId);
    }

    void closedWhileJoining()
    {
        const QString code = prepare(QStringLiteral("waiting"), true);
        JoinRoomScreen *screen = open(code, 390);
        QVERIFY(screen);
        QTRY_VERIFY(screen->invitationView());
        test::ToastLog toasts(m_fixture->nav.get());
        QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
        QPointer<JoinRoomScreen> alive(screen);
        test::tap(screen->invitationView()->primaryButton());
        // Leaves right after the tap, with no wait in between, so the page goes away while its
        // join is still running.
        m_fixture->router->go(QStringLiteral("/simulations"));
        QTRY_VERIFY(!alive);
        // Shows that the join did go out; without this, the silence checked below could simply
        // mean that nothing was sent.
        QTRY_VERIFY(!test::receivedRequests(m_session.backend().baseUrl(), kScreenJoins).empty());
        // A complete later round trip gives the join's reply time to arrive. Only then do the
        // missing toast and the unchanged location show that the reply was dropped.
        auto later = test::runTask(SimulationService::instance().getRoom(m_hosted.roomId));
        QVERIFY(later.finished());
        QCOMPARE(toasts.shown, QStringList{});
        QCOMPARE(m_fixture->router->location(), QStringLiteral("/simulations"));
    }

private:
    // The room of a row; its code ("unknown": a code nobody has). signedIn: Ana is.
    QString prepare(const QString &room, bool signedIn, qint64 places = 0)
    {
        // The clock is moved before the room is started, so the same start_room call yields a
        // countdown (300 seconds ahead) or a running exam (300 seconds behind).
        if (room == QLatin1String("countdown") && !m_session.setServerClock(screenIsoIn(300)))
            return {};
        if (room == QLatin1String("running") && !m_session.setServerClock(screenIsoIn(-300)))
            return {};
        // The countdown and running rooms are filled as well, which lets their rows show what
        // takes precedence over a full room.
        const bool full = room == QLatin1String("full") || room == QLatin1String("countdown") || room == QLatin1String("running");
        // An explicit number of places wins. Otherwise a full room gets 2, for the host and Bia,
        // and the rest get 6, which leaves Ana a free place.
        m_hosted = test::hostGroupRoom(m_session, "hugo", places ? places : full ? 2 : 6);
        if (m_hosted.code.isEmpty())
            return {};
        if (full) {
            const test::RoomPeer bia = test::signUpRoomPeer(m_session, "bia", QStringLiteral("Bia"));
            if (!readBool(test::roomPeerRpc(m_session, bia, "join_room", Json{{"p_code", m_hosted.code}}), "success"))
                return {};
        }
        // Starting comes after Bia's join, so both places are taken before the room leaves its
        // waiting state.
        if ((room == QLatin1String("countdown") || room == QLatin1String("running"))
            && !readBool(test::roomPeerRpc(m_session, m_hosted.host, "start_room", Json{{"p_room_id", m_hosted.roomId}}), "success"))
            return {};
        if (signedIn && m_session.signUp(test::LocalSession::email("ana")).isEmpty())
            return {};
        // A 200 reply that says no: the request succeeds and the refusal is in the body, unlike
        // the 503 of the offline row. Both are armed last and meet the first preview the page asks
        // for.
        if (room == QLatin1String("age")
            && !test::failNext(m_session, kScreenPreviews, 200, Json{{"success", false}, {"error", "age_restricted"}}))
            return {};
        if (room == QLatin1String("offline") && !test::failNext(m_session, kScreenPreviews, 503, Json{{"error", "down"}}))
            return {};
        // A room is hosted for this row too, but the page is given a different six-character code,
        // so the lookup itself has to fail.
        return room == QLatin1String("unknown") ? QStringLiteral("QQ00QQ") : m_hosted.code;
    }

    // Returns null if the window does not show or no page turns up within five seconds, so callers
    // check the result first. Going through the router means the route builds the page and takes
    // the code from the path.
    JoinRoomScreen *open(const QString &code, int width)
    {
        m_fixture = std::make_unique<test::JoinRouterFixture>();
        if (!m_fixture->show(width))
            return nullptr;
        m_fixture->router->go(QStringLiteral("/simulations/join/") + code);
        JoinRoomScreen *screen = nullptr;
        (void)test::waitUntil([&] { return (screen = m_fixture->nav->findChild<JoinRoomScreen *>()) != nullptr; }, 5000);
        return screen;
    }

    // Declared first and so destroyed last: if cleanup did not run, the fixture and its widgets
    // would still go before the session.
    test::LocalSession m_session;
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<test::JoinRouterFixture> m_fixture;
    test::HostedRoom m_hosted;
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp; without it
// the class would have no meta-object code to link.
KELVRA_TEST_CLASS(TestJoinRoomScreen)
#include "tst_join_room_screen.moc"
