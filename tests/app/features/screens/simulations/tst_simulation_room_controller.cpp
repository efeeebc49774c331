// A room's lobby against the local backend over loopback, its live channel included: the
// host sees students join with their profiles and leave when removed; a removed student
// is told, one who leaves is not, and a member read that fails is no removal; the poll
// runs only while the channel is down and one read catches up when it is back; the
// countdown ends at the server's start whatever this device's clock says; the questions
// are warmed into the cache; the actions keep their rules; dispose lets go of everything.

#include "core/db/app_storage.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/simulation_room_controller.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/clock.h"
#include "room_peers.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace kelvra;
using test::RoomPeer;

namespace {

// One path serves both to make a read fail and to count reads in the backend's request log, so the
// tests that do either speak of the same requests.
const QString kMemberReads = QStringLiteral("/rest/v1/simulation_room_members");

bool lists(const QList<RoomMember> &members, const QString &userId)
{
    return std::any_of(members.cbegin(), members.cend(), [&](const RoomMember &m) { return m.userId == userId; });
}

// The room's settings for a lobby of up to four over the first olympiad with questions.
std::optional<SimulationRoomConfig> lobbyRoomConfig(QString *shortName = nullptr)
{
    auto list = test::runTask(OlympiadsService::instance().getStudyList());
    // An unfinished, failed or empty list all end as nullopt; hostRoom and memberRoom turn that
    // into an empty room id, which each test checks before going on.
    if (!list.finished() || list.failed() || list.value().isEmpty())
        return std::nullopt;
    const Olympiad &o = list.value().first();
    if (shortName)
        *shortName = o.shortName;
    // Later checks depend on these numbers: five questions give the preload its batches of three
    // and two, and four seats leave room for the three members the join tests need.
    return SimulationRoomConfig(SimulationType::olympiad, false)
        .copyWith({.olympiadId = o.id, .olympiadName = o.shortName, .questionCount = 5, .maxMembers = 4});
}

// A question whose statement shows one figure at the given address.
SimulationQuestion figureQuestion(int n)
{
    // The number appears in the id and in the figure's address, so a test can tell from an address
    // alone which question it belongs to and in what order it was asked for.
    return SimulationQuestion::fromJson(Json{{"id", QStringLiteral("q%1").arg(n)},
                                             {"statement", QStringLiteral("Enunciado %1").arg(n)},
                                             {"files", Json::array({QStringLiteral("https://figuras.kelvra.test/%1.png").arg(n)})}});
}

} // namespace

