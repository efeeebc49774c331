// The simulation service against the local backend in-process: the reply tests of the
// result operations over a table of injected replies and raised failures, a solo
// olympiad and a solo ENEM exam from the seeded bank through to the answer key, and a
// three-member room with the refusals of those outside it and the deadline on the
// server clock.

#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

using Outcome = std::optional<QString>; // an error code, none for success

// Every reply-test case runs the operation over the same room id.
QCoro::Task<Outcome> runOperation(QString op)
{
    // Each branch keeps only the error member of the result, so a success comes back as no value
    // and replyTests can compare all the operations in the same way.
    auto &s = SimulationService::instance();
    const QString room = QStringLiteral("00000000-0000-0000-0000-000000000000");
    if (op == QLatin1String("join_room"))
        co_return (co_await s.joinRoom(QStringLiteral("ABC234"))).error;
    if (op == QLatin1String("leave_room"))
        co_return (co_await s.leaveRoom(room)).error;
    if (op == QLatin1String("start_room"))
        co_return (co_await s.startRoom(room)).error;
    // No answers go with the hand-in, since these cases test how the reply is read and not what an
    // exam holds.
    if (op == QLatin1String("finish_simulation"))
        co_return (co_await s.finishSimulation({}, room, false)).error;
    if (op == QLatin1String("get_simulation_results"))
        co_return (co_await s.getSimulationResults(room)).error;
    // A misspelt op ends here with a text that no row expects, so the row fails instead of passing
    // by accident.
    co_return QStringLiteral("unknown operation");
}

// Builds one answer change. The order counts from 1, so order 1 belongs to questions[0]; no choice
// means a blank; seq ranks the saves of one question, the higher one winning over a later arrival
// with a lower number.
ExamAnswerChange change(qint64 order, std::optional<QString> choice, qint64 seq, qint64 secs)
{
    ExamAnswerChange c;
    c.order = order;
    c.choice = std::move(choice);
    c.seq = seq;
    c.secs = secs;
    return c;
}

