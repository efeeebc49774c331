// The friends sheet against the local backend over loopback, with follows made through
// the test controls: only friends who follow back are listed, with the row texts and
// fixed ticks of those in the room or invited; ticks keep their order and label the
// button; both success toasts by the count the server reports (0 included); a refusal
// keeps the sheet and its ticks; a sheet closed while loading or sending drops the reply.

#include "core/services/cloudflare_service.h"
#include "core/widgets/app_message.h"
#include "features/screens/simulations/controllers/invite_friends_controller.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/lobby/invite_friend_row.h"
#include "features/screens/simulations/widgets/lobby/invite_friends_sheet.h"
#include "join_test_support.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"
#include "support/toast_log.h"

#include <QTest>
#include <memory>

using namespace kelvra;

// Taps through the friends sheet the way a host would and compares what it shows with what the
// server then holds. Before each data row a new session, window and room with friends are set up,
// and they are torn down after it. A test opens the sheet, waits for its five rows, taps them by
// name and checks the controller, the button and the toasts. The app's services act as the account
// signed up last, while the other students act through their own tokens.
class TestInviteFriendsSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadJoinFonts()); }
    // Runs before every data row, not once per test. The session comes first because making the
    // room and the friends needs its backend.
    void init()
    {
        QVERIFY2(test::startJoinSession(m_session), qPrintable(m_session.error()));
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_window = std::make_unique<QWidget>();
        QVERIFY(makeRoomWithFriends());
    }
    // The window goes first and takes the sheets in it along while the backend still runs; the
    // session stops last. The olympiad service is a process-wide instance, so it is reset to carry
    // nothing into the next session.
    void cleanup()
    {
        m_window.reset();
        m_still.reset();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    void rowsAndFixedTicks_data()
    {
        QTest::addColumn<int>("width");
        // 390 lies below the 700 at which the sheet turns into a dialog, and 1024 above it, so the
        // two rows cover both layouts.
        QTest::newRow("sheet") << 390;
        QTest::newRow("dialog") << 1024;
    }
    void rowsAndFixedTicks()
    {
        QFETCH(int, width);
        InviteFriendsSheet *sheet = open(width);
        QVERIFY(sheet);
        QCOMPARE(sheet->desktop(), width >= 700);
        // Six students follow the host, but Gil is not followed back, which leaves five. The retry
        // is needed because the list loads after the sheet is open.
        QTRY_COMPARE(sheet->rows().size(), qsizetype(5));
        // Rows as "name | line under it | ticked", sorted: the server's order is its own.
        QStringList rows;
        // The three-argument arg() fills all markers in one pass, so a percent sign in a name
        // could not disturb the others.
        for (InviteFriendRow *row : sheet->rows())
            rows << QStringLiteral("%1 | %2 | %3").arg(row->invitable().name, inviteFriendSubtitle(row->invitable()),
                                                       row->ticked() ? "x" : "-");
        rows.sort();
        // The names are in upper case because that is how the students were signed up. A friend
        // who can still be invited shows the user name the server reported.
        QCOMPARE(rows, (QStringList{"BIA | Já está na sala | x", "CAIO | Já convidado | x", "DAVI | Já está na sala | x",
                                    "EVA | @" + m_usernames.value("eva") + " | -", "FABI | @" + m_usernames.value("fabi") + " | -"}));
        // A fixed tick does not move, and the button stays disabled.
        test::tap(row(sheet, "BIA"));
        // Bia is in the room already, so the tap must not untick her.
        QVERIFY(row(sheet, "BIA")->ticked());
        // Fixed ticks are no part of the selection; if they were, the label would carry a number
        // and the button would be enabled.
        QVERIFY(sheet->controller()->selection().isEmpty());
        QCOMPARE(sheet->sendButton()->label(), QStringLiteral("Convidar"));
        QVERIFY(!sheet->sendButton()->enabledForTaps());
    }

    void sendReportsTheServersCount_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<bool>("invitedMeanwhile");
        QTest::addColumn<QString>("toast");
        QTest::newRow("one friend") << QStringList{"EVA"} << QStringList{"eva"} << false
                                    << "ok: Convite enviado. Vai aparecer no topo dos Simulados.";
        // Tapped against the alphabet, so a selection kept in list order would fail.
        QTest::newRow("two, in tick order") << QStringList{"FABI", "EVA"} << QStringList{"fabi", "eva"} << false
                                            << "ok: 2 convites enviados. Vão aparecer no topo dos Simulados.";
        // The third tap takes Eva out again: [eva], then [eva, fabi], then [fabi]. One invitation
        // is left, hence the singular toast.
        QTest::newRow("a tick taken back") << QStringList{"EVA", "FABI", "EVA"} << QStringList{"fabi"} << false
                                           << "ok: Convite enviado. Vai aparecer no topo dos Simulados.";
        // Eva is invited behind the sheet's back, so the server counts no new invitation. Zero
        // takes the plural text, and the sheet still closes as after a success.
        QTest::newRow("invited elsewhere meanwhile: 0") << QStringList{"EVA"} << QStringList{"eva"} << true
                                                        << "ok: 0 convites enviados. Vão aparecer no topo dos Simulados.";
    }
    void sendReportsTheServersCount()
    {
        QFETCH(QStringList, taps);
        QFETCH(QStringList, selection);
        QFETCH(bool, invitedMeanwhile);
        QFETCH(QString, toast);
        InviteFriendsSheet *sheet = open(390);
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->rows().size(), qsizetype(5));
        for (const QString &name : taps)
            test::tap(row(sheet, name));
        // The rows name friends, but the selection holds user ids, so the names are translated in
        // the same order.
        QStringList expected;
        for (const QString &name : selection)
            expected << m_ids.value(name);
        QCOMPARE(sheet->controller()->selection(), expected);
        QCOMPARE(sheet->sendButton()->label(), QStringLiteral("Convidar (%1)").arg(selection.size()));
        // Sent past the open sheet, which goes on showing the friend as free to invite.
        if (invitedMeanwhile) {
            auto sent = test::runTask(SimulationService::instance().inviteToRoom(m_roomId, expected));
            // The reply carries the number of invitations made. The -1 stands in for a missing
            // number and can match no selection size.
            QCOMPARE(sent.value().data.value_or(-1), qint64(selection.size()));
        }
        // The log listens on the window, since the sheet is gone by the time its toast is checked.
        test::ToastLog toasts(m_window.get());
        // Becomes null when the sheet is destroyed, which is how the test sees that it closed.
        QPointer<InviteFriendsSheet> alive(sheet);
        test::tap(sheet->sendButton());
        // Checked without a retry: the tap itself has to put the button into its loading state.
        QVERIFY(sheet->sendButton()->loading());
        // A tap while loading must be ignored; the comparison below accepts exactly one toast.
        test::tap(sheet->sendButton());
        QTRY_VERIFY(!alive);
        QTRY_COMPARE(toasts.shown, QStringList{toast});
        // The invitations are on the server: the friends now read as invited.
        auto friends = test::runTask(SimulationService::instance().getInvitableFriends(m_roomId));
        for (const InvitableFriend &f : friends.value().data.value_or(QList<InvitableFriend>{})) {
            // Only these two change during the test; Caio was invited by the setup. In the row
            // where a tick is taken back, Fabi must read as invited and Eva as not.
            if (f.userId == m_ids.value("eva") || f.userId == m_ids.value("fabi"))
                QCOMPARE(f.invited, expected.contains(f.userId));
        }
    }

    void refusalKeepsTheTicks()
    {
        InviteFriendsSheet *sheet = open(1024);
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->rows().size(), qsizetype(5));
        test::tap(row(sheet, "FABI"));
        // Status 200 with success false is a refusal by the server's rules, not a failed
        // connection. It applies to the next call only, so the second send further down reaches
        // the real function.
        QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/invite_to_room"), 200,
                               Json{{"success", false}, {"error", "too_many_invites"}}));
        test::ToastLog toasts(m_window.get());
        test::tap(sheet->sendButton());
        QTRY_COMPARE(toasts.shown.size(), qsizetype(1));
        QVERIFY(toasts.shown.first().startsWith(QLatin1String("erro: ")));
        // Being open is not enough: a route that has started to close would still be found here.
        QVERIFY(ui::ModalRoute::of(sheet) && !ui::ModalRoute::of(sheet)->isClosing());
        // The selection, the tick on the row and the button are checked separately, because each
        // could be reset on its own.
        QCOMPARE(sheet->controller()->selection(), QStringList{m_ids.value("fabi")});
        QVERIFY(row(sheet, "FABI")->ticked());
        QVERIFY(sheet->sendButton()->enabledForTaps());
        // Sent again, it goes through (the error toast taken away first: toasts queue).
        AppMessage::dismissAll();
        // Nothing is ticked again before this tap: the kept selection alone must be enough to
        // send.
        test::tap(sheet->sendButton());
        QPointer<InviteFriendsSheet> alive(sheet);
        QTRY_COMPARE(toasts.shown.size(), qsizetype(2));
        QVERIFY2(toasts.shown.last().startsWith(QLatin1String("ok: ")), qPrintable(toasts.shown.last()));
        // Only now, after the success, may the sheet go away.
        QTRY_VERIFY(!alive);
    }

    void failedLoadAndEmptyList_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("text");
        QTest::newRow("a failed load") << true << "Deu algum problema. Tenta de novo.";
        QTest::newRow("no friends") << false << "Ninguém por aqui ainda. O convite direto vale para quem você segue e te segue de "
                                                "volta. Para o resto, manda o código.";
    }
    void failedLoadAndEmptyList()
    {
        QFETCH(bool, fails);
        QFETCH(QString, text);
        if (fails) {
            // Set before the sheet opens, since opening it starts the load.
            QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/get_invitable_friends"), 200,
                                   Json{{"success", false}, {"error", "server_busy"}}));
        } else {
            // A room of a host who follows nobody.
            QVERIFY(!m_session.signUp(test::LocalSession::email("gui")).isEmpty());
            // The sign-up just above made Gui the session's account, so this room is Gui's.
            // Replacing m_roomId makes open() show it in place of the room from init().
            m_roomId = createRoom();
            QVERIFY(!m_roomId.isEmpty());
        }
        InviteFriendsSheet *sheet = open(390);
        QVERIFY(sheet);
        // open() returns as soon as the sheet exists, so the list is expected to be still on its
        // way here.
        QVERIFY(sheet->showsProgress());
        // Error and empty list use the same text area, and both leave no rows and a disabled
        // button.
        QTRY_COMPARE(sheet->bodyText(), text);
        QVERIFY(sheet->rows().isEmpty());
        QVERIFY(!sheet->sendButton()->enabledForTaps());
    }

    void closedWhileLoadingOrSending_data()
    {
        QTest::addColumn<bool>("sending");
        QTest::newRow("while loading") << false;
        QTest::newRow("while sending") << true;
    }
    void closedWhileLoadingOrSending()
    {
        QFETCH(bool, sending);
        InviteFriendsSheet *sheet = open(390);
        QVERIFY(sheet);
        test::ToastLog toasts(m_window.get());
        const QString path = sending ? QStringLiteral("/rest/v1/rpc/invite_to_room") : QStringLiteral("/rest/v1/rpc/get_invitable_friends");
        if (sending) {
            QTRY_COMPARE(sheet->rows().size(), qsizetype(5));
            test::tap(row(sheet, "EVA"));
            // The setup already called invite_to_room for Caio. Without clearing the record, the
            // check for a received request would be met by that old call.
            QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
            test::tap(sheet->sendButton());
        }
        QPointer<InviteFriendsSheet> alive(sheet);
        // Closed without a result and without an animation, so the sheet is gone while the reply
        // is still due.
        ui::ModalRoute::of(sheet)->close({}, ui::Animated::No);
        QTRY_VERIFY(!alive);
        // The request reached the server; a later call's reply comes after its reply.
        QTRY_VERIFY(!test::receivedRequests(m_session.backend().baseUrl(), path).empty());
        auto later = test::runTask(SimulationService::instance().getInvitableFriends(m_roomId));
        // The success check must come first: the loop below reads the data without testing that it
        // is there.
        QVERIFY(later.finished() && later.value().isSuccess());
        // The reply found no sheet, so it must not produce a toast either.
        QCOMPARE(toasts.shown, QStringList{});
        if (sending) {
            bool invited = false;
            // Closing the sheet does not call back what was sent: Eva is invited although nobody
            // was left to hear of it.
            for (const InvitableFriend &f : *later.value().data)
                invited |= f.userId == m_ids.value("eva") && f.invited;
            QVERIFY(invited);
        }
    }

