// After an accepted answer: the completion routine's steps with recording neighbours, the
// bank session's tally as a table, and the answer achievement checks against the local
// backend, which counts from its own records.

#include "features/screens/questions/controllers/bank_session.h"
#include "core/services/questions/question_completion_service.h"
#include "core/services/achievements/achievement_notifier.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/clock.h"
#include "question_test_support.h"
#include "support/json_metatype.h"
#include "question_metatypes.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Runs the completion routine against a recorder that writes every step into one ordered log, so
// an expected list fixes both which steps ran and their order. The recorder returns prepared
// values, which a test sets before it awaits the routine. The session table feeds BankSession one
// record per letter of a string and then checks its totals. The two achievement tests start a
// local backend and read its request log; the session has to be started before the log is attached
// and is stopped at the end.
StreakResult streakOf(StreakUpdateStatus status, int days)
{
    StreakResult r;
    r.status = status;
    r.newStreak = days;
    return r;
}

// Records each step; the streak sheet closes the calling view first when asked to.
class RecordingSteps final : public AnswerCompletionSteps {
public:
    QStringList log;
    // What adoption gives back for an object block; nullopt stands for an adoption that yields
    // nothing.
    std::optional<StreakResult> adopted;
    // These four days appear as "suppress 4" and "achievements 4 ..." in the rows that activate
    // today, and the alreadyUpdated status is why those rows show no sheet.
    StreakResult activated = streakOf(StreakUpdateStatus::alreadyUpdated, 4);
    std::optional<qint64> total;
    // Runs in the middle of adoption, before its result is returned, so a test can change the
    // world while the routine waits.
    std::function<void()> duringAdoption;

    QCoro::Task<std::optional<StreakResult>> adoptServerStreak(Json block) override
    {
        // Logged before the object check, so a block that is turned down still leaves its entry,
        // as "adopt 7" does.
        log << QStringLiteral("adopt ") + QString::fromStdString(block.dump());
        if (duringAdoption)
            duringAdoption();
        // Adoption reads only objects, as the streak service does.
        std::optional<StreakResult> out = block.is_object() ? adopted : std::nullopt;
        co_return out;
    }
    QCoro::Task<StreakResult> activateStreak() override
    {
        log << QStringLiteral("activate");
        StreakResult out = activated;
        co_return out;
    }
    void suppressStreakReminder(int streak) override { log << QStringLiteral("suppress %1").arg(streak); }
    QCoro::Task<> showStreakSheet(QWidget *context, StreakResult result) override
    {
        // A null context is logged as "-", so a sheet asked for without a view would show up in
        // the comparison.
        log << QStringLiteral("sheet %1 over %2").arg(result.newStreak).arg(context ? context->objectName() : QStringLiteral("-"));
        co_return;
    }
    std::optional<qint64> totalQuestionsAnswered() override { return total; }
    void triggerAnswerChecks(int streak, qint64 totalQuestions) override
    {
        log << QStringLiteral("achievements %1 %2").arg(streak).arg(totalQuestions);
    }
};

QStringList entriesOf(const QString &marks)
{
    // "rwr" becomes {"r", "w", "r"}; an empty string gives an empty list, and so a session with no
    // records.
    QStringList out;
    for (QChar c : marks)
        out << QString(c);
    return out;
}

} // namespace

class TestAnswerCompletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hookSteps_data();
    void hookSteps();
    void viewClosedDuringAdoptionSkipsOnlyTheSheet();
    void bankSession_data();
    void bankSession();
    void answerChecksCountTheBackendsOwnRecords();
    void answerChecksWithoutAUserCallNothing();
};

