// The lobby's ways out and the host's actions against the local backend over loopback:
// a member removed while waiting or seeing the host close; the link, more waiting time
// on a fixed clock and a new code; the room options by role and width (sheet below 700
// px, dialog from 700), each tap closing them before it acts; and the options and the
// error view of a room that cannot be read.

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
#include "support/published_backend.h"
#include "support/recording_audio_players.h"
#include "support/toast_log.h"

#include <QTest>
#include <memory>

using namespace kelvra;


// Plays the wait screen as the signed-in user while other students act on the same room through
// their own tokens. init gives each test row a fresh local session and a fixture whose navigator
// holds the screen; the tests open a room there and read the outcome from the screen, its
// controller, the toasts and the locations reached. A change made by another student arrives
// through the room's channel, so the tests that depend on one wait for realtime() first. Toast
// logs are attached before the action they watch, and are compared as whole lists or by size, so
// an extra toast fails the test.
class TestSimulationWaitActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first init; if the fonts fail to load, QtTest runs none of the class's
    // tests.
    void initTestCase() { QVERIFY(test::loadJoinFonts()); }
    void init()
    {
        // The session comes first because the rooms and sign-ups of each test go to its backend.
        QVERIFY2(test::startJoinSession(m_session), qPrintable(m_session.error()));
        SimulationClock::reset();
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_fixture = std::make_unique<test::LobbyFixture>();
    }
    void cleanup()
    {
        // Undoes init in reverse: the window with its screen goes before the backend it talks to
        // is stopped.
        m_fixture.reset();
        m_still.reset();
        SimulationClock::reset();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    // "what" picks the RPC the host sends; "toast" is the whole logged line, with the "erro: " or
    // "ok: " prefix that tells the kind of toast.
    void memberLeavesTheRoom_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("toast");
        QTest::newRow("removed while waiting") << "kick" << "erro: O anfitrião tirou você desta sala.";
        QTest::newRow("host closes") << "close" << "ok: O anfitrião encerrou a sala.";
    }
    void memberLeavesTheRoom()
    {
        QFETCH(QString, what);
        QFETCH(QString, toast);
        const test::HostedRoom hosted = test::joinedLobbyRoom(m_session);
        SimulationWaitScreen *s = m_fixture->open(hosted.roomId, 390);
        QVERIFY(s);
        // Host and member make two tiles. Acting before the channel is up would test the first
        // load instead of a live change.
        QTRY_VERIFY(s->controller()->realtime() && test::lobbyTileNames(s).size() == 2);
        test::ToastLog toasts(m_fixture->nav.get());
        // The host is the peer here and calls with their own token, while currentUserId() is the
        // member whose screen is open, and so the one to remove.
        const Json reply = what == QLatin1String("kick")
            ? test::roomPeerRpc(m_session, hosted.host, "kick_member", Json{{"p_room_id", hosted.roomId}, {"p_user_id", SupabaseBackend::currentUserId()}})
            : test::roomPeerRpc(m_session, hosted.host, "close_room", Json{{"p_room_id", hosted.roomId}});
        QVERIFY(readBool(reply, "success"));
        QTRY_COMPARE(m_fixture->reached.last(), QStringLiteral("/simulations"));
        QTRY_COMPARE(toasts.shown, QStringList{toast});
    }

    // The three actions share one room and one toast log, so their order matters: the expected
    // number of toasts grows from 1 to 2 to 3.
    void hostActions()
    {
        // Server and device are both held at 13:00 UTC before the room is created, so its closing
        // time and the hours shown do not depend on when the test runs.
        const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
        QVERIFY(m_session.setServerClock(now.toString(Qt::ISODate)));
        ScopedFixedClock device(now);
        const QString room = test::ownLobbyRoom(m_session, 4);
        SimulationWaitScreen *s = m_fixture->open(room, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->codeDisplay());
        test::ToastLog toasts(m_fixture->nav.get());
        system::RecordingClipboard clipboard;
        // The recording clipboard is declared before the seam and therefore outlives it; swapping
        // the two lines would leave the seam pointing at a destroyed object on the way out.
        system::ScopedSeam<system::ClipboardBackend> seam(clipboard);

        // Kept from before the regeneration, as the shown room will carry the new code afterwards.
        const QString oldCode = s->shownRoom()->code;
        // The host publishes the embedded backend's base; the copied link never carries it.
        const test::ScopedPublishedBackend published(m_session.backend().baseUrl().toString());
        s->handleCopyLink();
        QCOMPARE(clipboard.texts, QList<QString>{SimulationShareHelper::roomJoinUrl(oldCode)});
        QVERIFY2(!test::containsLoopback(clipboard.texts.first()), qPrintable(clipboard.texts.first()));
        QTRY_COMPARE(toasts.shown, QStringList{"ok: Link copiado! Compartilhe com seus amigos."});

        // The extend option names today's closing time; the toast the new one.
        const QDateTime expires = *s->shownRoom()->expiresAt;
        // Index 1 is the waiting-time option, after "Editar sala". The closing time is copied
        // before the extension, so the new one can be worked out below as that time plus 30 * 60 =
        // 1800 seconds.
        QCOMPARE(s->roomOptions().at(1).subtitle, QStringLiteral("Hoje ela fecha às %1 se ninguém começar. Até 2 horas de espera.")
                                                      .arg(SimulationWaitScreen::timeOfDay(expires)));
        KELVRA_AWAIT(extend, s->handleExtend());
        QTRY_COMPARE(toasts.shown.size(), 2);
        // The prefix is checked first so that a refusal's toast is printed in full, before the
        // hour itself is compared.
        QVERIFY2(toasts.shown.last().startsWith(QStringLiteral("ok: Pronto. A sala espera até ")), qPrintable(toasts.shown.last()));
        QCOMPARE(toasts.shown.last(), QStringLiteral("ok: Pronto. A sala espera até %1.")
                                          .arg(SimulationWaitScreen::timeOfDay(expires.addSecs(30 * 60))));

        KELVRA_AWAIT(regenerate, s->handleRegenerateCode());
        QTRY_COMPARE(toasts.shown.size(), 3);
        QCOMPARE(toasts.shown.last(), QStringLiteral("ok: Novo código gerado com sucesso!"));
        // The toast does not prove that the display has changed, so this waits for a different
        // code and then requires it to be the controller's.
        QTRY_VERIFY(s->codeDisplay()->shownCode() != oldCode);
        QCOMPARE(s->codeDisplay()->shownCode(), s->controller()->room()->code);
    }

    // 699 and 700 stand on either side of the breakpoint.
    void roomOptionsByRoleAndWidth_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<int>("width");
        QTest::newRow("host, 699: sheet") << true << 699;
        QTest::newRow("host, 700: dialog") << true << 700;
        QTest::newRow("member, 699: sheet") << false << 699;
        QTest::newRow("member, 1024: dialog") << false << 1024;
    }
    void roomOptionsByRoleAndWidth()
    {
        QFETCH(bool, host);
        QFETCH(int, width);
        const QString room = host ? test::ownLobbyRoom(m_session, 4) : test::joinedLobbyRoom(m_session).roomId;
        SimulationWaitScreen *s = m_fixture->open(room, width);
        QVERIFY(s);
        QTRY_VERIFY(s->shownRoom() && !s->showsLoading());
        // A join is seen through the room's channel: the peers join once it is subscribed.
        QTRY_VERIFY(s->controller()->realtime());
        if (host) {
            // Three listed members: the edit sheet cannot take the room below three places.
            int listed = 1;
            // Peers join one by one and each must be listed before the next, so the count goes 1,
            // 2, 3 with the host as the first.
            for (const char *peer : {"bia", "caio"}) {
                const test::RoomPeer p = test::signUpRoomPeer(m_session, peer, QString::fromLatin1(peer));
                QVERIFY(readBool(test::roomPeerRpc(m_session, p, "join_room", Json{{"p_code", s->shownRoom()->code}}), "success"));
                ++listed;
                QTRY_COMPARE(s->controller()->members().size(), listed);
            }
        }
        QTRY_COMPARE(s->controller()->members().size(), host ? 3 : 2);
        // Not awaited, because the options have to be found and tapped while the task is still
        // running.
        fireAndForget(s->showRoomOptionsSheet(), "options");
        QWidget *window = m_fixture->nav.get();
        const QStringList expected = host ? QStringList{"Editar sala", "Mais 30 min de espera", "Regenerar código", "Encerrar sala"}
                                          : QStringList{"Sair da sala"};
        QStringList titles;
        if (width < 700) {
            QTRY_VERIFY(window->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsSheet")));
            QWidget *sheet = window->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsSheet"));
            // The sheet's heading has a capital "Sala" and the dialog's title below does not; the
            // two texts are separate.
            QVERIFY(sheet->findChild<QLabel *>()->text() == QStringLiteral("Opções da Sala"));
            for (WaitOptionTile *t : sheet->findChildren<WaitOptionTile *>())
                titles << t->title();
            // The order counts as well as the names: the tap below takes the first entry, which is
            // "Editar sala" for a host and "Sair da sala" for a member.
            QCOMPARE(titles, expected);
            // A tap closes the sheet first, then acts: the edit sheet or the leave dialog.
            test::tap(sheet->findChildren<WaitOptionTile *>().first());
        } else {
            QTRY_VERIFY(window->findChild<DesktopDialog *>());
            auto *dialog = window->findChild<DesktopDialog *>();
            QCOMPARE(dialog->options().title, QStringLiteral("Opções da sala"));
            QCOMPARE(dialog->options().subtitle, s->shownRoom()->title);
            for (DesktopDialogOption *o : dialog->findChildren<DesktopDialogOption *>())
                titles << o->accessibleName();
            QCOMPARE(titles, expected);
            test::tap(dialog->findChildren<DesktopDialogOption *>().first());
        }
        // Both names are checked whichever form was opened, so what follows is known to come after
        // the options are gone.
        QTRY_VERIFY(!window->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsSheet")) && !window->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsDialog")));
        if (host) {
            QTRY_VERIFY(window->findChild<RoomEditSheet *>());
            QCOMPARE(window->findChild<RoomEditSheet *>()->controller()->values().minMembers(), qint64(3));
        } else {
            // The helper presses the named button and returns the dialog's text as "title |
            // message"; section 0 is the title.
            QCOMPARE(test::answerLobbyDialog(window, QStringLiteral("Sair")).section(QStringLiteral(" | "), 0, 0), QStringLiteral("Sair da sala?"));
            QTRY_COMPARE(m_fixture->reached.last(), QStringLiteral("/simulations"));
        }
    }

    // No room is created here, so reading this id cannot yield one. The checks before the first
    // wait run right after opening and see the lobby without a room.
    void optionsWhileLoadingAreTheMembers()
    {
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        SimulationWaitScreen *s = m_fixture->open(QStringLiteral("00000000-0000-0000-0000-000000000000"), 390);
        QVERIFY(s);
        QCOMPARE(s->compactActions(), QStringList{"Opções da sala"});
        QCOMPARE(s->roomOptions().size(), 1);
        QCOMPARE(s->roomOptions().first().title, QStringLiteral("Sair da sala"));
        // A room that cannot be read shows the error view, whose one way on is "Voltar".
        QTRY_VERIFY(s->showsError());
        // With no closing time to name, the hint gives the general limits in place of an hour.
        QCOMPARE(s->expiryHint(), QStringLiteral("Mais 30 minutos, até 2 horas de espera."));
        // There is no room to take a code from, and the call has to cope with that.
        s->handleCopyLink();
        QVERIFY(!s->hostControls());
    }

private:
    // Declared first, so it is destroyed last, after the fixture whose screen uses it.
    test::LocalSession m_session;
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<test::LobbyFixture> m_fixture;
};

// The Q_OBJECT class lives in a .cpp, so its moc output has to be included after the class for the
// test to link.
KELVRA_TEST_CLASS(TestSimulationWaitActions)

#include "tst_simulation_wait_actions.moc"
