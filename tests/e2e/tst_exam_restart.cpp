// A new account takes a solo ten-question simulation through the exam controller on the
// seeded backend, on the application's own timers: half the answers, the application
// restarted in the middle, every answer found again, the rest answered, handed in, and
// the result read with each answer as given.

#include "core/db/app_storage.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// Runs one solo room through two lives of SimulationExamController, with no screen involved.
// examSetup joins a server reply with an answer book, and both controllers are built through it:
// the first on an empty book, the second on the book SimulationAnswerQueue loads after the
// restart. The question list and the chosen ids taken in the first life stay in local variables
// and are the measure for every later check. The steps depend on their order: the room must have
// started before its questions are fetched, and the controller must be gone before the application
// restarts.
SimulationExamSetup examSetup(const QString &roomId, const RoomQuestionsData &exam, std::shared_ptr<ExamAnswerBook> book)
{
    SimulationExamSetup s;
    s.book = std::move(book);
    // The parameter was moved from and is null by now, so the merge goes through s.book. It
    // changes the object the caller shares, which after a restart already holds the stored
    // answers.
    s.book->mergeServer(exam.myAnswers);
    s.durationSeconds = exam.durationSeconds;
    s.startedAt = exam.startedAt;
    s.questions = exam.questions;
    s.roomId = roomId;
    s.title = exam.title.value_or(QStringLiteral("Simulado"));
    // A limit of 0 or 1 member counts as solo; from 2 on it does not.
    s.isSolo = exam.maxMembers < 2;
    s.showProgress = exam.showProgress;
    return s;
}

} // namespace

class TestExamRestart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanup()
    {
        // The controller goes before the clock and the session it ran on. This also covers a test
        // that stopped early at a failed check, and resetting an empty pointer does nothing.
        m_exam.reset();
        SimulationClock::reset();
        m_session.stop();
    }

    void soloExamSurvivesARestart()
    {
        QVERIFY(!m_session.signUp(LocalSession::email("estudante")).isEmpty());
        auto &s = SimulationService::instance();
        const auto config = SimulationRoomConfig(SimulationType::enem, true).copyWith({.questionCount = 10, .durationSeconds = 1800});
        KELVRA_AWAIT(created, s.createRoom(config));
        QVERIFY2(created.value().isSuccess(), qPrintable(created.value().error.value_or("")));
        const QString room = created.value().data->roomId;
        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(started.value().isSuccess());
        const QDateTime startsAt = *started.value().data;
        // Keeps the event loop turning for up to ten seconds until the simulation clock reaches
        // the start the server gave.
        QTRY_VERIFY_WITH_TIMEOUT(SimulationClock::now() >= startsAt, 10000);

        KELVRA_AWAIT(first, s.getRoomQuestions(room));
        QVERIFY(first.value().isSuccess());
        const RoomQuestionsData exam = *first.value().data;
        QCOMPARE(exam.questions.size(), 10);
        // Nothing is stored for the room yet, so the book found after the restart must come from
        // the answers given below.
        QVERIFY(!SimulationAnswerQueue::instance().load(room));
        m_exam = std::make_unique<SimulationExamController>(examSetup(room, exam, std::make_shared<ExamAnswerBook>()));
        // Of the 1800 seconds granted, fewer than ten may have passed.
        QVERIFY(m_exam->remaining() > 1790);

        // The first half: the third alternative of each, a strike and a flag on the way.
        QStringList chosen;
        // Indexes 4 and 9 take the first alternative, because 4 % 5 and 9 % 5 are both 4; the
        // other eight take the third. All ten are picked now so the same list serves both lives.
        for (int i = 0; i < 10; ++i)
            chosen << exam.questions[i].alternatives[i % 5 == 4 ? 0 : 2].id;
        for (int i = 0; i < 5; ++i) {
            m_exam->goTo(i);
            // The strike falls on index 1, which is never a chosen one (0 or 2), so it cannot
            // clash with the tap that follows.
            m_exam->toggleEliminated(exam.questions[i].id, exam.questions[i].alternatives[1].id);
            m_exam->tapAlternative(exam.questions[i].id, chosen[i]);
        }
        m_exam->toggleFlag(exam.questions[3].id);
        // Both conditions must hold together: nothing pending and no flush running. This settles
        // the first five answers before the sixth is given.
        QTRY_VERIFY_WITH_TIMEOUT(m_exam->book()->pending().isEmpty() && !m_exam->isFlushing(), 10000);
        QCOMPARE(m_exam->syncState(), ExamSyncState::saved);
        // One more answer that only the device has when the application closes.
        m_exam->goTo(5);
        m_exam->tapAlternative(exam.questions[5].id, chosen[5]);

        // The application closes and starts again.
        m_exam->dispose();
        m_exam.reset();
        QVERIFY(m_session.restartApp());
        // The test process itself keeps running, so the queue's singleton would still hold the
        // book in memory. Clearing it makes the load below depend on what was stored.
        SimulationAnswerQueue::instance().clearMemory();
        SimulationClock::reset();

        const auto stored = SimulationAnswerQueue::instance().load(room);
        QVERIFY(stored);
        KELVRA_AWAIT(again, s.getRoomQuestions(room));
        QVERIFY(again.value().isSuccess());
        m_exam = std::make_unique<SimulationExamController>(examSetup(room, *again.value().data, stored));
        // Five settled answers plus the one given just before closing.
        QCOMPARE(m_exam->answered(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(m_exam->draft(exam.questions[i].id).value_or("-"), chosen[i]);
        QVERIFY(m_exam->isFlagged(exam.questions[3].id));
        QVERIFY(m_exam->eliminated(exam.questions[0].id).contains(exam.questions[0].alternatives[1].id));
        // The restart may not add time beyond the 1800 seconds, nor cost 100 of them.
        QVERIFY(m_exam->remaining() <= 1800 && m_exam->remaining() > 1700);

        for (int i = 6; i < 10; ++i) {
            m_exam->goTo(i);
            m_exam->tapAlternative(exam.questions[i].id, chosen[i]);
        }
        // No wait for a flush comes first, so the hand-in starts with the last four answers
        // possibly still pending; the answer key below shows whether they arrived.
        KELVRA_AWAIT(handedIn, m_exam->submit());
        QVERIFY(handedIn.value().has_value());
        QVERIFY(handedIn.value()->allDone);
        QCOMPARE(m_exam->phase(), SimulationExamPhase::completed);
        QVERIFY(!SimulationAnswerQueue::instance().load(room));

        KELVRA_AWAIT(result, s.getSimulationResults(room));
        QVERIFY(result.value().isSuccess());
        QCOMPARE(result.value().data->total, 10);
        KELVRA_AWAIT(key, s.getSimulationAnswerKey(room));
        QVERIFY(key.value().isSuccess());
        const auto &questions = key.value().data->questions;
        QCOMPARE(questions.size(), 10);
        // Counts the correct rows of the key to compare with the result's own total. A result
        // without a count becomes -1, which no count can equal.
        qint64 right = 0;
        for (int i = 0; i < 10; ++i) {
            // Compares by position, so the key must list the questions in the order the exam gave
            // them. A missing answer reads as "-" and fails.
            QCOMPARE(questions[i].selectedAnswer.value_or("-"), chosen[i]);
            right += questions[i].isCorrect ? 1 : 0;
        }
        QVERIFY(questions[3].flagged);
        QCOMPARE(result.value().data->correct.value_or(-1), right);
    }

private:
    LocalSession m_session;
    std::unique_ptr<SimulationExamController> m_exam;
};

KELVRA_TEST_CLASS(TestExamRestart)
#include "tst_exam_restart.moc"
