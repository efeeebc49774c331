// The answer book of a running exam, driven through scenarios: each row is a sequence
// of operations, then the states, the pending questions, the next sequence number and
// the batch that would go out next. After every step the book's promises are checked:
// sequence numbers and confirmed numbers never fall, and the next number is fresh.
// Then the stored form, the server form and the wire form of a change.

#include "features/screens/simulations/models/exam_answer_book.h"
#include "core/models/simulation_parse_error.h"
#include "simulation_test_support.h"
#include "support/multi_test.h"

#include <QTest>
#include <algorithm>

using namespace kelvra;
using test::simJson;
using test::simJsonText;

namespace {

// "O:choice/struck/flag/sSEQ/tSECONDS", "-" for none.
QString describeAnswer(qint64 order, const std::optional<QString> &choice, const QStringList &struck, bool flag,
                       qint64 seq, qint64 secs)
{
    // Order 7 with C chosen, B struck, the flag set, number 9 and 120 seconds reads
    // "7:C/B/f/s9/t120". Struck ids are joined without a separator, which stays readable because
    // the fixtures use ids of one character.
    return QStringLiteral("%1:%2/%3/%4/s%5/t%6")
        .arg(order)
        .arg(choice.value_or(QStringLiteral("-")), struck.isEmpty() ? QStringLiteral("-") : struck.join(QString()),
             flag ? QStringLiteral("f") : QStringLiteral("-"))
        .arg(seq)
        .arg(secs);
}

// Lists the states in the book's own order, which the expected texts therefore fix too: answering
// 11, 2 and 5 has to give them back in that order.
QString describeStates(const ExamAnswerBook &book)
{
    QStringList out;
    for (const auto &[order, s] : book.states())
        out << describeAnswer(order, s.choice, s.eliminated.values(), s.flagged, s.seq, s.seconds);
    return out.join(u' ');
}

// The batch is not sorted here, so that the ascending order promised for it is really tested.
QString describeBatch(const QList<ExamAnswerChange> &batch)
{
    QStringList out;
    for (const ExamAnswerChange &c : batch)
        out << describeAnswer(c.order, c.choice, c.elim, c.flag, c.seq, c.secs);
    return out.join(u' ');
}

QString describePending(const ExamAnswerBook &book)
{
    // Sorted as numbers, so that the text does not depend on the order in which the set hands out
    // its values.
    QList<qint64> orders = book.pending().values();
    std::sort(orders.begin(), orders.end());
    QStringList out;
    for (const qint64 o : orders)
        out << QString::number(o);
    return out.join(u',');
}

// "CHOICE [xIDS] [f] [tN] [sN]" after the order: the choice ("-" for none), the struck
// ids (one character each), the flag, the seconds and the sequence number.
ExamAnswerState stateFrom(const QStringList &tokens)
{
    // The first token is always read as the choice, so a state without one has to be written with
    // "-". The flag is looked for from the second token on.
    ExamAnswerState s;
    if (tokens.value(0) != QLatin1String("-"))
        s.choice = tokens.value(0);
    // Struck ids go in one by one as written: "xCA" inserts C, then A. The wire test relies on
    // that order being kept.
    for (const QString &t : tokens.mid(1)) {
        if (t == QLatin1String("f"))
            s.flagged = true;
        else if (t.startsWith(u'x'))
            for (const QChar id : t.mid(1))
                s.eliminated.insert(QString(id));
        else if (t.startsWith(u't'))
            s.seconds = t.mid(1).toLongLong();
        else if (t.startsWith(u's'))
            s.seq = t.mid(1).toLongLong();
    }
    return s;
}

// Runs one step on the book as the exam controller would: a batch is kept until the
// server's acknowledgement, which also records the seconds the server took.
struct ScenarioRunner {
    // The book lives as long as the runner, and each scenario row makes a new runner, so numbering
    // starts at 1 in every row.
    ExamAnswerBook book;
    // The seconds last acknowledged for each order. buildBatch measures new time from here: with 2
    // recorded, 6 seconds are too few to send and 7 are enough.
    QHash<qint64, qint64> sentSeconds;
    // The batch built last, kept as it was sent even when the book changes before the "ack" step.
    QList<ExamAnswerChange> inFlight;