// The solo argument is derived from maxMembers, so the two cannot disagree: 1 gives true and 3
// gives false. No duration is set, so the time steps in threeMemberRoomAndOutsiders rest on the
// default one.
SimulationRoomConfig olympiadConfig(const QString &olympiadId, qint64 maxMembers)
{
    return SimulationRoomConfig(SimulationType::olympiad, maxMembers == 1)
        .copyWith({.olympiadId = olympiadId, .olympiadName = QStringLiteral("OBMEP"), .questionCount = 10, .maxMembers = maxMembers});
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every case starts
// its own session. The services are reached through instance() and outlive a single case.
class TestSimulationService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The session has to start first, because the edge address comes from its backend. The sign-up
    // leaves ana as the current user, which the tests count on until they sign in someone else. If
    // a check fails here, Qt Test skips the test function.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
    }
    void cleanup() { m_session.stop(); }

    // Qt Test finds this table by the _data suffix and runs replyTests once for each row. The
    // prefixes "any" and "map" mark two ways of reading a reply, which differ in the code they
    // give for one of the wrong shape.
    void replyTests_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // JSON, or "raw:" text
        QTest::addColumn<QString>("code"); // "-" for success
        // The same null body gives network_error for join_room but unknown for leave_room, and the
        // list replies below repeat the pair. A change to either reader should show up in just its
        // own rows.
        QTest::newRow("any: null reply") << "join_room" << 200 << "null" << "network_error";
        QTest::newRow("map: null reply") << "leave_room" << 200 << "null" << "unknown";
        QTest::newRow("any: list reply") << "join_room" << 200 << "[1]" << "network_error";
        QTest::newRow("map: list reply") << "leave_room" << 200 << "[1]" << "unknown";
        QTest::newRow("refusal code") << "join_room" << 200 << R"({"success":false,"error":"room_full"})" << "room_full";
        // The text "true" is not the boolean true, so the reply counts as a refusal, and having no
        // error field it gets the fallback code unknown.
        QTest::newRow("success not exactly true") << "leave_room" << 200 << R"({"success":"true"})" << "unknown";
        // An error code sent as a number is kept as its text, 42 becoming "42", rather than
        // replaced by the fallback.
        QTest::newRow("number code") << "leave_room" << 200 << R"({"success":false,"error":42})" << "42";
        QTest::newRow("raised: server error") << "join_room" << 500 << "{}" << "network_error";
        // The status is 200 but the body cannot be parsed. That is a raised failure, so even
        // leave_room gives network_error here, not the unknown it gives for a well-formed reply of
        // the wrong shape.
        QTest::newRow("raised: broken JSON") << "leave_room" << 200 << "raw:{" << "network_error";
        // A true success flag is not enough for start_room: without started_at the reply is
        // invalid_response, and server_now does not stand in for it.
        QTest::newRow("start without started_at")
            << "start_room" << 200 << R"({"success":true,"server_now":"2026-06-01T12:00:00Z"})" << "invalid_response";
        QTest::newRow("start with started_at")
            << "start_room" << 200 << R"({"success":true,"started_at":"2026-06-01T12:00:10Z"})" << "-";
        // The total is text where the result model needs a number. The failure to build it must
        // come back as an error code and not escape from the coroutine.
        QTest::newRow("payload that does not build")
            << "get_simulation_results" << 200 << R"({"success":true,"total":"ten"})" << "network_error";
        // A missing all_done must not turn a successful hand-in into an error. Only the error code
        // is compared here, not the value that allDone takes.
        QTest::newRow("finish: finished without all_done")
            << "finish_simulation" << 200 << R"({"success":true,"room_status":"finished"})" << "-";
    }
    void replyTests()
    {
        QFETCH(QString, op);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, code);
        // The count of 1 means the injected reply is used up by the single request that
        // runOperation makes. The outer QString turns the concatenation into a plain string before
        // it goes into the JSON, as it may otherwise be a QStringBuilder expression.
        Json failure{{"path", QString(QStringLiteral("/rest/v1/rpc/") + op)}, {"count", 1}, {"status", status}};
        // Broken JSON cannot pass through parseJson, so the text after the four characters of
        // "raw:" is sent as it stands: "raw:{" puts a lone "{" on the wire.
        if (body.startsWith(QLatin1String("raw:")))
            failure["raw"] = body.mid(4);
        else
            failure["body"] = parseJson(body.toUtf8()).value();
        // The 204 confirms that the reply was registered. Without this check the operation could
        // reach the real procedure and the row would fail for a misleading reason.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), failure).status, 204);
        KELVRA_AWAIT(outcome, runOperation(op));
        QCOMPARE(outcome.value().value_or(QStringLiteral("-")), code);
    }

    // The steps build on each other: questions open with the start, saves close with the hand-in,
    // and the results and the key are read from what the saves left behind.
    void soloOlympiadToAnswerKey()
    {
        auto &s = SimulationService::instance();
        const QString room = createOlympiadRoom(1);
        QVERIFY(!room.isEmpty());
        KELVRA_AWAIT(early, s.getRoomQuestions(room));
        QCOMPARE(early.value().error.value_or("-"), u"simulation_not_started");
        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(started.value().isSuccess());
        // A minute into the exam: the seconds sent below are plausible.
        QVERIFY(advanceServer(63000));

        KELVRA_AWAIT(questions, s.getRoomQuestions(room));
        QVERIFY(questions.value().isSuccess());
        const RoomQuestionsData exam = *questions.value().data;
        QCOMPARE(exam.questions.size(), 10);
        // Nothing in the exam says which alternative is right.
        KELVRA_AWAIT(raw, SupabaseBackend::client().rpc(QStringLiteral("get_room_questions"), Json{{"p_room_id", room}}));
        // The search runs over the text of the raw reply and not over the model, so it also
        // catches a field that the model would drop, and longer names such as correct_answer.
        QVERIFY(!toJsonText(raw.value()).contains(QLatin1String("correct")));

        // Question 1 answered right (learnt from the key later), stale seq ignored.
        const QString first = exam.questions[0].alternatives[0].id;
        const QString second = exam.questions[0].alternatives[1].id;
        KELVRA_AWAIT(save1, s.saveSimulationAnswers({change(1, first, 2, 4)}, room));
        QVERIFY(save1.value().isSuccess());
        // This stands for an older request that arrives late. It is answered as a success, yet seq
        // 1 is below the stored 2 and 2 seconds are fewer than 4, so the key must still show the
        // first alternative and 4 seconds.
        KELVRA_AWAIT(save2, s.saveSimulationAnswers({change(1, second, 1, 2)}, room));
        QVERIFY(save2.value().isSuccess());
        // The exam has ten questions, so order 11 lies outside it, and that is reported as
        // too_many_answers rather than invalid_answers.
        KELVRA_AWAIT(bad, s.saveSimulationAnswers({change(11, first, 3, 0)}, room));
        QCOMPARE(bad.value().error.value_or("-"), u"too_many_answers");
        // The alternative exists but belongs to question 1, so sending it for question 2 must be
        // refused.
        KELVRA_AWAIT(foreign, s.saveSimulationAnswers({change(2, first, 3, 0)}, room));
        QCOMPARE(foreign.value().error.value_or("-"), u"invalid_answers");

        // The empty list adds nothing to what was saved before. The only member has now handed in,
        // so allDone is true at once.
        KELVRA_AWAIT(finished, s.finishSimulation({}, room, false));
        QVERIFY(finished.value().isSuccess());
        QVERIFY(finished.value().data->allDone);
        // Seq 9 is higher than any sent so far, so the refusal can only come from the closed room
        // and not from a stale number.
        KELVRA_AWAIT(again, s.saveSimulationAnswers({change(2, std::nullopt, 9, 0)}, room));
        QCOMPARE(again.value().error.value_or("-"), u"room_closed");

        KELVRA_AWAIT(results, s.getSimulationResults(room));
        QVERIFY(results.value().isSuccess());
        const SimulationResultModel r = *results.value().data;
        QCOMPARE(r.total, 10);
        // With one member there is nobody to wait for and nobody to be ranked against, so the
        // standing stays empty.
        QVERIFY(!r.waitingResults && !r.standing);
        QVERIFY(r.xpEarned.value_or(0) >= 20);

        KELVRA_AWAIT(key, s.getSimulationAnswerKey(room));
        QVERIFY(key.value().isSuccess());
        const auto &q1 = key.value().data->questions.at(0);
        QCOMPARE(q1.selectedAnswer.value_or("-"), first);
        // The test does not know whether the first alternative is the right one, so it checks that
        // the flag agrees with the key instead of expecting a fixed value.
        QCOMPARE(q1.isCorrect, q1.correctAnswer == first);
        QCOMPARE(q1.mySeconds, 4); // the larger count was kept
        // The results and the key come from separate calls and must agree on the score. The -1
        // makes a missing score fail instead of passing for zero.
        QCOMPARE(r.correct.value_or(-1), key.value().data->correct);
        KELVRA_AWAIT(count, s.getUserCompletedSimulationsCount());
        QCOMPARE(count.value(), 1);
    }

    void soloEnemWithOpaqueIds()
    {
        auto &s = SimulationService::instance();
        const auto config = SimulationRoomConfig(SimulationType::enem, true).copyWith({.questionCount = 10, .durationSeconds = 3600});
        KELVRA_AWAIT(created, s.createRoom(config));
        QVERIFY2(created.value().isSuccess(), qPrintable(created.value().error.value_or("")));
        const QString room = created.value().data->roomId;
        // The start is not checked by itself: if it failed, the question request below would be
        // refused with simulation_not_started.
        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(advanceServer(5000));
        KELVRA_AWAIT(questions, s.getRoomQuestions(room));
        QVERIFY(questions.value().isSuccess());
        const auto &q = questions.value().data->questions.at(0);
        // An ENEM alternative id begins with the id of its question and a dash, so the client has
        // to send it back whole.
        QVERIFY(q.alternatives.at(0).id.startsWith(q.id + u'-'));
        // The only answer travels with the hand-in itself, with no save before it, which covers
        // the other way for answers to reach the server.
        KELVRA_AWAIT(finished, s.finishSimulation({change(1, q.alternatives.at(0).id, 1, 3)}, room, false));
        QVERIFY(finished.value().isSuccess());
        KELVRA_AWAIT(results, s.getSimulationResults(room));
        QVERIFY(results.value().data->isEnem());
        QVERIFY(!results.value().data->enemDisciplineScores().empty());
    }

    void threeMemberRoomAndOutsiders()
    {
        auto &s = SimulationService::instance();
        const QString room = createOlympiadRoom(3);
        QVERIFY(!room.isEmpty());
        // Creating a room returns only its id, so the code is fetched while ana is signed in. As
        // davi shows further down, getRoom gives an outsider nothing.
        KELVRA_AWAIT(fetched, s.getRoom(room));
        QVERIFY(fetched.value().has_value());
        const QString code = fetched.value()->code;

        // Signing up also switches the current user, so the calls that follow are made as bia. The
        // same holds for caio and davi.
        QVERIFY(!m_session.signUp(test::LocalSession::email("bia")).isEmpty());
        // The code is sent in lower case because joining must not depend on how it was typed; caio
        // sends it unchanged.
        KELVRA_AWAIT(joinB, s.joinRoom(code.toLower()));
        QVERIFY(joinB.value().isSuccess());
        KELVRA_AWAIT(startByMember, s.startRoom(room));
        QCOMPARE(startByMember.value().error.value_or("-"), u"not_authorized");
        QVERIFY(!m_session.signUp(test::LocalSession::email("caio")).isEmpty());
        KELVRA_AWAIT(joinC, s.joinRoom(code));
        QVERIFY(joinC.value().isSuccess());
        QVERIFY(!m_session.signUp(test::LocalSession::email("davi")).isEmpty());
        // Ana, bia and caio fill the three places, so davi is the fourth and is refused although
        // his code is right.
        KELVRA_AWAIT(full, s.joinRoom(code));
        QCOMPARE(full.value().error.value_or("-"), u"room_full");
        // Knowing the id gives an outsider no access, and these two calls say so with an empty
        // value rather than an error code.
        KELVRA_AWAIT(outsiderRoom, s.getRoom(room));
        QVERIFY(!outsiderRoom.value().has_value());
        KELVRA_AWAIT(outsiderMembers, s.getRoomMembersHttp(room));
        QVERIFY(outsiderMembers.value().isEmpty());

        QVERIFY(m_session.signIn(test::LocalSession::email("ana")));
        KELVRA_AWAIT(members, s.getRoomMembersHttp(room));
        QCOMPARE(members.value().size(), 3);
        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(started.value().isSuccess());
        QVERIFY(advanceServer(11000));
        KELVRA_AWAIT(finishedA, s.finishSimulation({}, room, false));
        QVERIFY(finishedA.value().isSuccess());
        // Bia and caio are still in the exam, so ana's hand-in succeeds without finishing the
        // room, and her results come back as a success marked as waiting.
        QVERIFY(!finishedA.value().data->allDone);
        KELVRA_AWAIT(waiting, s.getSimulationResults(room));
        QVERIFY(waiting.value().data->waitingResults);

        QVERIFY(m_session.signIn(test::LocalSession::email("davi")));
        // The exam is already running, so simulation_not_started is ruled out and only the missing
        // membership can cause the refusal.
        KELVRA_AWAIT(outsiderQuestions, s.getRoomQuestions(room));
        QCOMPARE(outsiderQuestions.value().error.value_or("-"), u"not_member");

        // B saves within the grace after the deadline; past it the room hands in for all.
        QVERIFY(m_session.signIn(test::LocalSession::email("bia")));
        QVERIFY(advanceServer(1800 * 1000 + 10000));
        KELVRA_AWAIT(inGrace, s.saveSimulationAnswers({change(1, std::nullopt, 1, 5)}, room));
        QVERIFY2(inGrace.value().isSuccess(), qPrintable(inGrace.value().error.value_or("")));
        QVERIFY(advanceServer(30000));
        // The clock is 30 seconds further on than at the accepted save, which takes it past the
        // grace.
        KELVRA_AWAIT(late, s.saveSimulationAnswers({change(1, std::nullopt, 2, 0)}, room));
        QCOMPARE(late.value().error.value_or("-"), u"room_closed");
        KELVRA_AWAIT(final, s.getSimulationResults(room));
        QVERIFY(!final.value().data->waitingResults);
        // Bia and caio never handed in themselves, yet all three are ranked once time has closed
        // the room, and bia's own result is marked as timed out.
        QCOMPARE(final.value().data->standing->rankedTotal, 3);
        QCOMPARE(final.value().data->timedOut, true);
    }

    void previewOfUnknownCode()
    {
        KELVRA_AWAIT(preview, SimulationService::instance().getRoomPreviewByCode(QStringLiteral("ZZZZZZ")));
        QCOMPARE(preview.value().error.value_or("-"), u"room_not_found");
        // The preview goes through the edge address set in init, so the failure is placed on that
        // path and not on a procedure. The code asked for is the same as before, which leaves the
        // status 500 as the only cause of the different error.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", "/edge/simulations/preview"}, {"count", 1}, {"status", 500}})
                     .status,
                 204);
        KELVRA_AWAIT(broken, SimulationService::instance().getRoomPreviewByCode(QStringLiteral("ZZZZZZ")));
        QCOMPARE(broken.value().error.value_or("-"), u"network_error");
    }

    void rawRowsArePagedUntilAShortPage()
    {
        auto &s = SimulationService::instance();
        const QString room = createOlympiadRoom(1);
        QVERIFY(!room.isEmpty());
        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(advanceServer(5000));
        // Nine of the ten answered: the blank one is no row.
        KELVRA_AWAIT(questions, s.getRoomQuestions(room));
        QVERIFY(questions.value().isSuccess());
        QList<ExamAnswerChange> answers;
        // Orders run from 1 and the list from 0, hence i - 1. Question 4 is left out, so ten
        // questions give nine answers.
        for (qint64 i = 1; i <= 10; ++i)
            if (i != 4)
                answers << change(i, questions.value().data->questions.at(i - 1).alternatives.at(0).id, i, 3);
        KELVRA_AWAIT(finished, s.finishSimulation(answers, room, false));
        QVERIFY(finished.value().isSuccess());
        // Three full pages served by the test controls; the fourth, past the real rows, is empty.
        QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
        // A page of 2000 rows has to count as full for the service to ask for the next one. Three
        // of them make the 6000 rows expected below, and the empty fourth reply ends the loop,
        // which gives four requests.
        Json full = Json::array();
        for (int i = 0; i < 2000; ++i)
            full.push_back(Json{{"question_order", i}});
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", "/rest/v1/rpc/get_my_simulation_raw"}, {"count", 3}, {"status", 200},
                                        {"body", Json{{"success", true}, {"rows", full}}}})
                     .status,
                 204);
        KELVRA_AWAIT(rows, s.getRawRows());
        QVERIFY(rows.value().isSuccess());
        QCOMPARE(rows.value().data->size(), 6000);
        QCOMPARE(test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/rest/v1/rpc/get_my_simulation_raw")).size(), 4);
        // The real rows: the nine answered questions of the exam just handed in.
        KELVRA_AWAIT(real, s.getRawRows());
        // The injected pages are used up, so this call reads the bank itself. The last row has
        // order 10 although there are nine rows, because order 4 is missing.
        QCOMPARE(real.value().data->size(), 9);
        QCOMPARE(readInt(real.value().data->last(), "question_order"), 10);
    }

    void signOutForgetsTheLists()
    {
        // The entry is put in by hand, so the test needs no room and no request. It must be gone
        // after the sign-out, or the next user could be shown the lists of the one before.
        SimulationListCache::instance().put(QStringLiteral("ongoing"), SimulationListResult{{SimulationListItem::fromJson(Json{{"id", "s1"}})}, 1});
        QVERIFY(m_session.signOut());
        QVERIFY(!SimulationListCache::instance().get(QStringLiteral("ongoing")));
    }

private:
    // A room over the first olympiad of the seeded bank that has ten questions.
    QString createOlympiadRoom(qint64 maxMembers)
    {
        // The QVERIFY macros return without a value on failure and cannot be used in a function
        // that returns a string. So runTask is checked by hand, and an empty id tells the caller
        // that no room was made.
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        if (!list.finished() || list.failed())
            return {};
        for (const Olympiad &o : list.value()) {
            // Creating the room is itself the test for enough questions: an olympiad that is
            // refused is passed over and the next one is tried.
            auto r = test::runTask(SimulationService::instance().createRoom(olympiadConfig(o.id, maxMembers)));
            if (r.finished() && !r.failed() && r.value().isSuccess())
                return r.value().data->roomId;
        }
        return {};
    }
    // Moves the backend's clock forward by a step relative to where it stands, so the steps within
    // one test add up. This control answers 200, while the one for failures answers 204.
    bool advanceServer(qint64 ms)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", ms}}).status
            == 200;
    }

    test::LocalSession m_session;
};

KELVRA_TEST_CLASS(TestSimulationService)
#include "tst_simulation_service.moc"
