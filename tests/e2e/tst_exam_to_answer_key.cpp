// A new student takes a solo simulation on the exam screen with the keyboard alone, at a
// phone and at a desktop width: every question answered by its letter and the arrow,
// the hand-in reached by Tab and confirmed with Return. The exam moves on by itself to the
// results screen on its guarded route (built behind the hand-in's overlay), which shows what the server counted, reveals its
// blocks, celebrates 80 % and up and shows the day's first streak; "Gabarito comentado"
// pushes the answer key, whose rows hold each answer as it was typed.

#include "app/features/screens/simulations/exam_room_fixture.h"
#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/router/safe_back_guard.h"
#include "core/services/app_tour_service.h"
#include "core/widgets/app_message.h"
#include "core/widgets/streak_celebration_body.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/simulations/controllers/simulation_answer_key_controller.h"
#include "features/screens/simulations/controllers/simulation_results_controller.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/results/result_next_steps.h"
#include "features/screens/simulations/widgets/shared/simulation_celebration.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// The simulation paths on their screens as the route table builds them (the results and
// the key inside their back guards), with the exam on the room fixture's manual timers;
// the hub and home as labels.
struct FlowWindow {
    explicit FlowWindow(test::ExamRoomFixture &room)
    {
        const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
        std::vector<Route> routes{
            Route{.path = QStringLiteral("/simulations/exam/:roomId"),
                  .builder = [&room](const RouteState &s) -> QWidget * {
                      SimulationExamScreenParts parts;
                      parts.timers = &room.timers;
                      parts.controller = room.parts();
                      return new SimulationExamScreen(s.pathParameter(QStringLiteral("roomId")), parts);
                  }},
            Route{.path = QStringLiteral("/simulations/results/:roomId"),
                  .builder = [](const RouteState &s) -> QWidget * {
                      return new SafeBackGuard(new SimulationResultsScreen(s.pathParameter(QStringLiteral("roomId"))), QStringLiteral("/hoje"));
                  },
                  .routes = {{.path = QStringLiteral("gabarito"), .builder = [](const RouteState &s) -> QWidget * {
                                  return new SafeBackGuard(new SimulationAnswerKeyScreen(s.pathParameter(QStringLiteral("roomId"))),
                                                           QStringLiteral("/hoje"));
                              }}}},
            Route{.path = QStringLiteral("/simulations/waiting-results/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/simulations/room/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/simulations"), .builder = label},
            Route{.path = QStringLiteral("/hoje"), .builder = label}};
        router = std::make_unique<Router>(RouterConfig{.routes = routes, .initialLocation = QString()});
        nav = std::make_unique<Navigator>(router.get());
    }
    ~FlowWindow()
    {
        nav.reset();
        router.reset();
    }
    template<typename T>
    [[nodiscard]] T *top() const
    {
        QWidget *page = router->currentPage();
        if (!page)
            return nullptr;
        if (auto *own = qobject_cast<T *>(page))
            return own;
        return page->findChild<T *>();
    }
    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
};

// One key to whatever holds the keyboard focus, as a keyboard gives it.
void typeKey(int key)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key));
    QCoreApplication::processEvents();
}

bool named(const QWidget *w, const QString &name)
{
    return w && (w->objectName() == name || w->accessibleName() == name);
}

} // namespace

class TestExamToAnswerKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        AppPaths::setDataFolder(test::buildDataPath());
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        // Reveals and openings at once, so the walk waits on the screens' own work only.
        AppMotion::setReduced(true);
        ui::Motion::setReduced(true);
    }
    void cleanupTestCase()
    {
        AppMotion::setReduced(false);
        ui::Motion::setReduced(false);
    }
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        SimulationClock::reset();
        SimulationAnswerQueue::instance().clearMemory();
        SimulationQuestionCache::instance().clearMemory();
        // The first-time hand-in tour has its own tests; here the walk is the hand-in's.
        AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kSimSubmit));
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        SimulationClock::reset();
        m_session.stop();
    }

    void keyboardHandInThenResultsThenKey_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("handIn"); // the controls reached by Tab and pressed, in turn
        QTest::newRow("phone, one question at a time") << 390 << QStringList{"Detalhes da prova", "examInfoSubmit", "Enviar respostas"};
        QTest::newRow("desktop, the list beside the panel") << 1440 << QStringList{"examSideSubmit", "Enviar respostas"};
    }
    void keyboardHandInThenResultsThenKey()
    {
        QFETCH(int, width);
        QFETCH(QStringList, handIn);
        ScopedFixedClock clock(QDateTime::currentDateTimeUtc());
        QVERIFY(!m_session.signUp(LocalSession::email("prova")).isEmpty());
        test::ExamRoomFixture room(m_session);
        QVERIFY(room.openSoloRoom(3600));
        const bool wide = width >= 1024;

        FlowWindow w(room);
        w.nav->resize(width, 844);
        w.nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.nav.get()));
        w.nav->activateWindow();
        (void)QTest::qWaitForWindowActive(w.nav.get());
        w.router->go(QStringLiteral("/simulations/exam/") + room.roomId);
        SimulationExamScreen *exam = w.top<SimulationExamScreen>();
        QVERIFY(exam);
        QVERIFY(test::waitUntil([exam] { return exam->controller() != nullptr; }, 10000));
        SimulationExamController *c = exam->controller();
        exam->display()->setMobileViewMode(wide ? QuestionsViewMode::list : QuestionsViewMode::page);
        exam->display()->setExamSingleColumn(true);
        QCoreApplication::processEvents();
        QVERIFY(test::waitUntil([exam] { return exam->keyScope()->hasFocus(); }));

        // Each question by its letter (by order index), then the right arrow to the next.
        const QList<SimulationQuestion> questions = c->questions();
        QCOMPARE(questions.size(), 10);
        QHash<QString, QString> typed; // question id → alternative id chosen
        for (int i = 0; i < questions.size(); ++i) {
            const SimulationQuestion &q = questions.at(i);
            QVERIFY2(exam->keyTarget() && exam->keyTarget()->id == q.id, qPrintable(QStringLiteral("question %1 is not the key target").arg(i + 1)));
            const qint64 order = i % 4; // A, B, C, D in turn
            QString chosen;
            for (const SimulationAlternative &a : q.alternatives)
                if (a.orderIndex == order)
                    chosen = a.id;
            QVERIFY(!chosen.isEmpty());
            typeKey(Qt::Key_A + int(order));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(c->draft(q.id).value_or(QString()), chosen);
            typed.insert(q.id, chosen);
            if (i + 1 == questions.size())
                break;
            typeKey(Qt::Key_Right);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(c->currentIndex(), i + 1);
            if (wide) {
                // The list scrolls to the new card; the tracker's next look makes it active.
                ui::AnimationDriver::instance().finishAll();
                QCoreApplication::processEvents();
                ui::AnimationDriver::instance().finishAll();
                room.timers.advance(1000);
            }
        }
        QCOMPARE(c->answered(), 10);

        // The hand-in, by Tab and Return alone.
        for (const QString &target : handIn) {
            for (int i = 0; i < 120 && !named(QApplication::focusWidget(), target); ++i) {
                typeKey(Qt::Key_Tab);
                if (QTest::currentTestFailed())
                    return;
            }
            QVERIFY2(named(QApplication::focusWidget(), target), qPrintable(target));
            typeKey(Qt::Key_Return);
            (void)test::waitUntil([target] { return !named(QApplication::focusWidget(), target); });
        }
        QVERIFY(test::waitUntil([c] { return c->phase() == SimulationExamPhase::completed; }, 15000));

        // Behind "Respostas enviadas!" the results page is built, out of sight, and loads its
        // result; after the overlay's pause the exam goes there on its own, to that page.
        QCOMPARE(w.router->prebuiltPages(), 1);
        QPointer<SimulationResultsScreen> builtAhead = w.nav->findChild<SimulationResultsScreen *>();
        QVERIFY(builtAhead && !builtAhead->isVisible());
        QVERIFY(test::waitUntil([&] { return builtAhead->controller()->result().has_value(); }, 15000));
        room.timers.advance(1600);
        SimulationResultsScreen *results = w.top<SimulationResultsScreen>();
        QVERIFY(results);
        QCOMPARE(results, builtAhead.data());
        QVERIFY(results->isVisible());
        QCOMPARE(w.router->location(), QStringLiteral("/simulations/results/") + room.roomId);
        QVERIFY(qobject_cast<SafeBackGuard *>(w.router->currentPage()));
        QCOMPARE(results->body(), wide ? SimulationResultsScreen::Body::desktop : SimulationResultsScreen::Body::phone);
        const SimulationResultModel shown = *results->controller()->result();
        QCOMPARE(shown.total, 10);
        QCOMPARE(shown.answers.size(), 10);
        // The blocks reveal (all at once, motion reduced), 80 % and up celebrates, and the
        // day's first study of a new student shows the streak sheet; Escape closes it.
        clock.advance(std::chrono::milliseconds(100));
        QVERIFY(test::waitUntil([results] { return results->reveal()->step() == 3; }));
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(test::waitUntil([&] { return w.nav->findChild<StreakCelebrationBody *>() != nullptr; }));
        QCOMPARE(results->celebration()->played(), shown.scorePct.value_or(0) >= 80);
        typeKey(Qt::Key_Escape);
        QVERIFY(test::waitUntil([&] { return w.nav->findChild<StreakCelebrationBody *>() == nullptr; }));

        // "Gabarito comentado" pushes the key over the results.
        ResultNextSteps *steps = nullptr;
        QVERIFY(test::waitUntil([&] {
            steps = results->findChild<ResultNextSteps *>();
            return steps != nullptr;
        }));
        SimTappable *link = nullptr;
        for (SimTappable *l : steps->links())
            if (l->accessibleName() == QStringLiteral("Gabarito comentado"))
                link = l;
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QVERIFY(test::waitUntil([&] {
            return w.router->currentState().location == QStringLiteral("/simulations/results/") + room.roomId + QStringLiteral("/gabarito");
        }));
        auto *key = w.top<SimulationAnswerKeyScreen>();
        QVERIFY(key);
        QVERIFY(test::waitUntil([key] { return key->body() == SimulationAnswerKeyScreen::Body::list; }, 15000));
        const SimulationAnswerKeyModel &model = *key->controller()->key();
        QCOMPARE(model.questions.size(), 10);
        qint64 right = 0;
        for (const SimulationAnswerKeyQuestion &q : model.questions) {
            QVERIFY2(typed.contains(q.questionId), qPrintable(q.questionId));
            QCOMPARE(q.selectedAnswer.value_or(QString()), typed.value(q.questionId));
            QCOMPARE(q.isCorrect, q.selectedAnswer == q.correctAnswer);
            right += q.isCorrect ? 1 : 0;
        }
        // The results and the key tell the same count.
        QCOMPARE(shown.correct.value_or(-1), right);
        QCOMPARE(model.correct, right);
        QCOMPARE(key->rows().size(), 10);
    }

private:
    LocalSession m_session;
};

KELVRA_TEST_CLASS(TestExamToAnswerKey)
#include "tst_exam_to_answer_key.moc"