    // Reads the operation from the first word and the order from the second. An unknown word marks
    // the test as failed, but QFAIL leaves only this function, so the caller goes on with its next
    // step.
    void run(const QString &step)
    {
        const QStringList t = step.split(u' ', Qt::SkipEmptyParts);
        const QString op = t.value(0);
        // "apply 3 B s9" becomes apply(3, state), the state holding choice B and number 9; the
        // book decides whether that number counts.
        if (op == QLatin1String("apply"))
            book.apply(t.value(1).toLongLong(), stateFrom(t.mid(2)));
        else if (op == QLatin1String("secs"))
            book.setSeconds(t.value(1).toLongLong(), t.value(2).toLongLong());
        else if (op == QLatin1String("batch") || op == QLatin1String("batchAll"))
            inFlight = book.buildBatch(sentSeconds, op == QLatin1String("batchAll"));
        else if (op == QLatin1String("ack")) {
            // The batch as sent is confirmed, not the present state. After "apply 1 A", "batch",
            // "apply 1 B", "ack" only number 1 is confirmed, and B with number 2 stays pending.
            // The seconds are recorded here alone, so a send without an answer leaves the old
            // starting point for time.
            book.acknowledge(inFlight);
            for (const ExamAnswerChange &c : inFlight)
                sentSeconds.insert(c.order, c.secs);
        } else if (op == QLatin1String("merge"))
            book.mergeServer({{t.value(1).toLongLong(), stateFrom(t.mid(2))}});
        else
            QFAIL(qPrintable(QStringLiteral("unknown step %1").arg(step)));
    }
};

// Copies of the numbers a book holds before a step, since the step changes the book in place.
struct BookSnapshot {
    qint64 next = 0;
    QHash<qint64, qint64> acked;
    QHash<qint64, qint64> seqs;

    static BookSnapshot of(const ExamAnswerBook &book)
    {
        BookSnapshot s{book.nextSeq(), book.acked(), {}};
        for (const auto &[order, state] : book.states())
            s.seqs.insert(order, state.seq);
        return s;
    }
};

// Numbers only grow, and the next one is above every number the book holds.
void checkPromises(const BookSnapshot &before, const ExamAnswerBook &book, const QString &step)
{
    // The step's text goes with every check, so that a failure names the step that broke the
    // promise.
    const QByteArray where = step.toUtf8();
    QVERIFY2(book.nextSeq() >= before.next, where);
    // A next number equal to the highest one held would be given out twice, and two different
    // answers could then not be told apart by age.
    QVERIFY2(book.nextSeq() > book.maxSeq(), where);
    for (auto it = before.acked.cbegin(); it != before.acked.cend(); ++it)
        QVERIFY2(book.ackedSeq(it.key()) >= it.value(), where);
    // An order that was not there before the step counts as 0, so its first number passes.
    for (const auto &[order, state] : book.states())
        QVERIFY2(state.seq >= before.seqs.value(order, 0), where);
}

} // namespace

class TestExamAnswerBook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scenarios_data();
    void scenarios();
    void applyReturnsWhatTheBookHolds();
    void storedFormRoundTrips();
    void storedFormReading_data();
    void storedFormReading();
    void serverFormReading_data();
    void serverFormReading();
    void statesCompareStruckIdsAsASet();
    void copyWithClearChoiceWins();
    void changeItemsOnTheWire();
};

