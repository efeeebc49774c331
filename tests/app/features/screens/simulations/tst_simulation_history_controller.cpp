// The history service and controller against the local backend in-process, on a history
// played through the simulation procedures: room A, Ana alone ("rrrrr", 45 XP), and
// room B, Ana with Bia ("rrw--", 30 XP). Replies are held back per path to reorder them
// (a room asked for while another loads, the same room asked twice) and made to fail
// (statistics failing while insights arrive, refusals, a reply that does not read, kept
// all the same); the cache answers calls without force.

#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/simulation_history_fixture.h"

#include <QRegularExpression>
#include <QTest>

using namespace kelvra;

namespace {

// The request paths of the two replies that make up a room load, the statistics and the insights.
// The tests steer the controller from outside through them: setLatency holds back a reply by its
// full path, failNext replaces one by its procedure name, and the request log counts what was
// really asked. An unchanged count is therefore how a test proves that the cache, or a load
// already running, gave the answer.
const QString kRoomStatsPath = QStringLiteral("/rest/v1/rpc/get_room_simulation_stats");
const QString kInsightsPath = QStringLiteral("/rest/v1/rpc/get_simulation_insights");

// The states as words, so that a failed comparison or a recorded event can be read without looking
// up enum numbers.
QString stateName(HistoryLoadState s)
{
    // The switch has no default, which lets the compiler warn when a state is added and not named
    // here; a value outside the enum falls through to the empty text below.
    switch (s) {
    case HistoryLoadState::idle:
        return QStringLiteral("idle");
    case HistoryLoadState::loading:
        return QStringLiteral("loading");
    case HistoryLoadState::loaded:
        return QStringLiteral("loaded");
    case HistoryLoadState::error:
        return QStringLiteral("error");
    }
    return {};
}

// The room state at every change the controller tells.
class RoomEvents {
public:
    explicit RoomEvents(SimulationHistoryController &c)
    {
        // The controller is the context object, so the connection ends with it and not with this
        // recorder. The lambda writes to the recorder, which must therefore stay alive for as long
        // as changed can be emitted.
        QObject::connect(&c, &SimulationHistoryController::changed, &c, [this, &c] {
            // One entry is the state, a space and the room id, for example "loading " followed by
            // the id, or "idle -" when no room is chosen. The tests compare the whole list, so an
            // extra or missing signal fails them too.
            log << stateName(c.roomState()) + QLatin1Char(' ') + c.currentRoomId().value_or(QStringLiteral("-"));
        });
    }
    QStringList log;
};

} // namespace