private:
    // Ana hosts a waiting room; Bia, Caio, Davi, Eva and Fabi follow her back, Gil only
    // follows her. Bia and Davi are in the room, Caio was invited already.
    bool makeRoomWithFriends()
    {
        // Signing up through the session makes Ana the account behind the app's services, so the
        // room and Caio's invitation are hers.
        const QString ana = m_session.signUp(test::LocalSession::email("ana"));
        if (ana.isEmpty())
            return false;
        m_roomId = createRoom();
        if (m_roomId.isEmpty())
            return false;
        // Each student follows Ana first; the follow in the other direction is added below for all
        // but Gil, which makes him the one who must not be listed.
        for (const char *name : {"bia", "caio", "davi", "eva", "fabi", "gil"}) {
            const test::RoomPeer peer = test::signUpRoomPeer(m_session, name, QString::fromLatin1(name).toUpper());
            if (peer.id.isEmpty() || !follow(peer.id, ana))
                return false;
            m_ids.insert(QString::fromLatin1(name), peer.id);
            m_peers.insert(QString::fromLatin1(name), peer);
            if (QLatin1String(name) != QLatin1String("gil") && !follow(ana, peer.id))
                return false;
        }
        for (const char *name : {"bia", "davi"}) {
            // Joins with the student's own token, so Ana stays signed in. An empty room code makes
            // the join, and with it the setup, fail.
            const Json joined = test::roomPeerRpc(m_session, m_peers.value(QString::fromLatin1(name)), "join_room",
                                                  Json{{"p_code", roomCode()}});
            if (!readBool(joined, "success"))
                return false;
        }
        auto invited = test::runTask(SimulationService::instance().inviteToRoom(m_roomId, {m_ids.value("caio")}));
        auto friends = test::runTask(SimulationService::instance().getInvitableFriends(m_roomId));
        // The server returns ids, so key() looks up the short name for each. The user names are
        // taken from the server because the tests do not know them beforehand.
        for (const InvitableFriend &f : friends.value().data.value_or(QList<InvitableFriend>{}))
            m_usernames.insert(m_ids.key(f.userId), f.username);
        // Five are Bia, Caio, Davi, Eva and Fabi; if Gil were listed too, there would be six.
        return invited.finished() && invited.value().isSuccess() && m_usernames.size() == 5;
    }

    QString roomCode()
    {
        auto room = test::runTask(SimulationService::instance().getRoom(m_roomId));
        return room.finished() && room.value() ? room.value()->code : QString();
    }

    // Creates the room for whichever account is signed in at the moment. Returns an empty id on
    // any failure, which callers have to check.
    QString createRoom()
    {
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        // The room needs a real olympiad, so an empty list ends the attempt before first() is
        // called on it.
        if (!list.finished() || list.failed() || list.value().isEmpty())
            return {};
        SimulationRoomConfig config(SimulationType::olympiad, false);
        config = config.copyWith({.olympiadId = list.value().first().id, .olympiadName = list.value().first().shortName});
        // Eight places leave room for Ana, the two who join and everyone invited, so no test meets
        // a full room.
        config = config.copyWith({.title = QStringLiteral("Sala da Ana"), .questionCount = 5, .durationSeconds = 1800, .maxMembers = 8});
        auto created = test::runTask(SimulationService::instance().createRoom(config));
        return created.finished() && !created.failed() && created.value().isSuccess() ? created.value().data->roomId : QString();
    }

    // Writes the follow straight into the backend through a test control, without signing in as
    // the follower. Direction matters: one call makes one side of a mutual follow.
    bool follow(const QString &follower, const QString &following)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/user_follow"),
                                 Json{{"follower_id", follower}, {"following_id", following}})
                   .status
            == 200;
    }

    // Returns null if the window or the sheet does not appear, so callers verify the result before
    // using it. The sheet may still be loading, which is why most tests then wait for the rows.
    InviteFriendsSheet *open(int width)
    {
        m_window->resize(test::screenSize(width));
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        // Not awaited, so that the test can go on and work with the sheet while it is open.
        fireAndForget(InviteFriendsSheet::show(m_window.get(), m_roomId), "friends sheet");
        InviteFriendsSheet *sheet = nullptr;
        (void)test::waitUntil([&] { return (sheet = m_window->findChild<InviteFriendsSheet *>()) != nullptr; }, 5000);
        return sheet;
    }

    // Finds a row by the upper-case name it shows and gives null if there is none. Callers use the
    // result at once, so the rows must have loaded before.
    static InviteFriendRow *row(InviteFriendsSheet *sheet, const QString &name)
    {
        for (InviteFriendRow *r : sheet->rows()) {
            if (r->invitable().name == name)
                return r;
        }
        return nullptr;
    }

    test::LocalSession m_session;
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<QWidget> m_window;
    QString m_roomId;
    // Keyed by the lower-case short name, like the two maps below. One test object serves all
    // rows, so the setup overwrites the entries of the session before.
    QHash<QString, QString> m_ids;
    QHash<QString, QString> m_usernames;
    QHash<QString, test::RoomPeer> m_peers;
};

KELVRA_TEST_CLASS(TestInviteFriendsSheet)
#include "tst_invite_friends_sheet.moc"