// Each row gives the steps, then the states, pending orders and next number they leave, and last
// the batch built after those were compared. That batch may draw new numbers, so its text can
// differ from the states column.
void TestExamAnswerBook::scenarios_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<QString>("batch");

    QTest::newRow("an empty book") << QStringList{} << "" << "" << qint64(1) << "";
    QTest::newRow("first answer is pending with seq 1")
        << QStringList{"apply 3 B"} << "3:B/-/-/s1/t0" << "3" << qint64(2) << "3:B/-/-/s1/t0";
    QTest::newRow("confirmed answer leaves nothing to send")
        << QStringList{"apply 3 B", "batch", "ack"} << "3:B/-/-/s1/t0" << "" << qint64(2) << "";
    // The caller's s9 is ignored: the answer is the same, so number 1 stays and the next is still
    // 2.
    QTest::newRow("same answer with another seq changes nothing")
        << QStringList{"apply 3 B", "apply 3 B s9"} << "3:B/-/-/s1/t0" << "3" << qint64(2) << "3:B/-/-/s1/t0";
    // The two sets are equal, so the second apply is dropped and the first order, AC, remains.
    QTest::newRow("striking in another order is the same answer")
        << QStringList{"apply 2 - xAC", "apply 2 - xCA"} << "2:-/AC/-/s1/t0" << "2" << qint64(2) << "2:-/AC/-/s1/t0";
    QTest::newRow("striking one more is a change")
        << QStringList{"apply 2 - xAC", "apply 2 - xACD"} << "2:-/ACD/-/s2/t0" << "2" << qint64(3) << "2:-/ACD/-/s2/t0";
    QTest::newRow("flag only")
        << QStringList{"apply 3 - f"} << "3:-/-/f/s1/t0" << "3" << qint64(2) << "3:-/-/f/s1/t0";
    // A question whose choice was dropped stays in the book as an empty answer with a new number,
    // since the removal has to be sent too.
    QTest::newRow("dropping the choice is a change")
        << QStringList{"apply 3 A", "apply 3 -"} << "3:-/-/-/s2/t0" << "3" << qint64(3) << "3:-/-/-/s2/t0";
    // Zero seconds create no state for question 4, and 3 seconds do not lower the 10 that question
    // 5 has.
    QTest::newRow("no time, no state; less time changes nothing")
        << QStringList{"secs 4 0", "apply 5 A t10", "secs 5 3"} << "5:A/-/-/s1/t10" << "5" << qint64(2)
        << "5:A/-/-/s1/t10";
    // Time alone makes nothing pending. Nothing but 0 seconds was sent before, and 4 more are
    // below the five that a normal batch waits for.
    QTest::newRow("more time keeps the seq")
        << QStringList{"apply 5 A", "batch", "ack", "secs 5 4"} << "5:A/-/-/s1/t4" << "" << qint64(2) << "";
    // Until a batch is built the question has number 0 and is not pending. Building it reaches the
    // five seconds and draws number 1, so buildBatch changes the book.
    QTest::newRow("time of a question never answered")
        << QStringList{"secs 4 7"} << "4:-/-/-/s0/t7" << "" << qint64(1) << "4:-/-/-/s1/t7";
    // The batch gave the question number 1, and without an "ack" it stays pending. The next batch
    // repeats it with the same number.
    QTest::newRow("a time-only send that fails stays pending")
        << QStringList{"secs 4 7", "batch"} << "4:-/-/-/s1/t7" << "4" << qint64(2) << "4:-/-/-/s1/t7";
    QTest::newRow("three seconds wait for a normal batch") << QStringList{"secs 4 3"} << "4:-/-/-/s0/t3" << ""
                                                            << qint64(1) << "";
    // batchAll takes any unsent time, here 3 seconds. The normal batch that follows sends them
    // again although they are below five, because the question is now pending.
    QTest::newRow("three seconds go with all the time")
        << QStringList{"secs 4 3", "batchAll"} << "4:-/-/-/s1/t3" << "4" << qint64(2) << "4:-/-/-/s1/t3";
    // 6 seconds less the 2 already acknowledged leave 4, which is too few.
    QTest::newRow("time counts from what the server took")
        << QStringList{"apply 1 A t2", "batch", "ack", "secs 1 6"} << "1:A/-/-/s1/t6" << "" << qint64(2) << "";
    // 7 less 2 is exactly 5, which is enough. Number 1 is already confirmed, so the send draws
    // number 2.
    QTest::newRow("five seconds past what the server took")
        << QStringList{"apply 1 A t2", "batch", "ack", "secs 1 7"} << "1:A/-/-/s1/t7" << "" << qint64(2)
        << "1:A/-/-/s2/t7";
    // Ascending by number: compared as text, 11 would come before 2.
    QTest::newRow("batches list orders ascending")
        << QStringList{"apply 11 A", "apply 2 B", "apply 5 C"} << "11:A/-/-/s1/t0 2:B/-/-/s2/t0 5:C/-/-/s3/t0"
        << "2,5,11" << qint64(4) << "2:B/-/-/s2/t0 5:C/-/-/s3/t0 11:A/-/-/s1/t0";
    QTest::newRow("a change during a send stays pending after its ack")
        << QStringList{"apply 1 A", "batch", "apply 1 B", "ack"} << "1:B/-/-/s2/t0" << "1" << qint64(3)
        << "1:B/-/-/s2/t0";
    // Six differing answers in a row use up numbers 1 to 6; the last one also brings 120 seconds.
    const QStringList sixChanges{"apply 7 A", "apply 7 B", "apply 7 C", "apply 7 D", "apply 7 E", "apply 7 A t120"};
    // Server number 4 is below the local 6, so A stays and is still waiting to be sent.
    QTest::newRow("an older server copy keeps the local answer")
        << (sixChanges + QStringList{"merge 7 B s4 t0"}) << "7:A/-/-/s6/t120" << "7" << qint64(7) << "7:A/-/-/s6/t120";
    // Server number 9 beats 6 and brings its choice, struck ids and flag, while the time is the
    // larger of 120 and 80. Nothing is pending any more, but no seconds were acknowledged in this
    // run, so the next batch sends the 120 under number 10.
    QTest::newRow("a newer server copy wins, the larger time stays")
        << (sixChanges + QStringList{"merge 7 C xB f s9 t80"}) << "7:C/B/f/s9/t120" << "" << qint64(10)
        << "7:C/B/f/s10/t120";
    // The book goes on after the server's number: 3 was taken over, so the next is 4.
    QTest::newRow("a server copy of an unknown question")
        << QStringList{"merge 4 D s3 t2"} << "4:D/-/-/s3/t2" << "" << qint64(4) << "";
    // Time and answer are merged apart: the 30 seconds are taken although number 0 loses against
    // the local 1.
    QTest::newRow("more server time with an older seq")
        << QStringList{"apply 2 A t10", "merge 2 B s0 t30"} << "2:A/-/-/s1/t30" << "2" << qint64(2) << "2:A/-/-/s1/t30";
    // An equal number counts as confirmation: the local A stays, yet it is no longer pending and
    // nothing goes out.
    QTest::newRow("an equal seq keeps the local answer")
        << QStringList{"apply 2 A", "merge 2 B s1"} << "2:A/-/-/s1/t0" << "" << qint64(2) << "";
}