class TestSimulationHistoryController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and before each row of a data-driven one, so
    // every case starts with new accounts, two played rooms and a known cache.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The cache is a single instance shared by the whole process; without this a reply kept by
        // an earlier test could answer a load that is expected to reach the backend.
        SimulationStatsCache::instance().clearMemory();
        test::addSimulationHistoryControl(m_session.backend());
        // Ana is signed up last because the tests run as her: the results and XP they expect are
        // hers, and one of them signs Bia in later to change the account.
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_bia.isEmpty() && !m_ana.isEmpty());
        m_roomA = play(Json::array({attempt(m_ana, "rrrrr")}), 3);
        // Bia's five right answers put a second entry on room B's leaderboard, while Ana has two
        // right answers there. With her five in room A, that gives the total of 7 that the
        // individual statistics are checked against.
        m_roomB = play(Json::array({attempt(m_ana, "rrw--"), attempt(m_bia, "rrrrr")}), 2);
        QVERIFY(!m_roomA.isEmpty() && !m_roomB.isEmpty());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        // The log was built on the session's backend, so it is released while that backend is
        // still running. The latency and failure rules are then removed before the session stops.
        m_log.reset();
        (void)test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/latency"));
        (void)test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures"));
        m_session.stop();
    }

    void roomLoadsOnceUnlessForced()
    {
        // The first load must give exactly two events, and the insights are already there at
        // "loaded": both replies are in before the controller tells of the end. The second load
        // adds neither an event nor a request.
        SimulationHistoryController c;
        RoomEvents events(c);
        KELVRA_AWAIT(first, c.loadRoom(m_roomA));
        QCOMPARE(events.log, (QStringList{"loading " + m_roomA, "loaded " + m_roomA}));
        QCOMPARE(c.roomStats()->room.id, m_roomA);
        QCOMPARE(c.roomStats()->myResult->scorePct, 100);
        QCOMPARE(c.soloInsights()->run.xpEarned, 45);
        KELVRA_AWAIT(again, c.loadRoom(m_roomA));
        QCOMPARE(events.log.size(), 2);
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        // A forced load asks again and rewrites the cache; a later plain load is answered by it.
        KELVRA_AWAIT(forced, c.retryRoom(m_roomA));
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 2);
        QCOMPARE(m_log->count(QStringLiteral("get_simulation_insights")), 2);
        // A new controller has no room of its own yet, so with the request count still at 2 its
        // answer can have come only from the shared cache.
        SimulationHistoryController other;
        KELVRA_AWAIT(cached, other.loadRoom(m_roomA));
        QCOMPARE(other.roomState(), HistoryLoadState::loaded);
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 2);
    }

    // The second call for the room loading returns at once and asks nothing.
    void sameRoomTwiceWhileLoading()
    {
        SimulationHistoryController c;
        // Holding back the statistics is enough to keep the room loading, so the second call is
        // made while the first is certainly unfinished.
        QVERIFY(setLatency(300, kRoomStatsPath));
        auto slow = test::startTask(c.loadRoom(m_roomB));
        auto second = test::startTask(c.loadRoom(m_roomB));
        QVERIFY(second.finished());
        QCOMPARE(c.roomState(), HistoryLoadState::loading);
        // QTRY_VERIFY keeps the event loop running while it waits; a plain check here would fail
        // because the delayed reply could not have been handled yet.
        QTRY_VERIFY(slow.finished());
        QVERIFY(!slow.failed());
        QCOMPARE(c.roomState(), HistoryLoadState::loaded);
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        QCOMPARE(c.roomStats()->leaderboard.size(), 2);
    }

    // Room A is slow; B, asked for meanwhile, is shown, and A's late replies change nothing.
    void aRoomAskedForWhileAnotherLoads()
    {
        SimulationHistoryController c;
        RoomEvents events(c);
        // Both replies of room A are delayed, so that neither its statistics nor its insights can
        // arrive before room B has been shown.
        QVERIFY(setLatency(600, kRoomStatsPath));
        QVERIFY(setLatency(600, kInsightsPath));
        auto slow = test::startTask(c.loadRoom(m_roomA));
        // Both requests must have reached the backend before the delay is lifted. Otherwise A's
        // requests could be answered without delay and there would be no late reply to test.
        QTRY_COMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        QTRY_COMPARE(m_log->count(QStringLiteral("get_simulation_insights")), 1);
        QVERIFY(setLatency(0, kRoomStatsPath));
        QVERIFY(setLatency(0, kInsightsPath));
        KELVRA_AWAIT(quick, c.loadRoom(m_roomB));
        QCOMPARE(c.roomStats()->room.id, m_roomB);
        QCOMPARE(c.soloInsights()->run.xpEarned, 30);
        // The checks on room B are repeated after A's load has ended, since an overwrite by the
        // late replies would show only now. The event list has no "loaded" for room A.
        QTRY_VERIFY(slow.finished());
        QVERIFY(!slow.failed());
        QCOMPARE(c.currentRoomId().value_or(""), m_roomB);
        QCOMPARE(c.roomState(), HistoryLoadState::loaded);
        QCOMPARE(c.roomStats()->room.id, m_roomB);
        QCOMPARE(c.soloInsights()->run.xpEarned, 30);
        QCOMPARE(events.log, (QStringList{"loading " + m_roomA, "loading " + m_roomB, "loaded " + m_roomB}));
    }

    // What a failure of either reply leaves: the state, the text, the insights, whether
    // the reply was kept, and the line logged.
    void roomFailures_data()
    {
        // The rows for the statistics and for the insights share these columns. The "kept" value
        // is compared only when the statistics are the failing procedure, so in the insights rows
        // it has no effect.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("insights");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("logged");
        QTest::newRow("statistics fail on the server, insights arrive") << "get_room_simulation_stats" << 500 << "{}" << "error" << true
                                                                       << false << "^❌ getRoomStats: ";
        QTest::newRow("statistics refused") << "get_room_simulation_stats" << 200 << R"({"success": false, "error": "not_member"})" << "error"
                                            << true << false << "^❌ room stats: not_member$";
        QTest::newRow("statistics that do not read are kept") << "get_room_simulation_stats" << 200 << R"({"success": true, "room": {"title": "x"}})"
                                                              << "error" << true << true << "^❌ getRoomStats: ";
        QTest::newRow("an answer that is no object") << "get_room_simulation_stats" << 200 << "[1]" << "error" << true << false
                                                     << "^❌ room stats: array$";
        QTest::newRow("insights refused, statistics shown") << "get_simulation_insights" << 200 << R"({"success": false, "error": "not_member"})"
                                                            << "loaded" << false << false << "^❌ insights: not_member$";
        QTest::newRow("insights that do not read") << "get_simulation_insights" << 200 << R"({"success": true, "trend": [{"score_pct": "80"}]})"
                                                   << "loaded" << false << false << "^❌ getSoloInsights: ";
    }
    void roomFailures()
    {
        QFETCH(QString, procedure);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, kept);
        QFETCH(QString, logged);
        // The failure is armed for a single request, so it strikes the load below and is used up
        // before the retry.
        QVERIFY(failNext(procedure, status, parseJson(body.toUtf8()).value()));
        // The expected warning has to be announced before the load that logs it. Qt Test also
        // fails the case when an announced message does not come, so this checks the log line as
        // well as hiding it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        SimulationHistoryController c;
        KELVRA_AWAIT(load, c.loadRoom(m_roomA));
        QTEST(stateName(c.roomState()), "state");
        QTEST(c.soloInsights().has_value(), "insights");
        // The error text and the error state go together in both directions: a room shown without
        // insights must not carry an error.
        QCOMPARE(c.roomError().has_value(), c.roomState() == HistoryLoadState::error);
        if (c.roomError())
            QCOMPARE(*c.roomError(), QStringLiteral("Não foi possível carregar as estatísticas da sala."));
        // The key is "room_" followed by the room id. An unreadable reply is found under it
        // because it was stored before being read; a refused one is not.
        if (procedure == QLatin1String("get_room_simulation_stats"))
            QCOMPARE(SimulationStatsCache::instance().holds(QStringLiteral("room_") + m_roomA), kept);
        // The retry asks again and shows everything.
        KELVRA_AWAIT(retry, c.retryRoom(m_roomA));
        // The kept, unreadable reply does not get in the way here, because a forced load goes past
        // the cache.
        QCOMPARE(c.roomState(), HistoryLoadState::loaded);
        QVERIFY(!c.roomError());
        QVERIFY(c.soloInsights());
    }

    void individualLoadsAndFailures()
    {
        // The two runs from init give Ana 2 simulations and 5 + 2 = 7 right answers.
        SimulationHistoryController c;
        KELVRA_AWAIT(first, c.loadIndividual());
        QCOMPARE(c.individualState(), HistoryLoadState::loaded);
        QCOMPARE(c.individual()->summary.totalSimulations, 2);
        QCOMPARE(c.individual()->summary.totalCorrect, 7);
        QCOMPARE(m_log->bodies(QStringLiteral("get_individual_simulation_stats")).front(), (Json{{"p_limit", 30}}));
        KELVRA_AWAIT(again, c.loadIndividual());
        QCOMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), 1);

        // A new simulation shows only with force; the forced reply rewrites the cache.
        m_roomA = play(Json::array({attempt(m_ana, "wwwww")}), 1);
        // The service is asked directly, without force, to look at the cache behind the
        // controller: it still says 2 although the backend now holds 3 runs. The later count of 2
        // requests shows that neither direct call reached the backend.
        auto cached = test::runTask(SimulationHistoryService::instance().getIndividualStats(false));
        QCOMPARE(cached.value()->summary.totalSimulations, 2);
        KELVRA_AWAIT(forced, c.retryIndividual());
        QCOMPARE(c.individual()->summary.totalSimulations, 3);
        auto rewritten = test::runTask(SimulationHistoryService::instance().getIndividualStats(false));
        QCOMPARE(rewritten.value()->summary.totalSimulations, 3);
        QCOMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), 2);

        // A failed reload keeps what was shown, with the error.
        QVERIFY(failNext(QStringLiteral("get_individual_simulation_stats"), 503, Json::object()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^❌ getIndividualStats: ")));
        KELVRA_AWAIT(failed, c.retryIndividual());
        QCOMPARE(c.individualState(), HistoryLoadState::error);
        QCOMPARE(c.individualError().value_or(""), QStringLiteral("Não foi possível carregar o histórico."));
        // The individual statistics stay available in the error state, so a reader of individual()
        // must look at the state to know whether the last reload worked.
        QCOMPARE(c.individual()->summary.totalSimulations, 3);
    }

    // A controller gone before its replies come back takes nothing down with it.
    // Statistics asked by one account and answered after another signed in: the reply is
    // neither stored under the new account's key nor shown; the new account asks its own.
    void aReplyForTheAccountThatLeftIsDropped()
    {
        QVERIFY(setLatency(1000, QStringLiteral("/rest/v1/rpc/get_individual_simulation_stats")));
        // A QCoro task starts running when it is called, so the request leaves under Ana's account
        // before Bia signs in. Force is needed to be sure that a request is made.
        QCoro::Task<std::optional<IndividualStats>> late = SimulationHistoryService::instance().getIndividualStats(true);
        QVERIFY(m_session.signIn(test::LocalSession::email("bia")));
        KELVRA_AWAIT(dropped, std::move(late));
        // The dropped reply comes back as an empty optional and not as an exception.
        QVERIFY(!dropped.value().has_value());
        KELVRA_AWAIT(cached, SimulationStatsCache::instance().getIndividual());
        QVERIFY(!cached.value().has_value());
        QVERIFY(setLatency(0, QStringLiteral("/rest/v1/rpc/get_individual_simulation_stats")));
        // This call is without force and still asks the backend, because nothing was stored for
        // Bia. The total of 2 is Ana's request and this one.
        KELVRA_AWAIT(own, SimulationHistoryService::instance().getIndividualStats(false));
        QVERIFY(own.value().has_value());
        QCOMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), 2);
    }
    // The task is held by the test and not by the controller, so it can be followed to its end
    // after the controller is destroyed. The 300 ms delay makes sure that the load is still
    // waiting at that moment.
    void controllerGoneMidLoad()
    {
        auto c = std::make_unique<SimulationHistoryController>();
        QVERIFY(setLatency(300, kRoomStatsPath));
        auto load = test::startTask(c->loadRoom(m_roomA));
        c.reset();
        QTRY_VERIFY(load.finished());
        QVERIFY(!load.failed());
    }

