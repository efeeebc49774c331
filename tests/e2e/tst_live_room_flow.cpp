// A live room of three on a freshly seeded data file: the host creates it, two students
// join with its code and appear in the host's lobby with their names, the host starts,
// the lobby warms the question cache during the countdown and, when it ends on the
// server's start, the exam opens from the cache alone, with the questions every member
// gets from the backend.

#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/controllers/simulation_room_controller.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// A student who acts only through raw requests. The application's own session belongs to the host
// throughout, so each peer carries the token its calls are sent with. An empty id means the
// sign-up reply held no user.
struct LiveRoomPeer {
    QString id;
    QString token;
};

// Posts JSON past the application's own client, so that a student can act without replacing the
// signed-in host. It blocks for up to 10 s while events run. The HTTP status is not looked at:
// callers judge by the fields of the body, and a reply that is gone or does not parse comes back
// as a default Json.
Json liveRoomPost(const LocalSession &session, const QString &path, const Json &body, const QString &token = {})
{
    static QNetworkAccessManager *nam = new QNetworkAccessManager();
    QNetworkRequest request(QUrl(session.backend().baseUrl().toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("apikey", session.backend().publishableKey().toUtf8());
    // Sign-up is sent without a token, since the peer has none yet; the publishable key above goes
    // with both kinds of call.
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // Events run during the wait, so the reply could be destroyed meanwhile; the QPointer then
    // turns null, which ends the wait and is caught by the check after it.
    QPointer<QNetworkReply> reply = nam->post(request, toJsonBytes(body));
    (void)kelvra::test::waitUntil([&] { return !reply || reply->isFinished(); }, 10000);
    if (!reply)
        return Json();
    const Json out = parseJson(reply->readAll()).value_or(Json());
    reply->deleteLater();
    return out;
}

// Goes to the sign-up endpoint directly because the session's signUp is what signs the host in.
// The display name is stored before the peer is returned, hence before it can join a room. Nothing
// is asserted here: a failed sign-up shows later, when the join does not report success.
LiveRoomPeer liveRoomPeer(LocalSession &session, const char *name, const QString &displayName)
{
    const Json reply = liveRoomPost(session, QStringLiteral("/auth/v1/signup"),
                                    Json{{"email", LocalSession::email(name)}, {"password", LocalSession::kPassword}});
    LiveRoomPeer peer{readString(readObject(reply, "user"), "id"), readString(reply, "access_token")};
    if (!peer.id.isEmpty()) {
        session.remember(peer.id);
        (void)session.control(QStringLiteral("user_profile"), Json{{"user_id", peer.id}, {"name", displayName}});
    }
    return peer;
}

// Keeps the order of the reply, because the caller compares the result with the cached list
// position by position.
QStringList questionIds(const Json &reply)
{
    QStringList ids;
    for (const Json &q : readArray(reply, "questions"))
        ids << readString(q, "id");
    return ids;
}

} // namespace

class TestLiveRoomFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The folder lives as long as the test object, so a second test function in this class
        // would start on the file the first one left. The path has to be set before start().
        m_session.useDataFile(m_dir.filePath(QStringLiteral("local_backend.sqlite3")));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // Configured after start(), as the edge address is taken from the running backend.
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        OlympiadsService::instance().resetForTests();
        SimulationService::instance().clearCatalogueCaches();
        SimulationClock::reset();
    }
    void cleanup()
    {
        SimulationClock::reset();
        SimulationService::instance().clearCatalogueCaches();
        m_session.stop();
    }

    void threeMembersFromCreationToTheExam()
    {
        // The device runs 40 s ahead of the server; the lobby still counts to the server's start.
        const QDateTime server(QDate(2026, 4, 14), QTime(18, 30), Qt::UTC);
        QVERIFY(m_session.setServerClock(server.toString(Qt::ISODate)));
        // The server stands at 18:30:00 and the device at 18:30:40. A start ten seconds away, at
        // 18:30:10, is already 30 s in the past by the raw device clock, so the countdown of 10
        // checked below appears only if the offset is applied.
        ScopedFixedClock device(server.addSecs(40));
        test::ManualTimers timers(true);
        auto &s = SimulationService::instance();

        // This sign-up makes the application the host: the room below is created under this
        // account, and its id is expected first among the members.
        const QString hostId = m_session.signUp(LocalSession::email("ana"));
        QVERIFY(!hostId.isEmpty());
        KELVRA_AWAIT(olympiads, OlympiadsService::instance().getStudyList());
        std::optional<SimulationRoomConfig> config;
        for (const Olympiad &o : olympiads.value()) {
            KELVRA_AWAIT(catalogue, s.getOlympiadQuestionConfigs(o.id));
            // Ten at least, because the room asks for ten questions and the cached list is later
            // required to hold exactly that many.
            if (catalogue.value().countLocal(0, 0, std::nullopt) >= 10) {
                config = SimulationRoomConfig(SimulationType::olympiad, false)
                             .copyWith({.olympiadId = o.id, .olympiadName = o.shortName, .questionCount = 10, .maxMembers = 3});
                break;
            }
        }
        QVERIFY2(config, "no olympiad of the seed has ten questions");
        KELVRA_AWAIT(created, s.createRoom(*config));
        QVERIFY(created.value().isSuccess());
        const QString room = created.value().data->roomId;

        int opened = 0;
        // Declared before the lobby, whose callback captures it by reference: locals are destroyed
        // in reverse order, so the lobby goes first.
        std::unique_ptr<SimulationExamController> exam;
        SimulationRoomParts parts;
        parts.timers = &timers;
        parts.prefetch = [](const QStringList &) {};
        SimulationRoomController lobby(room, [&] {
            // Counted before the cache is read, which separates two failures: a lobby that never
            // opens leaves the count at 0, while an empty cache gives a count of 1 and a null
            // exam.
            ++opened;
            // The exam opens from what the lobby left in the cache, without a request.
            auto &cache = SimulationQuestionCache::instance();
            const auto questions = cache.get(room);
            const auto meta = cache.getMeta(room);
            if (!questions || !meta)
                return;
            SimulationExamSetup setup;
            setup.book = std::make_shared<ExamAnswerBook>();
            // Duration and start come from the cached meta, not from the config, so the later
            // check of the remaining time also covers what the lobby stored.
            setup.durationSeconds = meta->durationSeconds;
            setup.startedAt = meta->startedAt;
            setup.questions = *questions;
            setup.roomId = room;
            setup.code = meta->code;
            setup.title = meta->title.value_or(QStringLiteral("Simulado"));
            setup.isSolo = false;
            SimulationExamParts examParts;
            examParts.timers = &timers;
            examParts.followAppState = false;
            exam = std::make_unique<SimulationExamController>(setup, examParts);
        }, parts);
        // Realtime must be up before the students join, since the test never asks the lobby to
        // reload and still expects them to appear.
        QTRY_VERIFY(lobby.realtime() && lobby.loadState() == RoomLoadState::ready);
        QTRY_COMPARE(lobby.olympiadName(), std::optional<QString>(config->olympiadName()));

        // Two students join with the code.
        const LiveRoomPeer bia = liveRoomPeer(m_session, "bia", QStringLiteral("Bia Souza"));
        const LiveRoomPeer caio = liveRoomPeer(m_session, "caio", QStringLiteral("Caio Lima"));
        // Each join is finished before the next is sent, which fixes the member order the checks
        // rely on: host, Bia, Caio.
        for (const LiveRoomPeer &peer : {bia, caio})
            QVERIFY(readBool(liveRoomPost(m_session, QStringLiteral("/rest/v1/rpc/join_room"), Json{{"p_code", lobby.room()->code}}, peer.token),
                             "success"));
        // Waits for the last name as well as the count, so that the plain comparisons below do not
        // run on a list still being filled.
        QTRY_VERIFY(lobby.members().size() == 3 && lobby.members().last().displayName() == QStringLiteral("Caio Lima"));
        QCOMPARE(lobby.members().first().userId, hostId);
        QCOMPARE(lobby.members().at(1).displayName(), QStringLiteral("Bia Souza"));
        QCOMPARE(lobby.room()->currentMembersCount, 3);
        QVERIFY(lobby.canStart());

        // The start: the cache is warm during the countdown.
        KELVRA_AWAIT(start, lobby.startRoom());
        QCOMPARE(lobby.actionError(), std::nullopt);
        // The preload has to finish before any countdown tick is advanced, and finishing it must
        // not open the exam by itself, hence the count of 0 below.
        QTRY_COMPARE(lobby.preloadState(), PreloadState::done);
        QTRY_COMPARE(lobby.countdownSeconds()->value(), 10);
        QCOMPARE(opened, 0);
        const qint64 t0 = timers.nowMs();
        // Time moves in whole ticks and the loop stops at the first opening, so the elapsed time
        // is that of the opening tick. The cap of 80 ticks reaches 10 s only while a tick lasts at
        // least 125 ms, and the exact comparison with 10'000 needs a tick that divides it.
        for (int tick = 0; tick < 80 && opened == 0; ++tick)
            timers.advance(SimulationRoomController::kCountdownTick.count());
        QCOMPARE(opened, 1);
        QCOMPARE(timers.nowMs() - t0, qint64(10'000));
        QVERIFY(exam);
        QCOMPARE(exam->phase(), SimulationExamPhase::inProgress);
        QVERIFY(exam->isActive());
        // Nothing of the duration is used up, because the exam opens at its start. Device time
        // taken without the offset would already have consumed part of it.
        QCOMPARE(exam->remaining(), config->durationSeconds());

        // Everyone sits the same exam.
        const auto stored = SimulationQuestionCache::instance().get(room);
        QVERIFY(stored);
        QStringList cached;
        for (const SimulationQuestion &q : *stored)
            cached << q.id;
        QCOMPARE(cached.size(), 10);
        // Each student asks with their own token, and the lists must match the host's cache in
        // order as well as in content.
        for (const LiveRoomPeer &peer : {bia, caio}) {
            const Json reply = liveRoomPost(m_session, QStringLiteral("/rest/v1/rpc/get_room_questions"), Json{{"p_room_id", room}}, peer.token);
            QVERIFY(readBool(reply, "success"));
            QCOMPARE(questionIds(reply), cached);
        }

        exam.reset();
        lobby.dispose();
        // Disposing the lobby must leave its realtime channel. The server hears of it a little
        // later, so the count is polled.
        QTRY_COMPARE(readInt(test::callControl(m_session.backend().baseUrl(), "GET", QStringLiteral("/__test/realtime")).json, "channels"), 0);
    }

private:
    // Declared before the session so that it is destroyed after it, and the data file's folder
    // outlasts the backend using it.
    QTemporaryDir m_dir;
    LocalSession m_session;
};

KELVRA_TEST_CLASS(TestLiveRoomFlow)
#include "tst_live_room_flow.moc"