void TestExamAnswerBook::scenarios()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, states);
    QFETCH(QString, pending);
    QFETCH(qint64, next);
    QFETCH(QString, batch);

    ScenarioRunner runner;
    for (const QString &step : steps) {
        const BookSnapshot before = BookSnapshot::of(runner.book);
        runner.run(step);
        checkPromises(before, runner.book, step);
    }
    // These comparisons have to come before the batch below, which may give out numbers and make
    // questions pending.
    QCOMPARE(describeStates(runner.book), states);
    QCOMPARE(describePending(runner.book), pending);
    QCOMPARE(runner.book.nextSeq(), next);

    const BookSnapshot before = BookSnapshot::of(runner.book);
    // Built with the second argument left at its default, so the five-second rule applies.
    QCOMPARE(describeBatch(runner.book.buildBatch(runner.sentSeconds)), batch);
    checkPromises(before, runner.book, QStringLiteral("next batch"));
}

void TestExamAnswerBook::applyReturnsWhatTheBookHolds()
{
    ExamAnswerBook book;
    // The given number 40 is replaced by the book's own first number.
    const ExamAnswerState stored = book.apply(2, stateFrom({"B", "xA", "s40"}));
    QCOMPARE(stored.seq, 1);
    QCOMPARE(book.stateOf(2), stored);
    // The same answer with number 77 returns the state already held, with number 1.
    const ExamAnswerState again = book.apply(2, stateFrom({"B", "xA", "s77"}));
    QCOMPARE(again, stored);
    QCOMPARE(book.stateOf(9), ExamAnswerState::empty());
    // Nothing to record for an unanswered question.
    QCOMPARE(book.apply(9, ExamAnswerState{}), ExamAnswerState::empty());
    // Neither asking for question 9 nor applying an empty answer to it has added an entry.
    QCOMPARE(book.states().size(), 1);

    book.apply(3, stateFrom({"-", "f"}));
    book.apply(4, stateFrom({"C", "f"}));
    // Questions 2 and 4 have a choice and questions 3 and 4 a flag; a flag alone does not count as
    // an answer.
    QCOMPARE(book.answeredCount(), 2);
    QCOMPARE(book.flaggedCount(), 2);
}

