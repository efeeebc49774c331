// A new account takes a solo olympiad and a solo ENEM simulation of ten questions from a
// freshly seeded data file, as the embedded backend of a first run makes it: the form's
// catalogues, the room through its countdown, every answer saved, the hand-in, the
// results and the answer key agreeing with each other, and the hub listing both.

#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/models/enem_question_config.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// What one exam came to, as the results report it.
struct ExamOutcome {
    // Stays at -1 when takeExam gives up early, a number no count of right answers can equal.
    qint64 correct = -1;
    qint64 total = 0;
    bool enem = false;
};

} // namespace

// One slot takes both exams on one account, because the hub checks at its end need two finished
// simulations side by side. The data file lives in a directory made once per test object, so a
// second slot added here would start on the file the first one left.
class TestSimulationFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_session.useDataFile(m_dir.filePath(QStringLiteral("local_backend.sqlite3")));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The service is a process-wide singleton that outlives each session, so catalogues cached
        // from another data file could otherwise answer for this one.
        SimulationService::instance().clearCatalogueCaches();
    }
    void cleanup()
    {
        SimulationService::instance().clearCatalogueCaches();
        m_session.stop();
    }

    void newAccountTakesASoloOlympiadAndASoloEnem()
    {
        auto &s = SimulationService::instance();
        QVERIFY(!m_session.signUp(LocalSession::email("nova")).isEmpty());

        // The form: an olympiad of the study list whose catalogue holds ten questions.
        KELVRA_AWAIT(olympiads, OlympiadsService::instance().getStudyList());
        std::optional<SimulationRoomConfig> olympiad;
        for (const Olympiad &o : olympiads.value()) {
            KELVRA_AWAIT(catalogue, s.getOlympiadQuestionConfigs(o.id));
            // The first olympiad with enough questions wins and ends the search, so later
            // catalogues are not requested. Ten is also the questionCount asked for below; a
            // smaller catalogue could not fill the exam.
            if (catalogue.value().countLocal(0, 0, std::nullopt) >= 10) {
                olympiad = SimulationRoomConfig(SimulationType::olympiad, true)
                               .copyWith({.olympiadId = o.id, .olympiadName = o.shortName, .questionCount = 10});
                break;
            }
        }
        QVERIFY2(olympiad, "no olympiad of the seed has ten questions");
        KELVRA_AWAIT(enemReply, s.getEnemQuestionConfigs());
        QVERIFY(EnemQuestionConfig::fromJson(enemReply.value()).countLocal({}, std::nullopt) >= 10);
        const auto enem = SimulationRoomConfig(SimulationType::enem, true).copyWith({.questionCount = 10});

        const ExamOutcome first = takeExam(*olympiad);
        // A failure recorded inside takeExam does not stop this slot by itself. This check does,
        // before the -1 of an unfinished exam reaches the comparisons below.
        QVERIFY(!QTest::currentTestFailed());
        const ExamOutcome second = takeExam(enem);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!first.enem && second.enem);

        KELVRA_AWAIT(finished, s.getUserSimulations(QStringLiteral("finished"), 20));
        QCOMPARE(finished.value().total.value_or(-1), 2);
        // The list comes newest first: the ENEM exam, taken second, is at 0 and the olympiad at 1.
        const SimulationListItem &latest = finished.value().data.at(0);
        QVERIFY(latest.isEnem() && latest.isCompleted() && latest.isDeletable());
        QCOMPARE(latest.totalCorrect, second.correct);
        QCOMPARE(finished.value().data.at(1).totalCorrect, first.correct);
        KELVRA_AWAIT(ongoing, s.getUserSimulations(QStringLiteral("ongoing"), 20));
        QVERIFY(ongoing.value().data.isEmpty());
        KELVRA_AWAIT(count, s.getUserCompletedSimulationsCount());
        QCOMPARE(count.value(), 2);
    }