// Qt Test runs the private slots and calls init and cleanup around every data row, so each row has
// its own backend session, timers and counters. The helpers below sit outside the slots section,
// or they would be run as tests.
class TestSimulationRoomController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The session has to start first: the edge address configured next is taken from its
        // running backend.
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        OlympiadsService::instance().resetForTests();
        // The clock's state is static and would outlive the controller, so a server time learned
        // in one row could otherwise shift the countdown of the next.
        SimulationClock::reset();
        m_timers = std::make_unique<test::ManualTimers>();
        m_prefetched.clear();
        m_ends = 0;
    }
    void cleanup()
    {
        // The controller goes before the timers because it was given a bare pointer to them and
        // doesn't own them.
        m_controller.reset();
        m_timers.reset();
        SimulationClock::reset();
        m_session.stop();
    }

    void hostSeesJoinsWithProfilesAndRemovals()
    {
        const QString room = hostRoom();
        QVERIFY(!room.isEmpty());
        auto &c = lobby(room);
        // The channel must be up before anybody joins, so that the joins below happen with the
        // live lobby already listening.
        QTRY_VERIFY_WITH_TIMEOUT(c.realtime(), 15000);
        QCOMPARE(c.loadState(), RoomLoadState::ready);
        QVERIFY(c.isHost());
        QVERIFY(!c.polling());
        QTRY_COMPARE(c.olympiadName(), std::optional<QString>(m_olympiadShortName));

        const RoomPeer bia = test::signUpRoomPeer(m_session, "bia", QStringLiteral("Bia Souza"));
        const RoomPeer caio = test::signUpRoomPeer(m_session, "caio", QStringLiteral("Caio Lima"));
        // The two joins are awaited one after the other, which fixes the order the member list is
        // compared with: Bia second, Caio third.
        QVERIFY(readBool(test::roomPeerRpc(m_session, bia, "join_room", Json{{"p_code", c.room()->code}}), "success"));
        QVERIFY(readBool(test::roomPeerRpc(m_session, caio, "join_room", Json{{"p_code", c.room()->code}}), "success"));
        // Host first, then the order of joining, each with the name of their profile.
        QTRY_VERIFY_WITH_TIMEOUT(c.members().size() == 3 && c.members()[2].displayName() == QStringLiteral("Caio Lima"), 15000);
        QCOMPARE(c.members()[0].userId, SupabaseBackend::currentUserId());
        QCOMPARE(c.members()[1].userId, bia.id);
        QCOMPARE(c.members()[1].displayName(), QStringLiteral("Bia Souza"));
        QCOMPARE(c.members()[2].displayName(), QStringLiteral("Caio Lima"));
        QVERIFY(c.canStart());

        // A kick reaches the list through the channel alone.
        KELVRA_AWAIT(kick, c.kickMember(bia.id));
        QCOMPARE(c.actionError(), std::nullopt);
        QVERIFY(!c.kicking());
        QTRY_COMPARE(c.members().size(), 2);
        QVERIFY(!lists(c.members(), bia.id));
        // The room's own count is a separate value from the member list and may arrive later, so
        // it gets its own wait.
        QTRY_COMPARE(c.room()->currentMembersCount, 2);
        // Someone else's disappearance from the list must not be taken for the removal of the user
        // who is looking at it.
        QVERIFY(!c.wasRemoved());
    }

    void oneProfileReadForTheRoom()
    {
        const auto [room, host] = memberRoom();
        QVERIFY(!room.isEmpty());
        const RoomPeer caio = test::signUpRoomPeer(m_session, "caio", QStringLiteral("Caio Lima"));
        // Caio joins before the controller exists, so all three members are there at its first
        // load and none of them arrives as a later change.
        QVERIFY(readBool(test::roomPeerRpc(m_session, caio, "join_room", Json{{"p_code", test::roomPeerCode(m_session, host, room)}}),
                         "success"));
        const QUrl base = m_session.backend().baseUrl();
        // Cleared after the set-up and just before the lobby opens, so the log holds what the
        // controller asks for and not what the preparation did.
        QVERIFY(test::clearReceivedRequests(base));
        auto &c = lobby(room);
        // Three members, none known yet: one read of the room's profiles names them all.
        QTRY_VERIFY(c.members().size() == 3 && c.members().last().displayName() == QStringLiteral("Caio Lima"));
        QCOMPARE(c.members().first().displayName(), QStringLiteral("Ana Prado"));
        QCOMPARE(test::receivedRequests(base, QStringLiteral("/rest/v1/rpc/get_room_member_profiles")).size(), std::size_t(1));
    }

    void olympiadShortName_data()
    {
        QTest::addColumn<bool>("enem");
        QTest::newRow("olympiad room") << false;
        QTest::newRow("ENEM room") << true;
    }
    void olympiadShortName()
    {
        QFETCH(bool, enem);
        QString room;
        if (enem) {
            // This row signs up and creates its room by itself because hostRoom always makes an
            // olympiad room.
            QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
            const auto config = SimulationRoomConfig(SimulationType::enem, false).copyWith({.questionCount = 5, .maxMembers = 4});
            KELVRA_AWAIT(created, SimulationService::instance().createRoom(config));
            QVERIFY(created.value().isSuccess());
            room = created.value().data->roomId;
        } else {
            room = hostRoom();
        }
        QVERIFY(!room.isEmpty());
        // Creating the olympiad room already went through this service's study list. Starting it
        // afresh keeps that earlier load from supplying the name, and in the ENEM row makes a
        // lookup show up in the request log.
        OlympiadsService::instance().resetForTests();
        const QUrl base = m_session.backend().baseUrl();
        QVERIFY(test::clearReceivedRequests(base));
        auto &c = lobby(room);
        if (!enem) {
            QTRY_COMPARE(c.olympiadName(), std::optional<QString>(m_olympiadShortName));
            return;
        }
        // The name is looked up, if at all, as the room arrives.
        QTRY_VERIFY(c.loadState() == RoomLoadState::ready && c.members().size() == 1);
        QCOMPARE(c.olympiadName(), std::nullopt);
        // Nothing can be waited for when the point is that no request is made, so the wait above
        // for a loaded room comes first. The wildcard covers every path under /edge/, not one
        // particular lookup.
        QVERIFY(test::receivedRequests(base, QStringLiteral("/edge/*")).empty());
    }

    void removalIsTheHostsDoing_data()
    {
        QTest::addColumn<bool>("kicked");
        QTest::addColumn<bool>("channelDown");
        QTest::newRow("kicked, heard on the channel") << true << false;
        QTest::newRow("kicked while the channel is down") << true << true;
        QTest::newRow("leaves herself, read while the channel is down") << false << true;
    }
    void removalIsTheHostsDoing()
    {
        QFETCH(bool, kicked);
        QFETCH(bool, channelDown);
        const auto [room, host] = memberRoom();
        QVERIFY(!room.isEmpty());
        auto &c = lobby(room);
        const QString me = SupabaseBackend::currentUserId();
        // The user has to be in the list before the removal; otherwise the last wait, which
        // accepts a list without her, could pass on a list that was never filled.
        QTRY_VERIFY(c.realtime() && lists(c.members(), me));
        QVERIFY(!c.isHost());

        // The channel is dropped before the removal, so in these rows the news has to come from a
        // read and not from a live event.
        if (channelDown)
            dropChannel(c);
        if (kicked) {
            // The host acts through a peer of its own, outside the controller under test, which is
            // signed in as the removed student.
            QVERIFY(readBool(test::roomPeerRpc(m_session, host, "kick_member", Json{{"p_room_id", room}, {"p_user_id", me}}), "success"));
        } else {
            KELVRA_AWAIT(left, c.leaveRoom());
            QVERIFY(left.value());
            QVERIFY(!c.leaving());
        }
        // The channel may already be back by now, and then the poll has stopped and the catch-up
        // read brings the news. The poll interval is in seconds and the timers count milliseconds,
        // hence the factor of 1000.
        if (channelDown && c.polling())
            m_timers->advance(SimulationRoomController::kFallbackPoll.count() * 1000);
        // Either the flag, or a list rebuilt without the user.
        QTRY_VERIFY_WITH_TIMEOUT(c.wasRemoved() || !lists(c.members(), me), 15000);
        // One comparison serves all rows: a kick must raise the flag, and leaving by herself must
        // end with the flag still down.
        QCOMPARE(c.wasRemoved(), kicked);
    }

    void failedMemberReadIsNoRemoval()
    {
        const auto [room, host] = memberRoom();
        QVERIFY(!room.isEmpty());
        auto &c = lobby(room);
        const QString me = SupabaseBackend::currentUserId();
        QTRY_VERIFY(c.realtime() && lists(c.members(), me));

        const QUrl base = m_session.backend().baseUrl();
        // Set up once the room has loaded, so the lobby has a good member list to lose. One GET
        // answers 503 and the reads after it work again; other methods on the same path are left
        // alone.
        QCOMPARE(test::callControl(base, "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", kMemberReads}, {"method", "GET"}, {"count", 1}, {"status", 503}})
                     .status,
                 204);
        QVERIFY(test::clearReceivedRequests(base));
        dropChannel(c);
        m_timers->advance(SimulationRoomController::kFallbackPoll.count() * 1000);
        // The failing read went out (the poll's, or the catch-up's once the channel is back).
        QTRY_VERIFY_WITH_TIMEOUT(!test::receivedRequests(base, kMemberReads).empty(), 15000);
        // Caio gives the test something to wait for. Once he is in the list, the controller has
        // received fresh members after the failure, and only then is it worth checking that the
        // user is still there and not flagged as removed.
        const RoomPeer caio = test::signUpRoomPeer(m_session, "caio", QStringLiteral("Caio Lima"));
        QVERIFY(readBool(test::roomPeerRpc(m_session, caio, "join_room", Json{{"p_code", c.room()->code}}), "success"));
        if (c.polling())
            m_timers->advance(SimulationRoomController::kFallbackPoll.count() * 1000);
        QTRY_VERIFY_WITH_TIMEOUT(lists(c.members(), caio.id), 15000);
        QVERIFY(!c.wasRemoved());
        QVERIFY(lists(c.members(), me));
    }

    void pollOnlyWhileTheChannelIsDown()
    {
        const QString room = hostRoom();
        QVERIFY(!room.isEmpty());
        auto &c = lobby(room);
        // The first load polls until the channel reports.
        QVERIFY(c.polling());
        QTRY_VERIFY(c.realtime() && c.members().size() == 1);
        QVERIFY(!c.polling());
        // No pending timer means that the poll was cancelled, not merely that its next run would
        // do nothing.
        QCOMPARE(m_timers->pendingCount(), 0);

        const QUrl base = m_session.backend().baseUrl();
        // The channel's first report asks for a catch-up read: it must reach the server
        // before the log is cleared, or it would count as one of the reads below.
        QTRY_COMPARE(test::receivedRequests(base, kMemberReads).size(), std::size_t(2));
        QVERIFY(test::clearReceivedRequests(base));
        dropChannel(c);
        // Each time the channel comes back it reads once; on a loaded machine a rejoin may
        // time out and the channel come back twice.
        std::size_t comebacks = 0;
        // dropChannel has just waited for the flag to fall, so counting normally starts from
        // false.
        bool up = c.realtime();
        const QMetaObject::Connection watch = QObject::connect(&c, &SimulationRoomController::changed, this, [&] {
            // Only a change from down to up counts, since the signal also fires for other reasons
            // while the channel stays up. States of down, up, up, down, up give two comebacks.
            comebacks += c.realtime() && !up;
            up = c.realtime();
        });
        // The lambda holds references to locals of this test, while the controller lives on until
        // cleanup. The guard disconnects on every way out, including the early return of a failed
        // check.
        const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
        m_timers->advance(SimulationRoomController::kFallbackPoll.count() * 1000); // one poll
        QTRY_VERIFY_WITH_TIMEOUT(c.realtime(), 15000);
        QVERIFY(!c.polling());
        // The poll's read and a catch-up read per return, then no timer left to poll again.
        QTRY_COMPARE(test::receivedRequests(base, kMemberReads).size(), 1 + comebacks);
        QVERIFY(comebacks >= 1);
        QCOMPARE(m_timers->pendingCount(), 0);
        // A minute of manual time with no further read shows that polling has really ended.
        m_timers->advance(60'000);
        QCOMPARE(test::receivedRequests(base, kMemberReads).size(), 1 + comebacks);
    }

    void countdownEndsAtTheServersStart_data()
    {
        QTest::addColumn<qint64>("deviceAheadSecs");
        QTest::newRow("same clock") << qint64(0);
        QTest::newRow("device 90 s ahead") << qint64(90);
        QTest::newRow("device an hour behind") << qint64(-3600);
        // The column holds whole seconds; the missing 0.4 s is taken off where the device clock is
        // set.
        QTest::newRow("device 7.4 s behind") << qint64(-7);
    }
    void countdownEndsAtTheServersStart()
    {
        QFETCH(qint64, deviceAheadSecs);
        const QDateTime server = QDateTime(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
        QVERIFY(m_session.setServerClock(server.toString(Qt::ISODate)));
        // Negative offsets lose another 400 ms, so -7 puts the device at 12:59:52.6 against the
        // server's 13:00:00. The fraction catches a countdown that rounds the difference between
        // the clocks to whole seconds.
        ScopedFixedClock device(server.addSecs(deviceAheadSecs).addMSecs(deviceAheadSecs < 0 ? -400 : 0));
        // Replaced before lobby is called, because the controller keeps the pointer it is given
        // there; no controller is using the old timers yet.
        m_timers = std::make_unique<test::ManualTimers>(true);
        const QString room = hostRoom();
        QVERIFY(!room.isEmpty());
        auto &c = lobby(room);
        QTRY_VERIFY(c.realtime() && c.loadState() == RoomLoadState::ready);
        QSignalSpy seconds(c.countdownSeconds(), &RoomCountdown::valueChanged);

        KELVRA_AWAIT(start, c.startRoom());
        QCOMPARE(c.actionError(), std::nullopt);
        QTRY_COMPARE(c.preloadState(), PreloadState::done);
        // The server's time is known from here on: ten seconds to go, whatever the device says.
        QTRY_COMPARE(c.countdownSeconds()->value(), 10);
        QCOMPARE(m_ends, 0);
        // Drops the values reported up to and including 10, so that the spy holds just the run
        // down to zero.
        seconds.clear();
        const qint64 t0 = m_timers->nowMs();
        // The limit of 20 s of manual time makes an end that never comes fail in the check below
        // instead of looping for ever.
        while (m_ends == 0 && m_timers->nowMs() - t0 < 20'000)
            m_timers->advance(SimulationRoomController::kCountdownTick.count());
        // The end must fall on the tick that reaches ten seconds, neither one tick early nor one
        // late.
        QCOMPARE(m_timers->nowMs() - t0, qint64(10'000));
        QList<int> seen;
        for (const auto &args : std::as_const(seconds))
            seen << args.at(0).toInt();
        // Each second is reported once and in order; a skipped or repeated value would fail here
        // even if the end came on time.
        QCOMPARE(seen, (QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
        // Once, and the countdown timer is gone.
        QCOMPARE(m_timers->pendingCount(), 0);
        m_timers->advance(5'000);
        QCoreApplication::processEvents();
        QCOMPARE(m_ends, 1);
    }

    void runningExamOpensAfterTheFrame()
    {
        const QDateTime server = QDateTime(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
        QVERIFY(m_session.setServerClock(server.toString(Qt::ISODate)));
        ScopedFixedClock device(server);
        const QString room = hostRoom();
        QVERIFY(!room.isEmpty());
        // The room is started through the service because there is no controller yet: the lobby is
        // to find an exam that is already running.
        KELVRA_AWAIT(start, SimulationService::instance().startRoom(room));
        QVERIFY(start.value().isSuccess());
        // Device and server both move on by 11 s, one second past the ten-second countdown, so
        // they still agree and the start already lies in the past.
        device.advance(std::chrono::seconds(11));
        QCOMPARE(m_session.control(QStringLiteral("clock"), Json{{"advance_ms", 11000}}), 200);

        auto &c = lobby(room);
        QList<int> endsAtChange;
        connect(&c, &SimulationRoomController::changed, this, [&] {
            // Changes signalled before the room has arrived are left out, so the first entry is
            // the number of ends at the moment the room could first be shown.
            if (c.room())
                endsAtChange << m_ends;
        });
        QTRY_COMPARE(m_ends, 1);
        // The room arrived and was shown before the exam opened.
        QVERIFY(!endsAtChange.isEmpty());
        QCOMPARE(endsAtChange.first(), 0);
        QTRY_COMPARE(c.preloadState(), PreloadState::done);
        QTRY_VERIFY(c.realtime());
        QCOMPARE(m_timers->pendingCount(), 0);
        // Checked again after the preload and the channel's arrival, since neither may open the
        // exam a second time.
        QCOMPARE(m_ends, 1);
    }

    void preloadWarmsTheCache_data()
    {
        QTest::addColumn<bool>("alreadyCached");
        QTest::newRow("questions already on the device") << true;
        QTest::newRow("questions fetched") << false;
    }
    void preloadWarmsTheCache()
    {
        QFETCH(bool, alreadyCached);
        const QString room = hostRoom();
        QVERIFY(!room.isEmpty());
        auto &cache = SimulationQuestionCache::instance();
        QList<SimulationQuestion> local;
        // The ids q1 to q5 are made up here, which is how the test later recognises the device's
        // copy.
        for (int n = 1; n <= 5; ++n)
            local << figureQuestion(n);
        // Stored before the lobby opens, so the copy is already there whenever the preload looks
        // for it. The metadata is left empty, and so only the other row checks it.
        if (alreadyCached)
            cache.set(room, local, {});
        auto &c = lobby(room);
        QTRY_VERIFY(c.realtime());
        KELVRA_AWAIT(start, c.startRoom());
        QTRY_COMPARE(c.preloadState(), PreloadState::done);

        auto &settings = AppStorage::settings();
        // Looks in the settings themselves and not just through the cache, to show that the
        // questions were written to storage.
        QVERIFY(settings.getString(QLatin1String(SimulationQuestionCache::kQuestionsPrefix) + room));
        // The expiry is accepted as text or as a number, so the test doesn't depend on how it is
        // stored.
        QVERIFY(settings.getString(QLatin1String(SimulationQuestionCache::kExpiryPrefix) + room)
                || settings.getInt(QLatin1String(SimulationQuestionCache::kExpiryPrefix) + room));
        const auto cached = cache.get(room);
        QVERIFY(cached);
        QCOMPARE(cached->size(), 5);
        if (alreadyCached) {
            // The device's copy was used, first three questions' figures first.
            QCOMPARE(cached->first().id, QStringLiteral("q1"));
            // Five questions with one figure each make two calls: figures 1 to 3, then 4 and 5.
            QCOMPARE(m_prefetched.size(), 2);
            QCOMPARE(m_prefetched[0], (QStringList{local[0].imageUrls()[0], local[1].imageUrls()[0], local[2].imageUrls()[0]}));
            QCOMPARE(m_prefetched[1], (QStringList{local[3].imageUrls()[0], local[4].imageUrls()[0]}));
        } else {
            const auto meta = cache.getMeta(room);
            QVERIFY(meta);
            QCOMPARE(meta->code, c.room()->code);
            QVERIFY(meta->startedAt);
            QCOMPARE(meta->startedAt->toUTC(), c.room()->startedAt->toUTC());
            QStringList fetchedUrls;
            for (const SimulationQuestion &q : *cached)
                fetchedUrls << q.imageUrls();
            QStringList prefetched;
            for (const QStringList &call : std::as_const(m_prefetched))
                prefetched << call;
            // Questions from the server may have no figure or several, so the calls are joined
            // into one list and only its content and order are compared, not the size of the
            // batches.
            QCOMPARE(prefetched, fetchedUrls);
        }
    }

    void actionsKeepTheirRules()
    {
        // A member's controller never sends what only the host may do.
        const auto [room, host] = memberRoom();
        QVERIFY(!room.isEmpty());
        {
            auto &c = lobby(room);
            QTRY_VERIFY(c.loadState() == RoomLoadState::ready && c.members().size() == 2);
            const QString code = c.room()->code;
            KELVRA_AWAIT(start, c.startRoom());
            KELVRA_AWAIT(regenerated, c.regenerateCode());
            KELVRA_AWAIT(closed, c.closeRoom());
            KELVRA_AWAIT(kick, c.kickMember(host.id));
            // Only these two calls give back a result that is checked; for the start and the kick
            // the proof is the server's room below.
            QVERIFY(!regenerated.value());
            QVERIFY(!closed.value());
            QVERIFY(!c.starting() && !c.regenerating() && !c.closing() && !c.kicking());
            // Read anew from the server, not from the controller. A status still waiting rules out
            // the start, the same code rules out the new code, and a count of two rules out the
            // kick.
            KELVRA_AWAIT(stored, SimulationService::instance().getRoom(room));
            QCOMPARE(stored.value()->status, QStringLiteral("waiting"));
            QCOMPARE(stored.value()->code, code);
            QCOMPARE(stored.value()->currentMembersCount, 2);
        }
        // Signing in the next host changes the client's user, so the controller that belongs to
        // the first one is let go beforehand.
        m_controller.reset();

        // The host may not leave, and a second start is refused with its code.
        const QString own = hostRoom("davi");
        QVERIFY(!own.isEmpty());
        auto &h = lobby(own);
        QTRY_VERIFY(h.loadState() == RoomLoadState::ready);
        KELVRA_AWAIT(left, h.leaveRoom());
        QVERIFY(!left.value());
        QVERIFY(!h.leaving());
        // The first start has to succeed, as it takes the room out of waiting and so makes the
        // second one fail.
        KELVRA_AWAIT(first, h.startRoom());
        QCOMPARE(h.actionError(), std::nullopt);
        KELVRA_AWAIT(again, h.startRoom());
        QCOMPARE(h.actionError(), std::optional<QString>(QStringLiteral("room_not_waiting")));
        QVERIFY(!h.starting());
        QSignalSpy changes(&h, &SimulationRoomController::changed);
        h.clearActionError();
        QCOMPARE(h.actionError(), std::nullopt);
        // Clearing the error must tell the listeners, and do so once.
        QCOMPARE(changes.size(), 1);
    }

    void disposeLetsGo()
    {
        const QString room = hostRoom();
        QVERIFY(!room.isEmpty());
        auto &c = lobby(room);
        QTRY_VERIFY(c.realtime());
        const QUrl base = m_session.backend().baseUrl();
        // The backend's own count is used because the controller's flag can't show whether the
        // server still holds the channel. Seeing 1 first gives the later 0 its meaning.
        QTRY_COMPARE(readInt(test::callControl(base, "GET", QStringLiteral("/__test/realtime")).json, "channels"), 1);
        c.dispose();
        // The countdown is gone after dispose, so the pointer from countdownSeconds must not be
        // kept beyond it.
        QVERIFY(!c.countdownSeconds());
        QVERIFY(!c.polling());
        QCOMPARE(m_timers->pendingCount(), 0);
        QTRY_COMPARE(readInt(test::callControl(base, "GET", QStringLiteral("/__test/realtime")).json, "channels"), 0);
        // A late action is not even sent.
        KELVRA_AWAIT(closed, c.closeRoom());
        QVERIFY(!closed.value());
    }

private:
    // Opens a lobby and makes it the current one. The new controller is built before the
    // assignment destroys the old, so references from an earlier call end here, and a test that
    // needs the old one gone first must reset it.
    SimulationRoomController &lobby(const QString &room)
    {
        SimulationRoomParts parts;
        parts.timers = m_timers.get();
        // Each call is appended as a list of its own, which lets a test check the batches as well
        // as the addresses.
        parts.prefetch = [this](const QStringList &urls) { m_prefetched << urls; };
        // Every call of the end callback is counted instead of setting a flag, so an exam opened
        // twice can be noticed.
        m_controller = std::make_unique<SimulationRoomController>(room, [this] { ++m_ends; }, parts);
        return *m_controller;
    }

    // A room of the host signed in on the client; its id, empty on failure.
    QString hostRoom(const char *host = "ana")
    {
        // Signing up comes before the settings are read and the room is created, so both are done
        // as the host.
        if (m_session.signUp(test::LocalSession::email(host)).isEmpty())
            return {};
        // Keeps the short name as the expected value for the tests that compare the lobby's
        // olympiad name.
        const auto config = lobbyRoomConfig(&m_olympiadShortName);
        if (!config)
            return {};
        auto r = test::runTask(SimulationService::instance().createRoom(*config));
        // The order matters: the value is looked at only once the task has finished without
        // failing, and its data only once the result is a success.
        if (!r.finished() || r.failed() || !r.value().isSuccess())
            return {};
        return r.value().data->roomId;
    }

    // A room of another host that the signed-in student ("bia") has joined.
    std::pair<QString, RoomPeer> memberRoom()
    {
        if (m_session.signUp(test::LocalSession::email("bia")).isEmpty())
            return {};
        const auto config = lobbyRoomConfig();
        const RoomPeer host = test::signUpRoomPeer(m_session, "ana", QStringLiteral("Ana Prado"));
        if (!config || host.id.isEmpty())
            return {};
        // Created through the peer's own call, because the client is signed in as Bia and would
        // otherwise become the host.
        const Json created = test::roomPeerRpc(m_session, host, "create_room", Json{{"p_config", config->toRpcJson()}});
        const QString room = readString(created, "room_id");
        const QString code = test::roomPeerCode(m_session, host, room);
        auto joined = test::runTask(SimulationService::instance().joinRoom(code));
        // An empty room id from a failed creation is caught here, together with a failed join, so
        // callers need to check only the first half of the pair.
        if (room.isEmpty() || !joined.finished() || joined.failed() || !joined.value().isSuccess())
            return {};
        return {room, host};
    }

    void dropChannel(SimulationRoomController &c)
    {
        // Returns only when the controller has noticed the loss and begun to poll, so callers can
        // advance the timers straight away and find a poll waiting.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/realtime/drop")).status, 200);
        // The client reconnects on its own after a second; the flag falls first.
        QTRY_VERIFY(!c.realtime() && c.polling());
    }

    test::LocalSession m_session;
    // Declared before the controller, so that if both are still alive at the end the controller is
    // destroyed first.
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<SimulationRoomController> m_controller;
    QList<QStringList> m_prefetched;
    int m_ends = 0;
    QString m_olympiadShortName;
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included at the
// end of it.
KELVRA_TEST_CLASS(TestSimulationRoomController)
#include "tst_simulation_room_controller.moc"
