// The question of the day over the local backend: one question per student and Brasília
// day that stays put within the day (also across midnight UTC) and moves the next, no
// repeat over a week, none that needs a figure; the answer judged and paid once, remembered for the day and read
// back as the first; a question that is not the day's refused; one student's answer not
// seen by another.

#include "features/pages/today/services/daily_question_service.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "today_fixture.h"

#include <QSet>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

class TestDailyQuestion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Friday 2026-03-13, 10:00 in Brasília.
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime(QDate(2026, 3, 13), QTime(13, 0), Qt::UTC));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    }
    void cleanup()
    {
        m_session.stop();
        m_clock.reset();
    }

    void stableForTheDayAndNewTheNext();
    void answerIsPaidOnce_data();
    void answerIsPaidOnce();
    void onlyTheDaysQuestionIsAccepted();
    void answersBelongToTheirStudent();

private:
    static TodayQuestion today()
    {
        auto r = runTask(DailyQuestionService::today());
        if (!r.finished() || r.failed())
            qWarning("today: %s", qPrintable(r.error()));
        return r.finished() && !r.failed() ? r.value() : TodayQuestion();
    }

    std::unique_ptr<ScopedFixedClock> m_clock;
    LocalSession m_session;
    TodayStudent m_student;
};

void TestDailyQuestion::stableForTheDayAndNewTheNext()
{
    const TodayQuestion first = today();
    QVERIFY(first.question);
    QCOMPARE(first.day, QStringLiteral("2026-03-13"));
    QVERIFY(!first.answer);
    QVERIFY(!first.question->alternatives.isEmpty());
    // 23:30 in Brasília is already the next day in UTC: still the same Brasília day.
    Clock::advance(std::chrono::minutes(13 * 60 + 30));
    QCOMPARE(today().question->id, first.question->id);
    QSet<QString> week{first.question->id};
    for (int day = 1; day < 7; ++day) {
        Clock::advance(std::chrono::hours(24));
        const TodayQuestion next = today();
        QVERIFY(next.question);
        QCOMPARE(next.day, QDate(2026, 3, 13).addDays(day).toString(Qt::ISODate));
        QVERIFY2(!week.contains(next.question->id), qPrintable(next.day));
        week.insert(next.question->id);
        // The preview shows no figures: every alternative has words of its own.
        for (const AlternativeModel &a : next.question->alternatives)
            QVERIFY2(a.text && !a.text->trimmed().isEmpty() && !a.imageUrl, qPrintable(next.question->id));
    }
}

void TestDailyQuestion::answerIsPaidOnce_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("xp");
    QTest::newRow("right") << true << 20;
    QTest::newRow("wrong") << false << 5;
}

void TestDailyQuestion::answerIsPaidOnce()
{
    QFETCH(bool, right);
    QFETCH(int, xp);
    const DailyKey key = dailyKey(m_session, m_student.uid);
    QVERIFY(!key.questionId.isEmpty() && !key.right.isEmpty() && !key.wrong.isEmpty());
    QCOMPARE(today().question->id, key.questionId);

    auto first = runTask(DailyQuestionService::answer(key.questionId, right ? key.right : key.wrong));
    QVERIFY2(first.finished() && !first.failed(), qPrintable(first.error()));
    QCOMPARE(first.value().answer.correct, right);
    QCOMPARE(first.value().answer.correctAlternativeId, key.right);
    QCOMPARE(first.value().answer.xpEarned, xp);
    QVERIFY(!first.value().alreadyAnswered);
    QVERIFY(first.value().streak); // the day's streak was counted
    QCOMPARE(readString(*first.value().streak, "status"), QStringLiteral("updated"));

    // A second answer, the other way: the first stands and nothing more is paid.
    auto second = runTask(DailyQuestionService::answer(key.questionId, right ? key.wrong : key.right));
    QVERIFY2(second.finished() && !second.failed(), qPrintable(second.error()));
    QVERIFY(second.value().alreadyAnswered);
    QCOMPARE(second.value().answer.correct, right);
    QCOMPARE(second.value().answer.xpEarned, 0);
    QCOMPARE(ledgerRows(m_session, m_student.uid, QStringLiteral("daily_question:")), 1);

    const TodayQuestion again = today();
    QVERIFY(again.answer);
    QCOMPARE(again.answer->alternativeId, right ? key.right : key.wrong);
    QCOMPARE(again.answer->xpEarned, xp);
    // The next day brings a new question, unanswered and payable again.
    Clock::advance(std::chrono::hours(24));
    const TodayQuestion tomorrow = today();
    QVERIFY(!tomorrow.answer);
    QVERIFY(tomorrow.question->id != key.questionId);
}

void TestDailyQuestion::onlyTheDaysQuestionIsAccepted()
{
    const DailyKey key = dailyKey(m_session, m_student.uid);
    Clock::advance(std::chrono::hours(24));
    const DailyKey tomorrow = dailyKey(m_session, m_student.uid);
    QVERIFY(tomorrow.questionId != key.questionId);
    // Yesterday's question, answered today: refused, nothing paid.
    auto late = runTask(DailyQuestionService::answer(key.questionId, key.right));
    QVERIFY(late.finished());
    QVERIFY(late.failed());
    QVERIFY2(late.error().contains(QLatin1String("not_todays_question")), qPrintable(late.error()));
    // An alternative of another question.
    auto foreign = runTask(DailyQuestionService::answer(tomorrow.questionId, key.right));
    QVERIFY(foreign.failed());
    QCOMPARE(ledgerRows(m_session, m_student.uid, QStringLiteral("daily_question:")), 0);
}

void TestDailyQuestion::answersBelongToTheirStudent()
{
    const DailyKey key = dailyKey(m_session, m_student.uid);
    QVERIFY(runTask(DailyQuestionService::answer(key.questionId, key.right)).finished());
    QVERIFY(m_session.signOut());
    QVERIFY(LocalSession::waitForTheGuard());
    TodayStudent other;
    QVERIFY(seedTodayStudent(m_session, other, "bia", false, QStringLiteral("Bia Lima")));
    const TodayQuestion theirs = today();
    QVERIFY(theirs.question);
    QVERIFY(!theirs.answer);
    QCOMPARE(theirs.question->id, dailyKey(m_session, other.uid).questionId);
}

#include "tst_daily_question.moc"
KELVRA_TEST_CLASS(TestDailyQuestion)
