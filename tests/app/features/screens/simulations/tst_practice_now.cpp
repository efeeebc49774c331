// Practice simulations and rematches on the local backend, and the "Treinar agora" button
// in a window with a router: the topics toast and the lobby with and without focus, the
// error sentence, one request for a double press, and the hub's list memory cleared.

#include "core/widgets/app_message.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/practice_now_controller.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/shared/practice_now_button.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// One seat count drives both kinds of room: maxMembers 1 also passes true as the second
// constructor argument, while createRoom(2) passes false and leaves a seat for a second account.
// The 10 questions set here are what practiceAndRematchFollowTheRooms later counts in the ids
// handIn returns.
SimulationRoomConfig practiceTestConfig(const QString &olympiadId, qint64 maxMembers)
{
    return SimulationRoomConfig(SimulationType::olympiad, maxMembers == 1)
        .copyWith({.olympiadId = olympiadId, .olympiadName = QStringLiteral("OBMEP"), .questionCount = 10, .maxMembers = maxMembers});
}

// The hub's page with the button, and the lobby as a label naming the room.
std::vector<Route> practiceTestRoutes(std::optional<QString> source)
{
    // The room route only echoes its id, so a test can land on an id such as r-1 that no backend
    // room backs. The layout makes the page the parent of the button, which is how openHub can
    // find it among the navigator's children.
    return {Route{.path = QStringLiteral("/"),
                  .builder =
                      [source](const RouteState &) {
                          auto *page = new QWidget;
                          auto *layout = new QVBoxLayout(page);
                          layout->addWidget(new PracticeNowButton(source, QColor(Qt::blue)));
                          layout->addStretch();
                          return page;
                      }},
            Route{.path = QStringLiteral("/simulations/room/:id"), .builder = [](const RouteState &state) -> QWidget * {
                      return new QLabel(state.pathParameters.value(QStringLiteral("id")));
                  }}};
}

} // namespace

