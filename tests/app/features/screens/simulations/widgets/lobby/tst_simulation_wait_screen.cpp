// The lobby against the local backend over loopback, with other students acting through
// their own tokens: the host's, a member's and a solo student's views at 1023 and 1024
// px; peers joining, leaving and being removed while the channel is up, with no poll;
// the start with free places (dismissed, declined, confirmed through the countdown, its
// sound and one exam); a room already running; a removed student and a member seeing the
// host close; and the host's actions (a refused removal, a new code, more time on a
// fixed clock, the link) and the room options by role and width.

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

const QString kWaitMemberReads = QStringLiteral("/rest/v1/simulation_room_members");
const QString kWaitRoomReads = QStringLiteral("/rest/v1/simulation_rooms");
const QString kWaitStarts = QStringLiteral("/rest/v1/rpc/start_room");

QStringList tileNames(SimulationWaitScreen *s)
{
    QStringList out;
    LobbyMemberRows *rows = s->desktopLayout() ? s->desktopLayout()->sidebar()->rows() : s->membersList()->rows();
    for (LobbyMemberTile *t : rows->tiles())
        out << t->member().displayName();
    return out;
}

} // namespace

class TestSimulationWaitScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadJoinFonts()); }
    void init()
    {
        QVERIFY2(test::startJoinSession(m_session), qPrintable(m_session.error()));
        SimulationClock::reset();
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_fixture = std::make_unique<test::LobbyFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_still.reset();
        SimulationClock::reset();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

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
        const bool host = role != QLatin1String("member");
        const bool solo = role == QLatin1String("solo");
        const bool wide = width >= 1024;
        const QString room = host ? ownRoom(solo ? 1 : 4) : joinedRoom().roomId;
        QVERIFY(!room.isEmpty());
        SimulationWaitScreen *s = m_fixture->open(room, width);
        QVERIFY(s);
        QTRY_VERIFY(s->shownRoom() && !s->showsLoading());
        QTRY_COMPARE(s->controller()->members().size(), host ? 1 : 2);
        QCOMPARE(s->desktopLayout() != nullptr, wide);
        QCOMPARE(s->appBar()->isFeatureBar(), wide);
        const QStringList barActions = solo ? QStringList{} : QStringList{"Copiar link de convite", "Opções da sala"};
        if (wide) {
            QStringList labels;
            for (QWidget *b : s->appBar()->desktopActionButtons())
                labels << b->accessibleName();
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
        LobbyHostControls *bar = s->hostControls();
        QVERIFY(bar && bar->isVisibleTo(s));
        QCOMPARE(bar->waitingShown(), !host);
        if (host)
            QCOMPARE(bar->startButton()->label(), solo ? QStringLiteral("Iniciar Simulado") : QStringLiteral("Iniciar para Todos"));
    }

    void peersFollowTheChannel()
    {
        const QString room = ownRoom(4);
        QVERIFY(!room.isEmpty());
        SimulationWaitScreen *s = m_fixture->open(room, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->membersList());
        const QString code = s->shownRoom()->code;
        const QUrl base = m_session.backend().baseUrl();
        QVERIFY(test::clearReceivedRequests(base));
        const test::RoomPeer bia = test::signUpRoomPeer(m_session, "bia", QStringLiteral("Bia Souza"));
        const test::RoomPeer caio = test::signUpRoomPeer(m_session, "caio", QStringLiteral("Caio Lima"));
        QVERIFY(readBool(test::roomPeerRpc(m_session, bia, "join_room", Json{{"p_code", code}}), "success"));
        QTRY_COMPARE(tileNames(s).size(), 2);
        QVERIFY(readBool(test::roomPeerRpc(m_session, caio, "join_room", Json{{"p_code", code}}), "success"));
        QTRY_COMPARE(tileNames(s).last(), QStringLiteral("Caio Lima"));
        QCOMPARE(s->membersList()->rows()->placeholderCount(), 1);
        QVERIFY(readBool(test::roomPeerRpc(m_session, caio, "leave_room", Json{{"p_room_id", room}}), "success"));
        QTRY_COMPARE(tileNames(s).size(), 2);

        // The host removes Bia from her tile: the dialog names her, the toast too.
        test::ToastLog toasts(m_fixture->nav.get());
        LobbyMemberTile *tile = s->membersList()->rows()->tiles().at(1);
        QCOMPARE(tile->member().userId, bia.id);
        test::tap(tile->kickButton());
        QCOMPARE(test::answerLobbyDialog(m_fixture->nav.get(), QStringLiteral("Expulsar")),
                 QStringLiteral("Expulsar participante | ") + SimulationWaitScreen::kickMessage(QStringLiteral("Bia Souza")));
        QTRY_COMPARE(tileNames(s).size(), 1);
        QTRY_COMPARE(toasts.shown, QStringList{"ok: Bia Souza foi removido da sala."});
        // All of it came through the channel: no poll read the room or its members.
        QCOMPARE(test::receivedRequests(base, kWaitRoomReads).size(), std::size_t(0));
        QCOMPARE(test::receivedRequests(base, kWaitMemberReads).size(), std::size_t(0));
    }

    void refusedKickShowsOnlyTheError()
    {
        const QString room = ownRoom(4);
        SimulationWaitScreen *s = m_fixture->open(room, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->membersList());
        const test::RoomPeer bia = test::signUpRoomPeer(m_session, "bia", QStringLiteral("Bia Souza"));
        QVERIFY(readBool(test::roomPeerRpc(m_session, bia, "join_room", Json{{"p_code", s->shownRoom()->code}}), "success"));
        QTRY_COMPARE(tileNames(s).size(), 2);
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", "/rest/v1/rpc/kick_member"}, {"count", 1}, {"status", 200},
                                        {"body", Json{{"success", false}, {"error", "room_not_waiting"}}}})
                     .status,
                 204);
        test::ToastLog toasts(m_fixture->nav.get());
        // A member who left the list by the time of the removal is "este usuário".
        fireAndForget(s->handleKick(QStringLiteral("ninguem")), "kick");
        QVERIFY(test::answerLobbyDialog(m_fixture->nav.get(), QStringLiteral("Cancelar")).contains(QStringLiteral("este usuário")));
        test::tap(s->membersList()->rows()->tiles().at(1)->kickButton());
        (void)test::answerLobbyDialog(m_fixture->nav.get(), QStringLiteral("Expulsar"));
        QTRY_COMPARE(toasts.shown, QStringList{"erro: Essa sala já começou ou foi encerrada."});
        QVERIFY(!s->controller()->actionError());
        QCOMPARE(tileNames(s).size(), 2);
    }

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
        AudioHelper::resetForTests();
        const QString room = ownRoom(3);
        SimulationWaitScreen *s = m_fixture->open(room, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->hostControls());
        const QUrl base = m_session.backend().baseUrl();
        QVERIFY(test::clearReceivedRequests(base));
        test::tap(s->hostControls()->startButton());
        QCOMPARE(test::answerLobbyDialog(m_fixture->nav.get(), answer),
                 QStringLiteral("Começar sem esperar? | ") + SimulationWaitScreen::emptySlotsMessage(2));
        if (answer != QLatin1String("Começar agora")) {
            QCoreApplication::processEvents();
            QVERIFY(!s->controller()->starting());
            QCOMPARE(test::receivedRequests(base, kWaitStarts).size(), std::size_t(0));
            QVERIFY(!s->countdownOverlay());
            return;
        }
        QTRY_VERIFY(s->countdownOverlay());
        QTRY_COMPARE(s->countdownOverlay()->seconds(), 10);
        // No back, AI, share or options controls, and no start bar, while it counts down.
        QVERIFY(!s->hostControls()->isVisibleTo(s));
        QCOMPARE(s->compactActions(), QStringList{});
        for (int i = 0; i < 60 && m_fixture->examsOpened() == 0; ++i) {
            m_fixture->timers.advance(SimulationRoomController::kCountdownTick.count());
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(m_fixture->examsOpened(), 1);
        QCOMPARE(m_fixture->reached.last(), QStringLiteral("/simulations/exam/") + room);
        QTRY_COMPARE(players.plays(QStringLiteral("countdown")), 5);
        QCOMPARE(test::receivedRequests(base, kWaitStarts).size(), std::size_t(1));
        AudioHelper::resetForTests();
    }

    void startedRoomOpensTheExam()
    {
        const QDateTime server = QDateTime(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
        QVERIFY(m_session.setServerClock(server.toString(Qt::ISODate)));
        ScopedFixedClock device(server);
        const QString room = ownRoom(1);
        KELVRA_AWAIT(start, SimulationService::instance().startRoom(room));
        QVERIFY(start.value().isSuccess());
        device.advance(std::chrono::seconds(11));
        QCOMPARE(m_session.control(QStringLiteral("clock"), Json{{"advance_ms", 11000}}), 200);
        QVERIFY(m_fixture->open(room, 1024));
        QTRY_COMPARE(m_fixture->examsOpened(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(m_fixture->examsOpened(), 1);
    }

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
        const test::HostedRoom hosted = joinedRoom();
        SimulationWaitScreen *s = m_fixture->open(hosted.roomId, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && tileNames(s).size() == 2);
        test::ToastLog toasts(m_fixture->nav.get());
        const Json reply = what == QLatin1String("kick")
            ? test::roomPeerRpc(m_session, hosted.host, "kick_member", Json{{"p_room_id", hosted.roomId}, {"p_user_id", SupabaseBackend::currentUserId()}})
            : test::roomPeerRpc(m_session, hosted.host, "close_room", Json{{"p_room_id", hosted.roomId}});
        QVERIFY(readBool(reply, "success"));
        QTRY_COMPARE(m_fixture->reached.last(), QStringLiteral("/simulations"));
        QTRY_COMPARE(toasts.shown, QStringList{toast});
    }

    void hostActions()
    {
        const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
        QVERIFY(m_session.setServerClock(now.toString(Qt::ISODate)));
        ScopedFixedClock device(now);
        const QString room = ownRoom(4);
        SimulationWaitScreen *s = m_fixture->open(room, 390);
        QVERIFY(s);
        QTRY_VERIFY(s->controller()->realtime() && s->codeDisplay());
        test::ToastLog toasts(m_fixture->nav.get());
        system::RecordingClipboard clipboard;
        system::ScopedSeam<system::ClipboardBackend> seam(clipboard);

        const QString oldCode = s->shownRoom()->code;
        s->handleCopyLink();
        QCOMPARE(clipboard.texts, QList<QString>{SimulationShareHelper::roomJoinUrl(oldCode)});
        QTRY_COMPARE(toasts.shown, QStringList{"ok: Link copiado! Compartilhe com seus amigos."});

        // The extend option names today's closing time; the toast the new one.
        const QDateTime expires = *s->shownRoom()->expiresAt;
        QCOMPARE(s->roomOptions().at(1).subtitle, QStringLiteral("Hoje ela fecha às %1 se ninguém começar. Até 2 horas de espera.")
                                                      .arg(SimulationWaitScreen::timeOfDay(expires)));
        KELVRA_AWAIT(extend, s->handleExtend());
        QTRY_COMPARE(toasts.shown.size(), 2);
        QVERIFY2(toasts.shown.last().startsWith(QStringLiteral("ok: Pronto. A sala espera até ")), qPrintable(toasts.shown.last()));
        QCOMPARE(toasts.shown.last(), QStringLiteral("ok: Pronto. A sala espera até %1.")
                                          .arg(SimulationWaitScreen::timeOfDay(expires.addSecs(30 * 60))));

        KELVRA_AWAIT(regenerate, s->handleRegenerateCode());
        QTRY_COMPARE(toasts.shown.size(), 3);
        QCOMPARE(toasts.shown.last(), QStringLiteral("ok: Novo código gerado com sucesso!"));
        QTRY_VERIFY(s->codeDisplay()->shownCode() != oldCode);
        QCOMPARE(s->codeDisplay()->shownCode(), s->controller()->room()->code);
    }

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
        const QString room = host ? ownRoom(4) : joinedRoom().roomId;
        SimulationWaitScreen *s = m_fixture->open(room, width);
        QVERIFY(s);
        QTRY_VERIFY(s->shownRoom() && !s->showsLoading());
        if (host) {
            // Three listed members: the edit sheet cannot take the room below three places.
            for (const char *peer : {"bia", "caio"}) {
                const test::RoomPeer p = test::signUpRoomPeer(m_session, peer, QString::fromLatin1(peer));
                QVERIFY(readBool(test::roomPeerRpc(m_session, p, "join_room", Json{{"p_code", s->shownRoom()->code}}), "success"));
            }
        }
        QTRY_COMPARE(s->controller()->members().size(), host ? 3 : 2);
        fireAndForget(s->showRoomOptionsSheet(), "options");
        QWidget *window = m_fixture->nav.get();
        const QStringList expected = host ? QStringList{"Editar sala", "Mais 30 min de espera", "Regenerar código", "Encerrar sala"}
                                          : QStringList{"Sair da sala"};
        QStringList titles;
        if (width < 700) {
            QTRY_VERIFY(window->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsSheet")));
            QWidget *sheet = window->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsSheet"));
            QVERIFY(sheet->findChild<QLabel *>()->text() == QStringLiteral("Opções da Sala"));
            for (WaitOptionTile *t : sheet->findChildren<WaitOptionTile *>())
                titles << t->title();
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
        QTRY_VERIFY(!window->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsSheet")) && !window->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsDialog")));
        if (host) {
            QTRY_VERIFY(window->findChild<RoomEditSheet *>());
            QCOMPARE(window->findChild<RoomEditSheet *>()->controller()->values().minMembers(), qint64(3));
        } else {
            QCOMPARE(test::answerLobbyDialog(window, QStringLiteral("Sair")).section(QStringLiteral(" | "), 0, 0), QStringLiteral("Sair da sala?"));
            QTRY_COMPARE(m_fixture->reached.last(), QStringLiteral("/simulations"));
        }
    }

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
        QCOMPARE(s->expiryHint(), QStringLiteral("Mais 30 minutos, até 2 horas de espera."));
        s->handleCopyLink();
        QVERIFY(!s->hostControls());
    }

