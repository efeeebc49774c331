// The room's live channel through the service against the local backend's realtime
// server: the topics of successive subscriptions, room rows read into rooms, member
// changes only for the subscription that asked, status after a refused join and after
// the server drops the connections, and unsubscribing also a channel already gone. A
// second student acts through plain requests with their own token.

#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

using namespace kelvra;
using backend_client::ChangeEvent;
using backend_client::RealtimeChange;

namespace {

// One request to the backend as a student other than the session's, waited for.
Json channelPeerCall(const test::LocalSession &session, const QString &path, const Json &body, const QString &token = {})
{
    static QNetworkAccessManager *nam = new QNetworkAccessManager();
    QNetworkRequest request(QUrl(session.backend().baseUrl().toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("apikey", session.backend().publishableKey().toUtf8());
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QPointer<QNetworkReply> reply = nam->post(request, toJsonBytes(body));
    (void)kelvra::test::waitUntil([&] { return !reply || reply->isFinished(); }, 10000);
    if (!reply)
        return Json();
    const Json out = parseJson(reply->readAll()).value_or(Json());
    reply->deleteLater();
    return out;
}

// What one subscription heard.
struct ChannelLog {
    QList<SimulationRoom> rooms;
    QList<RealtimeChange> members;
    QList<bool> statuses;
};

} // namespace

class TestSimulationRoomChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
    }
    void cleanup() { m_session.stop(); }

    void roomAndMemberChanges()
    {
        auto &s = SimulationService::instance();
        const QString room = createRoom();
        QVERIFY(!room.isEmpty());
        ChannelLog plain, lobby;
        auto first = subscribe(room, plain, false);
        auto second = subscribe(room, lobby, true);
        QTRY_VERIFY(!plain.statuses.isEmpty() && !lobby.statuses.isEmpty());
        QCOMPARE(plain.statuses, QList<bool>{true});
        QCOMPARE(lobby.statuses, QList<bool>{true});
        // Every subscription of the process takes the next number.
        const QString prefix = QStringLiteral("sim-room:") + room + u':';
        QVERIFY(first->name().startsWith(prefix) && second->name().startsWith(prefix));
        QCOMPARE(second->name().mid(prefix.size()).toLongLong(), first->name().mid(prefix.size()).toLongLong() + 1);

        // Another student joins: the member change reaches the lobby only; both hear the room.
        KELVRA_AWAIT(fetched, s.getRoom(room));
        const Json bia = channelPeerCall(m_session, QStringLiteral("/auth/v1/signup"),
                                         Json{{"email", "bia@kelvra.test"}, {"password", "senha-forte-42"}});
        const QString biaToken = readString(bia, "access_token");
        QVERIFY(!biaToken.isEmpty());
        QVERIFY(readBool(channelPeerCall(m_session, QStringLiteral("/rest/v1/rpc/join_room"), Json{{"p_code", fetched.value()->code}}, biaToken),
                         "success"));
        QTRY_COMPARE(lobby.members.size(), 1);
        QCOMPARE(lobby.members[0].kind, ChangeEvent::Insert);
        QCOMPARE(readString(lobby.members[0].newRecord, "user_id"), readString(readObject(bia, "user"), "id"));
        QTRY_VERIFY(!plain.rooms.isEmpty() && !lobby.rooms.isEmpty());
        QCOMPARE(plain.rooms.last().currentMembersCount, 2);

        // The host's action arrives as a whole room.
        KELVRA_AWAIT(code, s.regenerateCode(room));
        QVERIFY(code.value().isSuccess());
        QTRY_COMPARE(lobby.rooms.last().code, *code.value().data);
        QTRY_COMPARE(plain.rooms.last().code, *code.value().data);
        QCOMPARE(plain.rooms.last().hostId, SupabaseBackend::currentUserId());

        // The student leaves: a deletion with the old row's id.
        QVERIFY(readBool(channelPeerCall(m_session, QStringLiteral("/rest/v1/rpc/leave_room"), Json{{"p_room_id", room}}, biaToken), "success"));
        QTRY_COMPARE(lobby.members.size(), 2);
        QCOMPARE(lobby.members[1].kind, ChangeEvent::Delete);
        QCOMPARE(lobby.members[1].newRecord, Json::object());
        QCOMPARE(readString(lobby.members[1].oldRecord, "id"), readString(lobby.members[0].newRecord, "id"));
        QVERIFY(plain.members.isEmpty());

        KELVRA_AWAIT(gone1, s.unsubscribe(first));
        KELVRA_AWAIT(gone2, s.unsubscribe(second));
        QTRY_COMPARE(readInt(test::callControl(m_session.backend().baseUrl(), "GET", QStringLiteral("/__test/realtime")).json, "channels"), 0);
    }