// The first two test functions drive SimulationService directly; the last two go through the
// button inside a real Navigator. Service calls act for whichever account the session last signed
// in, so the order of signUp and signIn decides who creates, joins or hands in. Time passes on the
// server only as advanceServer moves its clock, which spares the tests the real countdown.
class TestPracticeNow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so every case
    // starts signed in as ana.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        // The lobby is pushed: the location must name the top page.
        Router::setLocationFollowsPushes(true);
    }
    void cleanup()
    {
        // The switch is static on Router and would otherwise stay on for tests that run
        // afterwards.
        Router::setLocationFollowsPushes(false);
        AppMessage::dismissAll();
        // The navigator holds a raw pointer to the router, so it has to go first.
        m_navigator.reset();
        m_router.reset();
        m_session.stop();
    }

    void practiceAndRematchFollowTheRooms()
    {
        auto &s = SimulationService::instance();
        // Ana has no exam behind her yet, so there is nothing to choose topics from. With
        // value_or, an unexpected success shows up as "-" in the failed comparison.
        KELVRA_AWAIT(tooSoon, s.createPracticeNow(std::nullopt));
        QCOMPARE(tooSoon.value().error.value_or("-"), u"not_enough_data");

        // A solo exam handed in blank: every question counts as a wrong answer.
        const QString solo = createRoom(1);
        QVERIFY(!solo.isEmpty());
        const QSet<QString> met = handIn(solo);
        // A set of 10 proves that the ids are distinct and that the hand-in worked, since handIn
        // returns an empty set on failure.
        QCOMPARE(met.size(), 10);
        // Ana's only exam is an olympiad one, so asking for the other source still finds too
        // little.
        KELVRA_AWAIT(noEnem, s.createPracticeNow(QStringLiteral("enem")));
        QCOMPARE(noEnem.value().error.value_or("-"), u"not_enough_data");
        // A room with a single seat has no group to play again, even though its exam is finished.
        KELVRA_AWAIT(rematchSolo, s.rematchRoom(solo));
        QCOMPARE(rematchSolo.value().error.value_or("-"), u"not_multiplayer");

        KELVRA_AWAIT(fromRoom, s.createPracticeFromRoom(solo));
        QVERIFY2(fromRoom.value().isSuccess(), qPrintable(fromRoom.value().error.value_or("")));
        QVERIFY(!fromRoom.value().data->focus.isEmpty() && fromRoom.value().data->focus.size() <= 3);
        QString practice = fromRoom.value().data->roomId;
        // Every practice asks only questions never met in a simulation, until the weakest
        // topics have none left.
        QSet<QString> seen = met;
        std::optional<QString> last;
        // Each round runs one practice and asks for the next, until a request is refused. The cap
        // of 30 stops an endless loop: if it is reached, last stays empty and the final comparison
        // sees "-".
        for (int round = 0; round < 30 && !last; ++round) {
            KELVRA_AWAIT(started, s.startRoom(practice));
            QVERIFY(started.value().isSuccess());
            // The questions are requested only after the server clock has moved past the start; 5
            // seconds are used here, against the 11 in handIn.
            QVERIFY(advanceServer(5000));
            KELVRA_AWAIT(questions, s.getRoomQuestions(practice));
            QVERIFY(questions.value().isSuccess());
            QVERIFY(!questions.value().data->questions.isEmpty());
            for (const SimulationQuestion &q : questions.value().data->questions) {
                QVERIFY2(!seen.contains(q.id), qPrintable(q.id));
                // Inserting at once also catches a question repeated within the same exam, not
                // only across exams.
                seen.insert(q.id);
            }
            if (round == 0) {
                // While that exam runs no other practice starts.
                KELVRA_AWAIT(busy, s.createPracticeNow(std::nullopt));
                QCOMPARE(busy.value().error.value_or("-"), u"already_in_active_simulation");
            }
            // Finishing comes before the next request, because a running exam blocks a new
            // practice, as round 0 shows. The empty answer list keeps the topics weak, so later
            // rounds still have something to ask.
            KELVRA_AWAIT(done, s.finishSimulation({}, practice, false));
            QVERIFY(done.value().isSuccess());
            KELVRA_AWAIT(next, s.createPracticeNow(QStringLiteral("olympiad")));
            if (!next.value().isSuccess()) {
                last = next.value().error;
                break;
            }
            QVERIFY(!next.value().data->focus.isEmpty());
            practice = next.value().data->roomId;
            KELVRA_AWAIT(nextRoom, s.getRoom(practice));
            QVERIFY(nextRoom.value().has_value());
            QCOMPARE(nextRoom.value()->maxMembers, 1);
        }
        // The loop ends on any error, so this comparison is what tells running out of questions
        // from another refusal.
        QCOMPARE(last.value_or("-"), u"nothing_to_practice");
    }

    // Walks a room for two through its stages: ana alone has handed in, then both have, then an
    // outsider asks. The same calls return a different error at each stage, so the order of the
    // steps is the test.
    void rematchNeedsTheFinishedRoom()
    {
        auto &s = SimulationService::instance();
        const QString room = createRoom(2);
        QVERIFY(!room.isEmpty());
        KELVRA_AWAIT(fetched, s.getRoom(room));
        const QString code = fetched.value()->code;
        // Signing up also switches the session, so the join below is made by bia.
        QVERIFY(!m_session.signUp(test::LocalSession::email("bia")).isEmpty());
        KELVRA_AWAIT(joined, s.joinRoom(code));
        QVERIFY(joined.value().isSuccess());

        // Ana created the room, and handIn has to start it as the host.
        QVERIFY(m_session.signIn(test::LocalSession::email("ana")));
        KELVRA_AWAIT(beforeHandIn, s.createPracticeFromRoom(room));
        QCOMPARE(beforeHandIn.value().error.value_or("-"), u"simulation_not_submitted");
        // Before this step the practice request fails with simulation_not_submitted; after it, the
        // same request fails with results_not_ready, because bia is still missing.
        handIn(room);
        KELVRA_AWAIT(practiceEarly, s.createPracticeFromRoom(room));
        QCOMPARE(practiceEarly.value().error.value_or("-"), u"results_not_ready");
        KELVRA_AWAIT(rematchEarly, s.rematchRoom(room));
        QCOMPARE(rematchEarly.value().error.value_or("-"), u"results_not_ready");

        QVERIFY(m_session.signIn(test::LocalSession::email("bia")));
        // Bia is the second of two members, so her hand-in completes the room and allDone turns
        // true.
        KELVRA_AWAIT(finished, s.finishSimulation({}, room, false));
        QVERIFY(finished.value().data->allDone);
        // Caio never joined, so the refusal below comes from membership and no longer from missing
        // results.
        QVERIFY(!m_session.signUp(test::LocalSession::email("caio")).isEmpty());
        KELVRA_AWAIT(outsider, s.rematchRoom(room));
        QCOMPARE(outsider.value().error.value_or("-"), u"not_member");

        QVERIFY(m_session.signIn(test::LocalSession::email("bia")));
        // Bia did not create the room, so this also shows that a rematch is open to members other
        // than the host.
        KELVRA_AWAIT(rematch, s.rematchRoom(room));
        QVERIFY2(rematch.value().isSuccess(), qPrintable(rematch.value().error.value_or("")));
        const QString next = rematch.value().data->roomId;
        QVERIFY(next != room);
        KELVRA_AWAIT(nextRoom, s.getRoom(next));
        QVERIFY(nextRoom.value().has_value());
        QCOMPARE(nextRoom.value()->maxMembers, fetched.value()->maxMembers);
        QCOMPARE(nextRoom.value()->title, fetched.value()->title);
        QCOMPARE(nextRoom.value()->status, u"waiting");
    }

    void buttonOpensTheLobbyOnce()
    {
        const QString solo = createRoom(1);
        QVERIFY(!solo.isEmpty());
        handIn(solo);
        // A planted entry makes the clearing visible: it must be gone once the lobby is open.
        SimulationListCache::instance().put(QStringLiteral("ongoing"), SimulationListResult{{SimulationListItem::fromJson(Json{{"id", "s1"}})}, 1});
        // Slow enough to press again while the first request runs.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                                   Json{{"ms", 400}, {"path", "/rest/v1/rpc/create_practice_now"}})
                     .status,
                 204);
        // Drops what was recorded so far, so the count below covers only the presses.
        QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
        PracticeNowButton *button = openHub(std::nullopt);
        QVERIFY(button);
        QSignalSpy toasts(ui::ToastPresenter::of(button), &ui::ToastPresenter::shown);

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->busy());
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // The disabled button already swallows the second click, so the controller is called
        // directly to show that it refuses a second press by itself. Three attempts must leave one
        // request.
        KELVRA_AWAIT(ignored, button->controller()->press(std::nullopt, button));
        QTRY_VERIFY_WITH_TIMEOUT(m_router->location().startsWith(QLatin1String("/simulations/room/")), 10000);
        QCOMPARE(test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/rest/v1/rpc/create_practice_now")).size(), 1);
        QVERIFY(!SimulationListCache::instance().get(QStringLiteral("ongoing")));
        QTRY_COMPARE(toasts.size(), 1);
        // The first argument of the signal is the toast's id, which leads to its card. The button
        // can still be used here because the lobby was pushed over the hub page, not put in its
        // place.
        const QString message = ui::ToastPresenter::of(button)->card(toasts[0][0].value<quint64>())->toast().message;
        QVERIFY2(message.startsWith(QLatin1String("Treino montado em: ")) && message.endsWith(u'.'), qPrintable(message));
        QVERIFY(!message.contains(u'-'));
    }

    void buttonOutcomes_data()
    {
        QTest::addColumn<QString>("reply"); // injected create_practice_now reply; empty: the backend's own
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("toast"); // empty: none
        QTest::newRow("no focus: the room without a toast")
            << R"({"success":true,"room_id":"r-1","focus":[]})" << "/simulations/room/r-1" << "";
        // Nothing is injected and ana is a new account without exams, so the backend itself
        // refuses and the location stays at the hub.
        QTest::newRow("too few answers: the sentence, no room")
            << "" << "/" << "Ainda não deu para achar seus pontos fracos. Faz uns simulados e volta aqui.";
        // The code differs from the known not_enough_data only in its capitals, so the row also
        // pins that codes are matched by exact case.
        QTest::newRow("unknown code: the general sentence")
            << R"({"success":false,"error":"Not_Enough_Data"})" << "/" << "Deu algum problema. Tenta de novo.";
    }
    void buttonOutcomes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, location);
        QFETCH(QString, toast);
        // The injected reply is used once and carries status 200, so the client reads it as an
        // ordinary answer and not as a transport error.
        if (!reply.isEmpty())
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                       Json{{"path", "/rest/v1/rpc/create_practice_now"}, {"count", 1}, {"status", 200},
                                            {"body", parseJson(reply.toUtf8()).value()}})
                         .status,
                     204);
        PracticeNowButton *button = openHub(QStringLiteral("olympiad"));
        QVERIFY(button);
        QSignalSpy toasts(ui::ToastPresenter::of(button), &ui::ToastPresenter::shown);
        QTest::mouseClick(button, Qt::LeftButton);
        // The click sets busy before it returns, as buttonOpensTheLobbyOnce checks, so waiting for
        // it to clear means waiting for the request to end.
        QTRY_VERIFY_WITH_TIMEOUT(!button->busy(), 10000);
        QTRY_COMPARE(m_router->location(), location);
        if (toast.isEmpty()) {
            // The navigation has happened; a toast would have been queued before it.
            QCoreApplication::processEvents();
            QCOMPARE(toasts.size(), 0);
            return;
        }
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(ui::ToastPresenter::of(button)->card(toasts[0][0].value<quint64>())->toast().message, toast);
    }

