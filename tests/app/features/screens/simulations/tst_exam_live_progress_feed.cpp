// The others' progress in a live exam over the local backend's realtime: two students in
// one room, the host's feed reading once when it opens and once when the channel joins,
// then hearing each of the other student's answers and her hand-in as changes of her
// member row, with no read and no poll in between.

#include "core/supabase/supabase_backend.h"
#include "features/screens/simulations/controllers/exam_live_progress_feed.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "platform/async/clock.h"
#include "room_peers.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using test::RoomPeer;

namespace {
const QDateTime kFeedNow(QDate(2026, 5, 6), QTime(14, 0), Qt::UTC);

// "Bia 2" or "Bia 5 entregou": the member's first name, count and hand-in.
QString feedLine(const ExamLiveProgress &progress, const QString &userId)
{
    for (const LiveMemberProgress &m : progress.members())
        if (m.userId == userId)
            return QStringLiteral("%1 %2%3").arg(m.name.section(u' ', 0, 0)).arg(m.answered).arg(m.finished ? QStringLiteral(" entregou") : QString());
    return QStringLiteral("-");
}
} // namespace

class TestExamLiveProgressFeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<ScopedFixedClock>(kFeedNow);
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(m_session.setServerClock(kFeedNow.toString(Qt::ISODateWithMs)));
    }
    void cleanup()
    {
        m_session.stop();
        m_clock.reset();
    }

    void answersReachTheOtherMemberOverTheChannel()
    {
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        QVERIFY(m_session.setProfileColumns(Json{{"name", "Ana Prado"}}));
        auto &s = SimulationService::instance();
        const auto config = SimulationRoomConfig(SimulationType::enem, false).copyWith({.questionCount = 5, .durationSeconds = 900, .maxMembers = 3});
        auto created = test::runTask(s.createRoom(config));
        QVERIFY(created.finished() && !created.failed() && created.value().isSuccess());
        const QString room = created.value().data->roomId;
        const RoomPeer bia = test::signUpRoomPeer(m_session, "bia", QStringLiteral("Bia Souza"));
        QVERIFY(!bia.id.isEmpty());
        auto fetched = test::runTask(s.getRoom(room));
        QVERIFY(fetched.finished() && !fetched.failed() && fetched.value());
        QVERIFY(readBool(test::roomPeerRpc(m_session, bia, "join_room", Json{{"p_code", fetched.value()->code}}), "success"));
        auto started = test::runTask(s.startRoom(room));
        QVERIFY(started.finished() && !started.failed() && started.value().isSuccess());
        Clock::advance(std::chrono::milliseconds(Clock::now().msecsTo(*started.value().data) + 1000));
        QVERIFY(m_session.setServerClock(Clock::now().toString(Qt::ISODateWithMs)));
        const Json exam = test::roomPeerRpc(m_session, bia, "get_room_questions", Json{{"p_room_id", room}});
        const auto choiceOf = [&](int order) {
            return readString(readArray(readArray(exam, "questions").at(size_t(order - 1)), "alternatives").at(0), "id");
        };

        test::RequestLog requests(m_session.backend());
        const auto reads = [&] { return requests.to(QStringLiteral("rpc/get_room_live_progress")).size(); };
        test::ManualTimers timers;
        ExamLiveProgress progress;
        ExamLiveProgressFeed feed(room, &progress, timers);
        QVERIFY(test::waitUntil([&] { return feed.isLive() && reads() == 2 && progress.members().size() == 2; }));
        QCOMPARE(feedLine(progress, bia.id), QStringLiteral("Bia 0"));

        // Each answer she saves reaches the host as it lands; a flag alone sends nothing.
        const auto save = [&](int order, const Json &choice, bool flag, int seq) {
            const Json change{{"order", order}, {"choice", choice}, {"elim", Json::array()}, {"flag", flag}, {"seq", seq}, {"secs", 5}};
            return readBool(test::roomPeerRpc(m_session, bia, "save_simulation_answers", Json{{"p_room_id", room}, {"p_changes", Json::array({change})}}),
                            "success");
        };
        QVERIFY(save(1, choiceOf(1), false, 1));
        QVERIFY(test::waitUntil([&] { return feedLine(progress, bia.id) == QLatin1String("Bia 1"); }));
        QVERIFY(save(2, choiceOf(2), false, 1));
        QVERIFY(test::waitUntil([&] { return feedLine(progress, bia.id) == QLatin1String("Bia 2"); }));
        QVERIFY(save(2, nullptr, true, 2)); // the second answer taken back
        QVERIFY(test::waitUntil([&] { return feedLine(progress, bia.id) == QLatin1String("Bia 1"); }));
        QVERIFY(readBool(test::roomPeerRpc(m_session, bia, "finish_simulation", Json{{"p_room_id", room}}), "success"));
        QVERIFY(test::waitUntil([&] { return feedLine(progress, bia.id) == QLatin1String("Bia 1 entregou"); }));
        // Nothing was read again, and no poll waits while the channel is up.
        QCOMPARE(reads(), size_t(2));
        QCOMPARE(timers.pendingCount(), 0);
        QCOMPARE(feedLine(progress, SupabaseBackend::currentUserId()), QStringLiteral("Ana 0"));
    }

private:
    test::LocalSession m_session;
    std::unique_ptr<ScopedFixedClock> m_clock;
};

KELVRA_TEST_CLASS(TestExamLiveProgressFeed)
#include "tst_exam_live_progress_feed.moc"