void TestExamAnswerBook::storedFormRoundTrips()
{
    // The steps leave one question of each kind: 11 confirmed, 2 changed again after its number 2
    // was confirmed, and 6 with time only and number 0.
    ScenarioRunner runner;
    for (const char *step : {"apply 11 A xBD t30", "apply 2 - f", "batch", "ack", "apply 2 C f t5", "secs 6 9"})
        runner.run(QString::fromLatin1(step));
    const Json stored = runner.book.toJson();
    // Compared as text, so key order counts: the states appear as they were first touched, the
    // confirmed numbers in the ascending order of the batch.
    QCOMPARE(toJsonText(stored),
             simJsonText(R"({"states":{"11":{"c":"A","e":["B","D"],"f":false,"s":1,"t":30},
                                       "2":{"c":"C","e":[],"f":true,"s":3,"t":5},
                                       "6":{"c":null,"e":[],"f":false,"s":0,"t":9}},
                             "acked":{"2":2,"11":1},"next":4})"));

    // Goes through text and back, as a stored book would, and not just through the JSON value.
    const ExamAnswerBook back = ExamAnswerBook::fromJson(parseJson(toJsonText(stored)).value());
    QCOMPARE(describeStates(back), describeStates(runner.book));
    QCOMPARE(back.states(), runner.book.states());
    QCOMPARE(back.acked(), runner.book.acked());
    QCOMPARE(back.nextSeq(), runner.book.nextSeq());
    // The stored form has no list of pending questions; it follows from the numbers. Question 2
    // holds 3 with 2 confirmed, question 11 is level, and question 6 still has 0.
    QCOMPARE(describePending(back), QStringLiteral("2"));
}