void TestAnswerCompletion::hookSteps_data()
{
    QTest::addColumn<std::optional<Json>>("serverStreak");
    QTest::addColumn<int>("adoptedStatus"); // -1: adoption gives nothing
    QTest::addColumn<std::optional<qint64>>("total");
    QTest::addColumn<QStringList>("expected");
    // The log holds the dumped text, so key order matters: "status" is written first here and must
    // come out first.
    const Json updated{{"status", "updated"}, {"new_streak", 6}};
    // The total is the count before this answer, so 41 is reported as 42.
    QTest::newRow("server streak adopted, day counted")
        << std::optional<Json>(updated) << int(StreakUpdateStatus::updated) << std::optional<qint64>(41)
        << QStringList{R"(adopt {"status":"updated","new_streak":6})", "suppress 6", "sheet 6 over card", "achievements 6 42"};
    // The streak of 6 comes from the recorder, as this block carries no number. An already counted
    // day skips the sheet, while the reminder and the checks go on.
    QTest::newRow("server streak already counted today")
        << std::optional<Json>(Json{{"status", "already_updated"}}) << int(StreakUpdateStatus::alreadyUpdated) << std::optional<qint64>(3)
        << QStringList{R"(adopt {"status":"already_updated"})", "suppress 6", "achievements 6 4"};
    QTest::newRow("no server streak: today activated")
        << std::optional<Json>() << -1 << std::optional<qint64>(0) << QStringList{"activate", "suppress 4", "achievements 4 1"};
    // The recorder has a streak ready, but 7 is not an object, so adoption yields nothing and the
    // activated 4 days are used.
    QTest::newRow("a streak that is not an object falls back")
        << std::optional<Json>(Json(7)) << int(StreakUpdateStatus::updated) << std::optional<qint64>(9)
        << QStringList{"adopt 7", "activate", "suppress 4", "achievements 4 10"};
    QTest::newRow("no profile loaded counts this answer alone")
        << std::optional<Json>() << -1 << std::optional<qint64>() << QStringList{"activate", "suppress 4", "achievements 4 1"};
}

void TestAnswerCompletion::hookSteps()
{
    QFETCH(std::optional<Json>, serverStreak);
    QFETCH(int, adoptedStatus);
    QFETCH(std::optional<qint64>, total);
    QFETCH(QStringList, expected);
    RecordingSteps steps;
    // With -1 the recorder's adopted stays nullopt.
    if (adoptedStatus >= 0)
        steps.adopted = streakOf(StreakUpdateStatus(adoptedStatus), 6);
    steps.total = total;
    QWidget card;
    card.setObjectName(QStringLiteral("card"));
    KELVRA_AWAIT(done, QuestionCompletionService::handleAnswerCompleted(&card, serverStreak, &steps));
    QCOMPARE(steps.log, expected);
}

void TestAnswerCompletion::viewClosedDuringAdoptionSkipsOnlyTheSheet()
{
    RecordingSteps steps;
    steps.adopted = streakOf(StreakUpdateStatus::reset, 1);
    steps.total = 10;
    auto card = std::make_unique<QWidget>();
    // The widget dies while the routine is still adopting, so the pointer it was given is stale
    // from here on. The log must pass from "suppress 1" straight to the checks, with 10 + 1 = 11.
    steps.duringAdoption = [&] { card.reset(); };
    KELVRA_AWAIT(done, QuestionCompletionService::handleAnswerCompleted(card.get(), Json{{"status", "reset"}}, &steps));
    QCOMPARE(steps.log, (QStringList{R"(adopt {"status":"reset"})", "suppress 1", "achievements 1 11"}));
}

void TestAnswerCompletion::bankSession_data()
{
    QTest::addColumn<QString>("answers"); // r right, w wrong, in order
    QTest::addColumn<bool>("celebrate");
    QTest::addColumn<int>("accuracy"); // -1: none
    QTest::newRow("empty") << "" << false << -1;
    QTest::newRow("two right") << "rr" << false << 100;
    QTest::newRow("three right") << "rrr" << true << 100;
    // The run of right answers at the end decides: 3 and 6 celebrate, 2 and 4 do not, and a wrong
    // answer last ends the run.
    QTest::newRow("four right") << "rrrr" << false << 100;
    QTest::newRow("six right") << "rrrrrr" << true << 100;
    QTest::newRow("a wrong one last") << "rrrw" << false << 75;
    QTest::newRow("three right after a wrong one") << "wrrr" << true << 75;
    // 2 of 3 is 66.7 percent and rounds up to 67.
    QTest::newRow("two of three") << "rwr" << false << 67;
    // 1 of 8 is 12.5 percent, which must give 13; cutting off the fraction would give 12.
    QTest::newRow("one of eight rounds half away") << "rwwwwwww" << false << 13;
}