private:
    // Create, start, answer every question (the first alternative), hand in, read back.
    ExamOutcome takeExam(const SimulationRoomConfig &config)
    {
        // Failures here go through qFail and an explicit return, since QVERIFY expands to a bare
        // return, which a function with a result cannot use.
        auto &s = SimulationService::instance();
        ExamOutcome out;
        auto created = test::runTask(s.createRoom(config));
        if (!created.finished() || created.failed() || !created.value().isSuccess()) {
            QTest::qFail("the room was not created", __FILE__, __LINE__);
            return out;
        }
        const QString room = created.value().data->roomId;
        auto started = test::runTask(s.startRoom(room));
        if (!started.finished() || !started.value().isSuccess()) {
            QTest::qFail("the room did not start", __FILE__, __LINE__);
            return out;
        }
        // Past the countdown and two minutes in, so the seconds below are plausible.
        test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", 125000}});
        auto questions = test::runTask(s.getRoomQuestions(room));
        if (!questions.finished() || !questions.value().isSuccess() || questions.value().data->questions.size() != 10) {
            QTest::qFail("the exam's ten questions did not come", __FILE__, __LINE__);
            return out;
        }
        // Keyed by the question's order and looked up later by the answer key's questionNumber, so
        // the check also requires both to number the exam alike.
        QHash<qint64, QString> chosen;
        for (const SimulationQuestion &q : questions.value().data->questions) {
            ExamAnswerChange c;
            c.order = q.order;
            c.choice = q.alternatives.at(0).id;
            // Each question is saved exactly once, so its first sequence number is also its last.
            c.seq = 1;
            // Ten questions at 10 s claim 100 s in all, which fits in the 125 s the backend's
            // clock was moved on.
            c.secs = 10;
            chosen.insert(q.order, *c.choice);
            auto saved = test::runTask(s.saveSimulationAnswers({c}, room));
            if (!saved.finished() || !saved.value().isSuccess()) {
                QTest::qFail("an answer was not saved", __FILE__, __LINE__);
                return out;
            }
        }
        // The answer list is empty because the loop above already saved all ten. With a single
        // participant, this one hand-in must leave the room all done.
        auto handedIn = test::runTask(s.finishSimulation({}, room, false));
        if (!handedIn.finished() || !handedIn.value().isSuccess() || !handedIn.value().data->allDone) {
            QTest::qFail("the hand-in failed", __FILE__, __LINE__);
            return out;
        }
        auto results = test::runTask(s.getSimulationResults(room));
        auto key = test::runTask(s.getSimulationAnswerKey(room));
        if (!results.finished() || !results.value().isSuccess() || !key.finished() || !key.value().isSuccess()) {
            QTest::qFail("results or answer key unavailable", __FILE__, __LINE__);
            return out;
        }
        const SimulationResultModel &r = *results.value().data;
        const SimulationAnswerKeyModel &k = *key.value().data;
        qint64 right = 0;
        for (const SimulationAnswerKeyQuestion &q : k.questions) {
            // The order of the two tests matters: an empty selectedAnswer differs from any chosen
            // string, so the first test catches it before the second dereferences it.
            if (q.selectedAnswer != chosen.value(q.questionNumber) || q.isCorrect != (q.correctAnswer == *q.selectedAnswer)) {
                QTest::qFail("the answer key does not match what was answered", __FILE__, __LINE__);
                return out;
            }
            right += q.isCorrect ? 1 : 0;
        }
        // Absent numbers fail too: a missing correct becomes -1, which never equals right, and a
        // missing xpEarned becomes 0, below 20. With 3 right answers, both the results and the key
        // must say 3, out of a total of 10.
        if (r.correct.value_or(-1) != right || k.correct != right || r.total != 10 || r.waitingResults
            || r.xpEarned.value_or(0) < 20) {
            QTest::qFail("the results do not add up", __FILE__, __LINE__);
            return out;
        }
        out.correct = right;
        out.total = r.total;
        out.enem = r.isEnem();
        return out;
    }

    // Declared before the session, so it is destroyed after it and the directory outlasts whatever
    // still uses the data file.
    QTemporaryDir m_dir;
    LocalSession m_session;
};

KELVRA_TEST_CLASS(TestSimulationFlow)
#include "tst_simulation_flow.moc"