private:
    // The answers are one character per question, so with the five-question runs of play the text
    // needs five characters.
    Json attempt(const QString &userId, const char *answers) { return Json{{"user_id", userId}, {"answers", answers}}; }
    // A five-question olympiad run played some days ago; its room id.
    QString play(Json attempts, int daysAgo)
    {
        const QString at = QDateTime::currentDateTimeUtc().addDays(-daysAgo).toString(Qt::ISODate);
        // Each call sends one run, and the backend adds it to those already played: a third call
        // takes Ana's total from 2 to 3.
        const Json runs = Json::array({Json{{"questions", 5}, {"at", at}, {"attempts", std::move(attempts)}}});
        const test::ControlReply r = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_runs"),
                                                       Json{{"bank_size", 5}, {"runs", runs}});
        const QStringList rooms = readStringList(r.json, "room_ids");
        // An empty text means that the backend returned no room, and init checks for it before any
        // test runs.
        return rooms.isEmpty() ? QString() : rooms.first();
    }
    // Makes the next request to a procedure answer with the given status and body, once. It has to
    // be called before the load it is meant for, and returns false when the backend does not
    // accept the rule.
    bool failNext(const QString &procedure, int status, Json body)
    {
        Json failure{{"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}, {"count", 1}, {"status", status}};
        // An empty object is sent as "body"; other values go as "raw", the JSON written out as
        // text, so that [1] reaches the client as that very list.
        if (body.is_object() && body.empty())
            failure["body"] = Json::object();
        else
            failure["raw"] = toJsonText(body);
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), failure).status == 204;
    }
    // Delays the replies of one path; 0 lifts the delay. Paths are set separately, so a room load
    // whose two replies should both be late needs two calls.
    bool setLatency(int ms, const QString &path)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"), Json{{"ms", ms}, {"path", path}})
                   .status
            == 204;
    }

    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    QString m_ana;
    QString m_bia;
    QString m_roomA;
    QString m_roomB;
};

KELVRA_TEST_CLASS(TestSimulationHistoryController)

#include "tst_simulation_history_controller.moc"