void TestExamAnswerBook::storedFormReading_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("states"); // or "fails"
    QTest::addColumn<QString>("pending");
    QTest::addColumn<qint64>("next");
    QTest::newRow("nothing stored") << "{}" << "" << "" << qint64(1);
    // A key that is no number is passed over with its value: the 5 confirmed for "x" does not
    // raise the next number, which follows from the 2 of question 3.
    QTest::newRow("keys that are no order are skipped")
        << R"({"states":{"abc":{"c":"A","s":1},"3":{"c":"B","s":2}},"acked":{"x":5}})" << "3:B/-/-/s2/t0" << "3"
        << qint64(3);
    QTest::newRow("a flag stored as text is no flag")
        << R"({"states":{"1":{"c":"A","f":"true","s":1}},"acked":{"1":1},"next":2})" << "1:A/-/-/s1/t0" << ""
        << qint64(2);
    // Reals are cut, not rounded: 2.9 becomes 2 and 1.9 becomes 1, so the question is still
    // pending. The ids 7 and 1 turn into text, and the null among the struck ids is dropped.
    QTest::newRow("numbers as reals, ids as numbers")
        << R"({"states":{"1":{"c":7,"e":[1,"B",null],"s":2.9,"t":10.5}},"acked":{"1":1.9}})" << "1:7/1B/-/s2/t10"
        << "1" << qint64(3);
    // The 8 confirmed for question 4 counts although that question has no state, so the book goes
    // on at 9.
    QTest::newRow("without next the book goes on after every number")
        << R"({"states":{"1":{"s":2}},"acked":{"4":8}})" << "1:-/-/-/s2/t0" << "1" << qint64(9);
    // 2 would repeat numbers already used; the highest held is 5, so the next is 6.
    QTest::newRow("a next below the numbers held is raised")
        << R"({"states":{"1":{"c":"A","s":5}},"next":2})" << "1:A/-/-/s5/t0" << "1" << qint64(6);
    QTest::newRow("a stored next further on is kept") << R"({"next":40})" << "" << "" << qint64(40);
    // Unlike an unreadable key, a value of the wrong type makes the whole reading fail.
    QTest::newRow("a state that is no object fails") << R"({"states":{"1":"A"}})" << "fails" << "" << qint64(0);
    QTest::newRow("a confirmed number as text fails") << R"({"acked":{"1":"3"}})" << "fails" << "" << qint64(0);
    QTest::newRow("a seq as text fails") << R"({"states":{"1":{"s":"3"}}})" << "fails" << "" << qint64(0);
    QTest::newRow("a next as text fails") << R"({"next":"3"})" << "fails" << "" << qint64(0);
    QTest::newRow("states as a list fails") << R"({"states":[]})" << "fails" << "" << qint64(0);
}

void TestExamAnswerBook::storedFormReading()
{
    QFETCH(QString, stored);
    QFETCH(QString, states);
    QFETCH(QString, pending);
    QFETCH(qint64, next);
    // A row marked "fails" needs the exception: if reading succeeds, no description of a book
    // equals that word and the first comparison fails.
    try {
        const ExamAnswerBook book = ExamAnswerBook::fromJson(parseJson(stored).value());
        QCOMPARE(describeStates(book), states);
        QCOMPARE(describePending(book), pending);
        QCOMPARE(book.nextSeq(), next);
    } catch (const SimulationParseError &e) {
        // An exception in a row that expected a book is reported with the parser's own message.
        if (states != QLatin1String("fails"))
            QFAIL(qPrintable(e.message()));
    }
}

void TestExamAnswerBook::serverFormReading_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("state"); // as order 0, or "fails"
    // The state carries no order, so the 3 in the item is left out and the text is built with 0.
    QTest::newRow("a whole answer") << R"({"order":3,"choice":"B","eliminated":["A","C"],"flagged":true,"seq":4,
                                           "seconds":61})"
                                    << "0:B/AC/f/s4/t61";
    QTest::newRow("defaults") << R"({"order":3})" << "0:-/-/-/s0/t0";
    QTest::newRow("reals truncate, ids in text form") << R"({"choice":12,"eliminated":[3],"seq":4.7,"seconds":9.99})"
                                                      << "0:12/3/-/s4/t9";
    QTest::newRow("only true flags") << R"({"flagged":1})" << "0:-/-/-/s0/t0";
    // Negative numbers are raised to 0, while the wrong types in the rows below throw.
    QTest::newRow("negative numbers read as 0") << R"({"seq":-3,"seconds":-1})" << "0:-/-/-/s0/t0";
    QTest::newRow("seconds as text fail") << R"({"seconds":"9"})" << "fails";
    QTest::newRow("struck ids as text fail") << R"({"eliminated":"A"})" << "fails";
    QTest::newRow("a choice as a list fails") << R"({"choice":["A"]})" << "fails";
}

