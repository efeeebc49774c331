// The lobby against the local backend over loopback, with other students acting through
// their own tokens: the host's, a member's and a solo student's views at 1023 and 1024
// px; peers joining, leaving and being removed while the channel is up, with no poll;
// a refused removal; the start with free places (dismissed, declined, confirmed through
// the countdown, its sound and one exam); and a room already running.

#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "features/screens/simulations/controllers/room_edit_controller.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_share_helper.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/lobby/lobby_code_display.h"
#include "features/screens/simulations/widgets/lobby/room_edit_sheet.h"
#include "features/screens/simulations/widgets/lobby/room_edit_stepper.h"
#include "features/screens/simulations/widgets/lobby/wait_option_tile.h"
#include "lobby_test_support.h"
#include "platform/async/clock.h"
#include "platform/system/clipboard.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/multi_test.h"
#include "support/recording_audio_players.h"
#include "support/toast_log.h"

#include <QTest>
#include <memory>

using namespace kelvra;

namespace {

// Drives the wait screen from its first view to the opening of the exam, checking what it shows
// against what its controller holds and what the backend received. Tests open a room through the
// fixture, wait until the room's channel is up where live changes matter, and then act as the user
// by tapping or as other students by RPC. Time is moved by hand: the fixture's timers run the
// countdown and the fallback poll, and fixed clocks keep server and device in step. The paths here
// pick requests out of the backend's log, which is cleared at a known moment so that later counts
// mean something.
const QString kWaitMemberReads = QStringLiteral("/rest/v1/simulation_room_members");
// Also the path that is slowed down in the test of the late read.
const QString kWaitRoomReads = QStringLiteral("/rest/v1/simulation_rooms");
const QString kWaitStarts = QStringLiteral("/rest/v1/rpc/start_room");

} // namespace