private:
    // Router and navigator are kept in members so that they outlive this call; the returned button
    // belongs to the page and lives only until cleanup. Null means the window was not exposed or
    // no visible button appeared within 5 seconds.
    PracticeNowButton *openHub(std::optional<QString> source)
    {
        m_router = std::make_unique<Router>(RouterConfig{.routes = practiceTestRoutes(std::move(source)), .initialLocation = "/"});
        m_navigator = std::make_unique<Navigator>(m_router.get());
        m_navigator->resize(480, 320);
        m_navigator->show();
        if (!QTest::qWaitForWindowExposed(m_navigator.get()))
            return nullptr;
        PracticeNowButton *button = nullptr;
        (void)kelvra::test::waitUntil([&] { return (button = m_navigator->findChild<PracticeNowButton *>()) && button->isVisible(); }, 5000);
        // The result of the wait is dropped, so visibility is checked again: after a timeout the
        // pointer may be set while the button is still hidden.
        return button && button->isVisible() ? button : nullptr;
    }
    // Tries the olympiads in list order and returns the first room the backend accepts, since some
    // may be refused. An empty string means the list failed to load or none was accepted; the
    // callers check for that.
    QString createRoom(qint64 maxMembers)
    {
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        if (!list.finished() || list.failed())
            return {};
        for (const Olympiad &o : list.value()) {
            auto r = test::runTask(SimulationService::instance().createRoom(practiceTestConfig(o.id, maxMembers)));
            if (r.finished() && !r.failed() && r.value().isSuccess())
                return r.value().data->roomId;
        }
        return {};
    }
    // Starts (as host), waits out the countdown and hands in without answers; the ids
    // of the questions met.
    QSet<QString> handIn(const QString &room)
    {
        auto &s = SimulationService::instance();
        auto started = test::runTask(s.startRoom(room));
        // The clock moves only if the start request came back; 11 seconds take the room past its
        // countdown.
        if (!started.finished() || !advanceServer(11000))
            return {};
        // The questions are read while the exam is still open, before the hand-in below closes it
        // for this account.
        auto questions = test::runTask(s.getRoomQuestions(room));
        auto finished = test::runTask(s.finishSimulation({}, room, false));
        if (!questions.finished() || !finished.finished() || !finished.value().isSuccess() || !questions.value().data)
            return {};
        QSet<QString> ids;
        for (const SimulationQuestion &q : questions.value().data->questions)
            ids.insert(q.id);
        return ids;
    }
    // This control answers 200 on success, unlike the latency and failure controls, which answer
    // 204.
    bool advanceServer(qint64 ms)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", ms}}).status
            == 200;
    }

    test::LocalSession m_session;
    // Declared before the navigator so that, even without cleanup, the navigator is destroyed
    // first and never outlives the router it points to.
    std::unique_ptr<Router> m_router;
    std::unique_ptr<Navigator> m_navigator;
};

KELVRA_TEST_CLASS(TestPracticeNow)
#include "tst_practice_now.moc"