void TestAnswerCompletion::bankSession()
{
    QFETCH(QString, answers);
    QFETCH(bool, celebrate);
    QFETCH(int, accuracy);
    BankSession session;
    // Connected before the first record, so the count shows one signal per answer.
    QSignalSpy grew(&session, &BankSession::changed);
    for (const QString &a : entriesOf(answers))
        session.record({a == QLatin1String("r")});
    QCOMPARE(grew.count(), answers.size());
    QCOMPARE(session.justHitCelebration(), celebrate);
    // An empty session has no accuracy at all, which is different from 0 percent.
    QCOMPARE(session.accuracyPct(), accuracy < 0 ? std::nullopt : std::optional<int>(accuracy));
    QCOMPARE(session.isEmpty(), answers.isEmpty());
    QCOMPARE(session.correct(), int(answers.count(QLatin1Char('r'))));
}

void TestAnswerCompletion::answerChecksCountTheBackendsOwnRecords()
{
    LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY(!newStudent(session, "conquista").isEmpty());
    RequestLog log(session.backend());
    // Calls the procedure directly, without the service or its notifier queue, and joins the codes
    // it unlocked; the result is empty when nothing was unlocked.
    const auto unlockedBy = [](const Json &checks) {
        QStringList codes;
        for (const Json &a : callRpc(QStringLiteral("trigger_achievement_checks"), Json{{"p_checks", checks}}))
            codes << readString(a, "code");
        return codes.join(QLatin1Char(','));
    };

    // A wrong answer (the seeded 9001 is B): the checks say one right answer, the
    // backend counts none.
    const Json wrong = callRpc(QStringLiteral("submit_enem_answer"), Json{{"p_question_id", 9001}, {"p_selected_letter", "A"}, {"p_time_spent", 9}});
    QCOMPARE(wrong.at("is_correct"), false);
    // The arguments fill the streak_days and total_questions checks; correct_answers_total goes
    // out as 1 although the answer was wrong.
    KELVRA_AWAIT(first, AchievementService::instance().triggerAnswerChecks(1, 1));
    QCOMPARE(log.bodies(QStringLiteral("trigger_achievement_checks")).front(),
             parseJson(QByteArray(R"({"p_checks":[{"trigger_type":"streak_days","value":1},{"trigger_type":"total_questions","value":1},)"
                                  R"({"trigger_type":"correct_answers_total","value":1}]})"))
                 .value());
    // Reads the notifier's queue anew at each call, and the queue belongs to a shared instance.
    const auto queued = [] {
        QStringList codes;
        for (const Achievement &a : AchievementNotifier::instance().queue())
            codes << a.code;
        return codes;
    };
    QVERIFY(queued().contains(QStringLiteral("primeira_questao")));
    QVERIFY(!queued().contains(QStringLiteral("primeiro_acerto")));

    // Unlocks are answered once; a right answer of either bank unlocks the first right one.
    const Json answerChecks = AchievementService::answerChecks(1, 2);
    // The wrong answer's unlock was already handed out above and there is no right answer yet, so
    // nothing is left to unlock.
    QCOMPARE(unlockedBy(answerChecks), QString());
    const Json right = callRpc(QStringLiteral("submit_enem_answer"), Json{{"p_question_id", 9002}, {"p_selected_letter", "B"}, {"p_time_spent", 9}});
    QCOMPARE(right.at("is_correct"), true);
    QCOMPARE(unlockedBy(answerChecks), QStringLiteral("primeiro_acerto"));
    QCOMPARE(unlockedBy(answerChecks), QString());
    // The values sent count for nothing: a claimed streak of 30 days unlocks no streak achievement.
    QCOMPARE(unlockedBy(AchievementService::answerChecks(30, 500)), QString());
    session.stop();
}

void TestAnswerCompletion::answerChecksWithoutAUserCallNothing()
{
    LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    RequestLog log(session.backend());
    // The session is started but nobody has signed up, so the call has to finish without sending a
    // request.
    KELVRA_AWAIT(done, AchievementService::instance().triggerAnswerChecks(3, 5));
    QCOMPARE(log.count(QStringLiteral("trigger_achievement_checks")), 0);
    // A streak or total of 0 leaves its check out, and the check for right answers stays.
    QCOMPARE(AchievementService::answerChecks(0, 0).dump(), std::string(R"([{"trigger_type":"correct_answers_total","value":1}])"));
    session.stop();
}

KELVRA_TEST_CLASS(TestAnswerCompletion)
#include "tst_answer_completion.moc"