// Rows share no room or user: init starts a new session for each, and the screen lives only as
// long as that row's fixture.
class TestSimulationWaitScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadJoinFonts()); }
    void init()
    {
        // A failed start ends init here, and QtTest then skips the test function instead of
        // running it without a backend.
        QVERIFY2(test::startJoinSession(m_session), qPrintable(m_session.error()));
        SimulationClock::reset();
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_fixture = std::make_unique<test::LobbyFixture>();
    }
    void cleanup()
    {
        // The screen must go before the session stops, or it would see the backend vanish during
        // teardown.
        m_fixture.reset();
        m_still.reset();
        SimulationClock::reset();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    // Three roles by two widths give six rows, named like "host at 1023".
    void viewsByRoleAndWidth_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("width");
        for (const char *role : {"host", "member", "solo"})
            for (const int width : {1023, 1024})
                QTest::addRow("%s at %d", role, width) << QString::fromLatin1(role) << width;
    }
    void viewsByRoleAndWidth()
    {
        QFETCH(QString, role);
        QFETCH(int, width);
        // The solo student counts as a host too: only "member" makes this false, so the host
        // checks below also cover the solo row.
        const bool host = role != QLatin1String("member");
        const bool solo = role == QLatin1String("solo");
        const bool wide = width >= 1024;
        // A room with one place is what makes the lobby solo; the group host gets four places.
        const QString room = host ? test::ownLobbyRoom(m_session, solo ? 1 : 4) : test::joinedLobbyRoom(m_session).roomId;
        QVERIFY(!room.isEmpty());
        SimulationWaitScreen *s = m_fixture->open(room, width);
        QVERIFY(s);
        QTRY_VERIFY(s->shownRoom() && !s->showsLoading());
        // A host starts out alone in the list, while a member finds the room's host there and
        // makes two.
        QTRY_COMPARE(s->controller()->members().size(), host ? 1 : 2);
        // 1024 is the first width with the desktop layout; at 1023 desktopLayout() must be null.
        QCOMPARE(s->desktopLayout() != nullptr, wide);
        QCOMPARE(s->appBar()->isFeatureBar(), wide);
        const QStringList barActions = solo ? QStringList{} : QStringList{"Copiar link de convite", "Opções da sala"};
        if (wide) {
            QStringList labels;
            for (QWidget *b : s->appBar()->desktopActionButtons())
                labels << b->accessibleName();
            // The inner parentheses keep the comma between the two labels from being read as a
            // separator of the macro's arguments.
            QCOMPARE(labels, solo ? QStringList{} : (QStringList{"Compartilhar", "Opções da sala"}));
            WaitDesktopLayout *d = s->desktopLayout();
            // The group layout has no status header; the solo one has nothing else.
            QCOMPARE(d->statusHeader() != nullptr, solo);
            QCOMPARE(d->codeDisplay() != nullptr, !solo);
            QCOMPARE(d->sidebar() != nullptr, !solo);
            QCOMPARE(d->banner() != nullptr, !solo);
            QVERIFY(d->infoCard());
            if (!solo) {
                QCOMPARE(d->waitingBanner() != nullptr, !host);
                QCOMPARE(d->banner()->showsHostBadge(), host);
                QCOMPARE(d->codeDisplay()->action(QStringLiteral("Novo código")) != nullptr, host);
                // The badge reads people present / places, so a host alone in a room for four
                // gives "1 / 4" and a joined member "2 / 4".
                QCOMPARE(d->sidebar()->badge()->text(), host ? QStringLiteral("1 / 4") : QStringLiteral("2 / 4"));
            }
        } else {
            QCOMPARE(s->compactActions(), barActions);
            QVERIFY(s->statusHeader());
            QVERIFY(s->infoCard());
            QCOMPARE(s->codeDisplay() != nullptr, !solo);
            QCOMPARE(s->membersList() != nullptr, !solo);
            if (!solo)
                QCOMPARE(s->codeDisplay()->action(QStringLiteral("Novo código")) != nullptr, host);
        }
        // Members get the bar as well, but it shows the waiting state in place of the start
        // button.
        LobbyHostControls *bar = s->hostControls();
        QVERIFY(bar && bar->isVisibleTo(s));
        QCOMPARE(bar->waitingShown(), !host);
        if (host)
            QCOMPARE(bar->startButton()->label(), solo ? QStringLiteral("Iniciar Simulado") : QStringLiteral("Iniciar para Todos"));
    }

    // Peers change the room while the request log shows whether the screen read the tables again.
    // The log is cleared once the opening reads are over, and the counts at the end must still be
    // zero.
    void peersFollowTheChannel()
    {
        const QString room = test::ownLobbyRoom(m_session, 4);
        QVERIFY(!room.isEmpty());
        SimulationWaitScreen *s = m_fixture->open(room, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->membersList());
        const QString code = s->shownRoom()->code;
        const QUrl base = m_session.backend().baseUrl();
        // The channel's first report asks for a catch-up read of the room and its members: it
        // must reach the server before the log is cleared, or it would count as a poll below.
        QTRY_COMPARE(test::receivedRequests(base, kWaitRoomReads).size(), std::size_t(2));
        // Two reads each: the one made on opening and the catch-up one.
        QTRY_COMPARE(test::receivedRequests(base, kWaitMemberReads).size(), std::size_t(2));
        QVERIFY(test::clearReceivedRequests(base));
        const test::RoomPeer bia = test::signUpRoomPeer(m_session, "bia", QStringLiteral("Bia Souza"));
        const test::RoomPeer caio = test::signUpRoomPeer(m_session, "caio", QStringLiteral("Caio Lima"));
        QVERIFY(readBool(test::roomPeerRpc(m_session, bia, "join_room", Json{{"p_code", code}}), "success"));
        QTRY_COMPARE(test::lobbyTileNames(s).size(), 2);
        QVERIFY(readBool(test::roomPeerRpc(m_session, caio, "join_room", Json{{"p_code", code}}), "success"));
        // Tiles follow the order of joining, so after the host and Bia the last one is Caio.
        QTRY_COMPARE(test::lobbyTileNames(s).last(), QStringLiteral("Caio Lima"));
        // Four places less three people leaves one placeholder.
        QCOMPARE(s->membersList()->rows()->placeholderCount(), 1);
        QVERIFY(readBool(test::roomPeerRpc(m_session, caio, "leave_room", Json{{"p_room_id", room}}), "success"));
        QTRY_COMPARE(test::lobbyTileNames(s).size(), 2);

        // The host removes Bia from her tile: the dialog names her, the toast too.
        test::ToastLog toasts(m_fixture->nav.get());
        // Index 0 is the host and index 1 is Bia, now that Caio has left; the id is compared
        // before the tap so that a changed order fails here and not by removing someone else.
        LobbyMemberTile *tile = s->membersList()->rows()->tiles().at(1);
        QCOMPARE(tile->member().userId, bia.id);
        test::tap(tile->kickButton());
        QCOMPARE(test::answerLobbyDialog(m_fixture->nav.get(), QStringLiteral("Expulsar")),
                 QStringLiteral("Expulsar participante | ") + SimulationWaitScreen::kickMessage(QStringLiteral("Bia Souza")));
        QTRY_COMPARE(test::lobbyTileNames(s).size(), 1);
        // The log was attached after the joins and the leave, so it holds just the toast of this
        // removal.
        QTRY_COMPARE(toasts.shown, QStringList{"ok: Bia Souza foi removido da sala."});
        // All of it came through the channel: no poll read the room or its members.
        QCOMPARE(test::receivedRequests(base, kWaitRoomReads).size(), std::size_t(0));
        QCOMPARE(test::receivedRequests(base, kWaitMemberReads).size(), std::size_t(0));
    }

    // Opens two removal dialogs, one cancelled and one confirmed, against a backend told to refuse
    // a single removal.
    void refusedKickShowsOnlyTheError()
    {
        const QString room = test::ownLobbyRoom(m_session, 4);
        SimulationWaitScreen *s = m_fixture->open(room, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->membersList());
        const test::RoomPeer bia = test::signUpRoomPeer(m_session, "bia", QStringLiteral("Bia Souza"));
        QVERIFY(readBool(test::roomPeerRpc(m_session, bia, "join_room", Json{{"p_code", s->shownRoom()->code}}), "success"));
        QTRY_COMPARE(test::lobbyTileNames(s).size(), 2);
        // The prepared answer has status 200 with success false, so the refusal is read from the
        // body and not from a transport error. With a count of 1 it serves one call, which has to
        // be the confirmed removal; the cancelled one must not use it up.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", "/rest/v1/rpc/kick_member"}, {"count", 1}, {"status", 200},
                                        {"body", Json{{"success", false}, {"error", "room_not_waiting"}}}})
                     .status,
                 204);
        test::ToastLog toasts(m_fixture->nav.get());
        // A member who left the list by the time of the removal is "este usuário".
        fireAndForget(s->handleKick(QStringLiteral("ninguem")), "kick");
        QVERIFY(test::answerLobbyDialog(m_fixture->nav.get(), QStringLiteral("Cancelar")).contains(QStringLiteral("este usuário")));
        // Bia is still at index 1, since the cancelled dialog was about another id.
        test::tap(s->membersList()->rows()->tiles().at(1)->kickButton());
        (void)test::answerLobbyDialog(m_fixture->nav.get(), QStringLiteral("Expulsar"));
        // The refusal's message once, and no success toast after it.
        QTRY_COMPARE(toasts.shown, QStringList{"erro: Essa sala já começou ou foi encerrada."});
        // Once shown, the error must not stay in the controller, where it could be reported again.
        QVERIFY(!s->controller()->actionError());
    }

    // "escape" dismisses the dialog; the other two are labels of its buttons.
    void startWithFreePlaces_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("dismissed") << "escape";
        QTest::newRow("wait for more") << "Esperar mais";
        QTest::newRow("start now") << "Começar agora";
    }
    void startWithFreePlaces()
    {
        QFETCH(QString, answer);
        const QDateTime server = QDateTime(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
        QVERIFY(m_session.setServerClock(server.toString(Qt::ISODate)));
        ScopedFixedClock device(server);
        test::RecordingAudioPlayers players;
        system::ScopedSeam<system::AudioPlayers> audio(players);
        // Reset once the seam is in place, so the countdown's sounds go to the recording players
        // and not to anything the helper kept from before.
        AudioHelper::resetForTests();
        const QString room = test::ownLobbyRoom(m_session, 3);
        SimulationWaitScreen *s = m_fixture->open(room, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->hostControls());
        const QUrl base = m_session.backend().baseUrl();
        QVERIFY(test::clearReceivedRequests(base));
        test::tap(s->hostControls()->startButton());
        // Three places with only the host in the room leave two free, the number the message must
        // name.
        QCOMPARE(test::answerLobbyDialog(m_fixture->nav.get(), answer),
                 QStringLiteral("Começar sem esperar? | ") + SimulationWaitScreen::emptySlotsMessage(2));
        if (answer != QStringLiteral("Começar agora")) {
            // Lets pending events run first, so a start sent by mistake would have a chance to
            // show up in the checks.
            QCoreApplication::processEvents();
            QVERIFY(!s->controller()->starting());
            QCOMPARE(test::receivedRequests(base, kWaitStarts).size(), std::size_t(0));
            QVERIFY(!s->countdownOverlay());
            return;
        }
        QTRY_VERIFY(s->countdownOverlay());
        // With both clocks at the same instant no time has passed since the start, so the overlay
        // shows the full 10 seconds.
        QTRY_COMPARE(s->countdownOverlay()->seconds(), 10);
        // No back, AI, share or options controls, and no start bar, while it counts down.
        QVERIFY(!s->hostControls()->isVisibleTo(s));
        QCOMPARE(s->compactActions(), QStringList{});
        // The device clock stays fixed and the fixture's timers are advanced one tick at a time,
        // with events handled in between. The loop ends when the exam opens; 60 ticks is only a
        // limit that keeps a stuck countdown from looping forever.
        for (int i = 0; i < 60 && m_fixture->examsOpened() == 0; ++i) {
            m_fixture->timers.advance(SimulationRoomController::kCountdownTick.count());
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(m_fixture->examsOpened(), 1);
        QCOMPARE(m_fixture->reached.last(), QStringLiteral("/simulations/exam/") + room);
        // Five plays are expected, although the countdown begins at 10.
        QTRY_COMPARE(players.plays(QStringLiteral("countdown")), 5);
        // One request since the log was cleared, so neither the tap nor the countdown's end sent a
        // second start.
        QCOMPARE(test::receivedRequests(base, kWaitStarts).size(), std::size_t(1));
        AudioHelper::resetForTests();
    }

    // The subscription's catch-up read is slow; the host starts while it is out, the
    // channel tells of the start, and then the read answers with the room still waiting.
    void staleReadAfterTheStartKeepsTheCountdown()
    {
        const QDateTime server = QDateTime(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
        QVERIFY(m_session.setServerClock(server.toString(Qt::ISODate)));
        ScopedFixedClock device(server);
        const QString room = test::ownLobbyRoom(m_session, 1);
        QVERIFY(!room.isEmpty());
        // Set after the room exists and before the screen opens, so both the opening read and the
        // catch-up read take 400 ms, long enough for the start to overtake the latter.
        QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 400}, {"path", kWaitRoomReads.toStdString()}}), 204);
        // runTask runs the event loop, during which the router could replace the page; a QPointer
        // would then become null, which is checked after the start.
        QPointer<SimulationWaitScreen> s = m_fixture->open(room, 1024);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->hostControls());
        (void)test::runTask(s->controller()->startRoom());
        QVERIFY(s);
        // The start's own read went out after the catch-up read and has answered, so
        // both have.
        QCOMPARE(m_fixture->examsOpened(), 0);
        // Had the late answer been applied, the status would be back to waiting and the overlay
        // gone.
        QVERIFY(s->controller()->room() && s->controller()->room()->status == QLatin1String("started"));
        QVERIFY(s->countdownOverlay());
        // This room of one place counts down from 3, where the room of three places above begins
        // at 10.
        QCOMPARE(s->countdownOverlay()->seconds(), 3);
    }

    // The two widths keep the code display in different widgets: the screen's own column and the
    // desktop layout.
    void backendDownKeepsTheHostsLobby_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("column") << 390;
        QTest::newRow("desktop") << 1024;
    }
    // The backend stops answering in a live room: the host keeps the host's view and
    // controls, the lobby says the connection is lost, and a start says why it failed.
    void backendDownKeepsTheHostsLobby()
    {
        QFETCH(int, width);
        const QString room = test::ownLobbyRoom(m_session, 3);
        SimulationWaitScreen *s = m_fixture->open(room, width);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->hostControls());
        QVERIFY(s->controller()->isHost());
        // The note may be absent or merely hidden while the connection holds; both are accepted.
        QVERIFY(!s->connectionNote() || !s->connectionNote()->isVisibleTo(s));
        m_session.backend().stop();
        // The channel goes down with it; the fallback poll's read fails.
        QTRY_VERIFY(!s->controller()->realtime());
        // The poll has to be running before the timers move, or advancing them by its period would
        // fire nothing.
        QTRY_VERIFY(s->controller()->polling());
        m_fixture->timers.advance(std::chrono::milliseconds(SimulationRoomController::kFallbackPoll).count());
        QTRY_VERIFY(s->controller()->connectionLost());
        QVERIFY(s->connectionNote() && s->connectionNote()->isVisibleTo(s));
        // A failed read must leave the role alone: losing it would swap the start button for the
        // waiting state.
        QVERIFY(s->controller()->isHost());
        QVERIFY(!s->hostControls()->waitingShown());
        QVERIFY(s->hostControls()->startButton()->isVisibleTo(s));
        if (width >= SimulationWaitScreen::kWideLayout)
            QVERIFY(s->desktopLayout()->codeDisplay()->action(QStringLiteral("Novo código")));
        else
            QVERIFY(s->codeDisplay()->action(QStringLiteral("Novo código")));
        // Attached after the connection is lost, so only the failed start can add a toast.
        test::ToastLog toasts(m_fixture->nav.get());
        test::tap(s->hostControls()->startButton());
        (void)test::answerLobbyDialog(m_fixture->nav.get(), QStringLiteral("Começar agora"));
        QTRY_COMPARE(toasts.shown, QStringList{"erro: Sem conexão. Confere sua internet e tenta de novo."});
        QVERIFY(s->controller()->isHost());
    }

    // The room is started through the service before a screen exists, so the lobby finds it
    // already running when it opens.
    void startedRoomOpensTheExam()
    {
        const QDateTime server = QDateTime(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
        QVERIFY(m_session.setServerClock(server.toString(Qt::ISODate)));
        ScopedFixedClock device(server);
        const QString room = test::ownLobbyRoom(m_session, 1);
        KELVRA_AWAIT(start, SimulationService::instance().startRoom(room));
        QVERIFY(start.value().isSuccess());
        // Device and server both move 11 seconds, keeping them in step and putting the start
        // further back than even a 10 second countdown.
        device.advance(std::chrono::seconds(11));
        QCOMPARE(m_session.control(QStringLiteral("clock"), Json{{"advance_ms", 11000}}), 200);
        QVERIFY(m_fixture->open(room, 1024));
        QTRY_COMPARE(m_fixture->examsOpened(), 1);
        // One more round of events gives a second opening the chance to show, and the count must
        // still be 1.
        QCoreApplication::processEvents();
        QCOMPARE(m_fixture->examsOpened(), 1);
    }

private:
    // First of the three members, so it is destroyed after the fixture and its screen.
    test::LocalSession m_session;
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<test::LobbyFixture> m_fixture;
};

KELVRA_TEST_CLASS(TestSimulationWaitScreen)

#include "tst_simulation_wait_screen.moc"