private:
    // A room of the signed-in student for maxMembers; its id, empty on failure.
    QString ownRoom(qint64 maxMembers)
    {
        if (m_session.signUp(test::LocalSession::email("ana")).isEmpty())
            return {};
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        if (!list.finished() || list.failed() || list.value().isEmpty())
            return {};
        const Olympiad &o = list.value().first();
        const auto config = SimulationRoomConfig(SimulationType::olympiad, maxMembers == 1)
                                .copyWith({.olympiadId = o.id, .olympiadName = o.shortName, .questionCount = 5, .maxMembers = maxMembers});
        auto r = test::runTask(SimulationService::instance().createRoom(config));
        if (!r.finished() || r.failed() || !r.value().isSuccess())
            return {};
        return r.value().data->roomId;
    }
    // A room of another host that the signed-in student ("bia") has joined.
    test::HostedRoom joinedRoom()
    {
        if (m_session.signUp(test::LocalSession::email("bia")).isEmpty())
            return {};
        test::HostedRoom hosted = test::hostGroupRoom(m_session, "ana", 4);
        auto joined = test::runTask(SimulationService::instance().joinRoom(hosted.code));
        if (hosted.roomId.isEmpty() || !joined.finished() || joined.failed() || !joined.value().isSuccess())
            return {};
        return hosted;
    }

    test::LocalSession m_session;
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<test::LobbyFixture> m_fixture;
};

KELVRA_TEST_CLASS(TestSimulationWaitScreen)

#include "tst_simulation_wait_screen.moc"
