// A new account answers a solo simulation on the exam screen itself, on the application's
// own timers: half the answers given, Kelvra closed in the middle and started again, the
// exam opened again from its path with every answer in place, the rest answered, handed
// in through the dialog and the overlays, and the answer key holding each answer as given.

#include "core/db/app_storage.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QLabel>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// The exam path on a router of its own, the results path as a label.
struct ExamWindow {
    ExamWindow()
    {
        // The results path needs only a label, since the test checks the router's location there
        // and reads the answers from the service.
        RouterConfig config{.routes = {Route{.path = QStringLiteral("/simulations/exam/:roomId"),
                                             .builder = [](const RouteState &s) -> QWidget * {
                                                 // The screen receives nothing but the room id from
                                                 // the path, so a second window has to find the
                                                 // questions and answers by itself.
                                                 return new SimulationExamScreen(s.pathParameter(QStringLiteral("roomId")));
                                             }},
                                       Route{.path = QStringLiteral("/simulations/results/:roomId"),
                                             .builder = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); }}},
                            .initialLocation = QString()};
        router = std::make_unique<Router>(config);
        nav = std::make_unique<Navigator>(router.get());
        nav->resize(390, 844);
        nav->show();
    }
    // Goes to the room's exam and waits up to ten seconds for the screen to have its controller.
    // Returns null when there is no screen or the wait runs out, so callers must check it. The
    // lookup comes straight after go(), which means the page has to be built within that call.
    SimulationExamScreen *open(const QString &room)
    {
        router->go(QStringLiteral("/simulations/exam/") + room);
        auto *screen = nav->findChild<SimulationExamScreen *>();
        return screen && test::waitUntil([screen] { return screen->controller() != nullptr; }, 10000) ? screen : nullptr;
    }
    // Declared before nav, which is built on a raw pointer to it: members are destroyed in
    // reverse, so the navigator goes first.
    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
};

} // namespace

// Opens the same room in two windows, one after the other, with a restart between them. The taps
// go straight to the screen's controller, while the hand-in goes through the screen and its
// dialog.
class TestExamScreenRestart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanup()
    {
        // The window takes its screen and router with it before the clock is reset and the session
        // stopped, even when a failed check ended the test halfway.
        m_window.reset();
        SimulationClock::reset();
        m_session.stop();
    }

    void answersSurviveClosingKelvra()
    {
        QVERIFY(!m_session.signUp(LocalSession::email("prova")).isEmpty());
        AppStorage::settings().setBool(QStringLiteral("ftour_sim_submit"), true);
        auto &s = SimulationService::instance();
        const auto config = SimulationRoomConfig(SimulationType::enem, true).copyWith({.questionCount = 10, .durationSeconds = 1800});
        KELVRA_AWAIT(created, s.createRoom(config));
        QVERIFY(created.value().isSuccess());
        const QString room = created.value().data->roomId;
        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(started.value().isSuccess());
        const QDateTime startsAt = *started.value().data;
        // The exam is opened only once the simulation clock has reached the room's start.
        QTRY_VERIFY_WITH_TIMEOUT(SimulationClock::now() >= startsAt, 10000);

        m_window = std::make_unique<ExamWindow>();
        SimulationExamScreen *screen = m_window->open(room);
        QVERIFY(screen);
        SimulationExamController *exam = screen->controller();
        // A copy, because the controller it comes from disappears with the first window while
        // these questions are still needed to check the second.
        const QList<SimulationQuestion> questions = exam->questions();
        QCOMPARE(questions.size(), 10);
        QStringList chosen;
        // Steps by two and wraps at the number of alternatives, so the index stays in range. With
        // five alternatives the picks run 0, 2, 4, 1, 3 and then repeat, which spreads the answers
        // over different positions.
        for (int i = 0; i < 10; ++i)
            chosen << questions[i].alternatives[(i * 2) % questions[i].alternatives.size()].id;
        for (int i = 0; i < 5; ++i)
            exam->tapAlternative(questions[i].id, chosen[i]);
        exam->toggleFlag(questions[2].id);

        // Kelvra closes with the last answers still on their way, and starts again.
        m_window.reset();
        // With the window gone, screen and exam point to destroyed objects until both are assigned
        // again below.
        QVERIFY(m_session.restartApp());
        // These singletons outlive the restart because the process is the same. Emptying the
        // answers and the questions keeps the second window from being served out of the first
        // one's memory.
        SimulationAnswerQueue::instance().clearMemory();
        SimulationQuestionCache::instance().clearMemory();
        SimulationClock::reset();

        m_window = std::make_unique<ExamWindow>();
        screen = m_window->open(room);
        QVERIFY(screen);
        exam = screen->controller();
        // Exactly the five answers tapped before closing; nothing waited for them to be sent.
        QCOMPARE(exam->answered(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(exam->draft(questions[i].id).value_or("-"), chosen[i]);
        QVERIFY(exam->isFlagged(questions[2].id));
        for (int i = 5; i < 10; ++i)
            exam->tapAlternative(questions[i].id, chosen[i]);

        // Asks for the hand-in as the screen itself handles it. The dialog is then looked for from
        // the top-level window, and its button must be visible before it is used.
        screen->handleSubmitRequest();
        QTRY_VERIFY(screen->window()->findChild<CustomDialog *>());
        auto *dialog = screen->window()->findChild<CustomDialog *>();
        QTRY_VERIFY(dialog->primaryButton()->isVisible());
        // Calls the button's handler directly, so no mouse event or position is involved.
        dialog->primaryButton()->onPressed();
        QTRY_VERIFY_WITH_TIMEOUT(screen->submittedOverlay(), 10000);
        // Checked once, without retrying: the results must already be ready when the overlay is
        // first seen.
        QVERIFY(screen->submittedOverlay()->resultsReady());
        // The move to the results happens without further input and has five seconds. From here on
        // the test uses only the service and its own copies, not the exam screen or its
        // controller.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->router->location(), QStringLiteral("/simulations/results/") + room, 5000);

        KELVRA_AWAIT(key, s.getSimulationAnswerKey(room));
        QVERIFY(key.value().isSuccess());
        const auto &answers = key.value().data->questions;
        QCOMPARE(answers.size(), 10);
        // Rows are matched by position. The first five answers were given before the restart and
        // the last five after it, so the key has to join both halves.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(answers[i].selectedAnswer.value_or("-"), chosen[i]);
        // The flag was set only in the first window, so it had to come through the restart and the
        // hand-in.
        QVERIFY(answers[2].flagged);
    }

private:
    LocalSession m_session;
    std::unique_ptr<ExamWindow> m_window;
};

KELVRA_TEST_CLASS(TestExamScreenRestart)
#include "tst_exam_screen_restart.moc"