void TestExamAnswerBook::serverFormReading()
{
    QFETCH(QString, item);
    QFETCH(QString, state);
    try {
        const ExamAnswerState s = ExamAnswerState::fromServer(parseJson(item).value());
        QCOMPARE(describeAnswer(0, s.choice, s.eliminated.values(), s.flagged, s.seq, s.seconds), state);
    } catch (const SimulationParseError &) {
        // Reached when reading threw: it passes only in the rows that expect "fails".
        QCOMPARE(QStringLiteral("fails"), state);
    }
}

void TestExamAnswerBook::statesCompareStruckIdsAsASet()
{
    const ExamAnswerState ac = stateFrom({"B", "xAC", "s3", "t5"});
    const ExamAnswerState ca = stateFrom({"B", "xCA", "s3", "t5"});
    QCOMPARE(ac, ca);
    // Equal states must hash alike, or a hashed container would hold the same answer twice.
    QCOMPARE(qHash(ac), qHash(ca));
    // Each variant differs from the first state in one field: fewer struck ids, more struck ids,
    // choice, flag, number and seconds. An equality that forgot a field would let one through.
    for (const ExamAnswerState &other : {stateFrom({"B", "xA", "s3", "t5"}), stateFrom({"B", "xACD", "s3", "t5"}),
                                         stateFrom({"-", "xAC", "s3", "t5"}), stateFrom({"B", "xAC", "f", "s3", "t5"}),
                                         stateFrom({"B", "xAC", "s4", "t5"}), stateFrom({"B", "xAC", "s3", "t6"})})
        QVERIFY(!(other == ac));
    // The empty state is one shared object, so a reference to it stays valid.
    QCOMPARE(&ExamAnswerState::empty(), &ExamAnswerState::empty());
    QCOMPARE(ExamAnswerState::empty(), ExamAnswerState{});
}

void TestExamAnswerBook::copyWithClearChoiceWins()
{
    const ExamAnswerState s = stateFrom({"B", "xA", "f", "s3", "t5"});
    // Both a new choice and clearChoice are given, and clearing wins. The seconds change along
    // with it, while number, flag and struck ids are carried over.
    const ExamAnswerState cleared = s.copyWith({.choice = QStringLiteral("C"), .clearChoice = true, .seconds = 9});
    QVERIFY(!cleared.choice);
    QCOMPARE(cleared.seconds, 9);
    QCOMPARE(cleared.seq, 3);
    QVERIFY(cleared.flagged && cleared.eliminated.contains(QStringLiteral("A")));
    QCOMPARE(s.copyWith({.choice = QStringLiteral("C")}).choice, std::optional<QString>(QStringLiteral("C")));
    QCOMPARE(s.copyWith({}), s);
}

void TestExamAnswerBook::changeItemsOnTheWire()
{
    ExamAnswerBook book;
    book.apply(5, stateFrom({"D", "t12"}));
    // Applied second, so it gets number 2, yet it comes first in the batch, which goes by order.
    // Its struck ids leave as C, A, the order of striking, and the missing choice is written as
    // null.
    book.apply(2, stateFrom({"-", "xCA", "f", "t31"}));
    QCOMPARE(toJsonText(ExamAnswerChange::toJson(book.buildBatch({}))),
             simJsonText(R"([{"order":2,"choice":null,"elim":["C","A"],"flag":true,"seq":2,"secs":31},
                             {"order":5,"choice":"D","elim":[],"flag":false,"seq":1,"secs":12}])"));
}

KELVRA_TEST_CLASS(TestExamAnswerBook)
#include "tst_exam_answer_book.moc"