    void statusFollowsTheConnection()
    {
        const QString room = createRoom();
        QVERIFY(!room.isEmpty());
        ChannelLog log;
        auto channel = subscribe(room, log, true);
        QTRY_COMPARE(log.statuses, QList<bool>{true});
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/realtime/drop")).status, 200);
        QTRY_VERIFY(log.statuses.size() >= 2);
        QCOMPARE(log.statuses[1], false);
        // The client rejoins on its own.
        QTRY_VERIFY_WITH_TIMEOUT(log.statuses.last(), 15000);
        // Gone from the server's side, still handed back without a failure.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/realtime/drop")).status, 200);
        KELVRA_AWAIT(gone, SimulationService::instance().unsubscribe(channel));
    }

    void outsiderIsRefused()
    {
        const QString room = createRoom();
        QVERIFY(!room.isEmpty());
        QVERIFY(!m_session.signUp(test::LocalSession::email("davi")).isEmpty());
        ChannelLog log;
        auto channel = subscribe(room, log, true);
        QTRY_VERIFY(!log.statuses.isEmpty());
        QCOMPARE(log.statuses.first(), false);
        QVERIFY(!log.statuses.contains(true));
        KELVRA_AWAIT(gone, SimulationService::instance().unsubscribe(channel));
    }

    void signOutForgetsCachedQuestions()
    {
        auto &cache = SimulationQuestionCache::instance();
        const auto question = SimulationQuestion::fromJson(Json{{"id", "q1"}, {"statement", "Enunciado"}});
        cache.set(QStringLiteral("r1"), {question}, {});
        QVERIFY(cache.get(QStringLiteral("r1")));
        QVERIFY(m_session.signOut());
        QVERIFY(!cache.get(QStringLiteral("r1")));
        QVERIFY(!cache.getMeta(QStringLiteral("r1")));
    }

private:
    SimulationService::RoomChannel subscribe(const QString &room, ChannelLog &log, bool members)
    {
        auto onMember = members ? std::function<void(const RealtimeChange &)>([&log](const RealtimeChange &c) { log.members << c; })
                                : std::function<void(const RealtimeChange &)>();
        return SimulationService::instance().subscribeRoom(
            room, [&log](const SimulationRoom &r) { log.rooms << r; }, [&log](bool up) { log.statuses << up; }, onMember);
    }
    // A three-seat room over the first olympiad of the seeded bank with the questions.
    QString createRoom()
    {
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        if (!list.finished() || list.failed())
            return {};
        for (const Olympiad &o : list.value()) {
            const auto config = SimulationRoomConfig(SimulationType::olympiad, false)
                                    .copyWith({.olympiadId = o.id, .olympiadName = QStringLiteral("OBMEP"), .questionCount = 5, .maxMembers = 3});
            auto r = test::runTask(SimulationService::instance().createRoom(config));
            if (r.finished() && !r.failed() && r.value().isSuccess())
                return r.value().data->roomId;
        }
        return {};
    }

    test::LocalSession m_session;
};

KELVRA_TEST_CLASS(TestSimulationRoomChannel)
#include "tst_simulation_room_channel.moc"
