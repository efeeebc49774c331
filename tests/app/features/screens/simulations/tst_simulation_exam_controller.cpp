// The exam controller on the local backend in virtual time. Each scenario is a script of
// the student's actions, of time passing and of the server's answers, and the expected
// log of what went out (time, orders, seqs, seconds), of the sync states and phases, and
// of the state at the end. Requests end where they are sent: the timer source lets them
// finish before it runs the next call, so virtual time stands still while they travel.
// Then a crash in the middle of an exam, and the answering rules as a table.

#include "core/db/app_storage.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "exam_room_fixture.h"
#include "platform/storage/settings_store.h"
#include "support/multi_test.h"

#include <QGuiApplication>
#include <QTest>

using namespace kelvra;

namespace {

// The words returned here are part of the expected logs in scenarios_data, so changing one means
// changing those rows too. The switch has no default, which lets the compiler warn about a phase
// without a case; a value outside the list comes back as an empty string.
QString phaseName(SimulationExamPhase p)
{
    switch (p) {
    case SimulationExamPhase::inProgress: return QStringLiteral("inProgress");
    case SimulationExamPhase::timeUp: return QStringLiteral("timeUp");
    case SimulationExamPhase::submitting: return QStringLiteral("submitting");
    case SimulationExamPhase::waitingRoom: return QStringLiteral("waitingRoom");
    case SimulationExamPhase::completed: return QStringLiteral("completed");
    case SimulationExamPhase::error: return QStringLiteral("error");
    }
    return {};
}

// Used twice: for the log line noted at each syncStateChanged, and for the sync state in the "end"
// line of a scenario.
QString syncName(ExamSyncState s)
{
    switch (s) {
    case ExamSyncState::saved: return QStringLiteral("saved");
    case ExamSyncState::saving: return QStringLiteral("saving");
    case ExamSyncState::offline: return QStringLiteral("offline");
    }
    return {};
}

// The pending count of the book stored for the room, "-" when none is stored.
QString storedPending(const QString &roomId)
{
    // Goes through the settings store with the queue's own key prefix, so it sees what a restarted
    // app would find and not the book the controller holds in memory.
    const auto text = AppStorage::settings().getString(QString::fromLatin1(SimulationAnswerQueue::kBookPrefix) + roomId);
    // "-" and "0" are different results: "-" means the entry is gone, as after a hand-in or a
    // closing by the server, while "0" means a book is still stored and nothing in it waits to be
    // sent.
    if (!text)
        return QStringLiteral("-");
    const Json entry = parseJson(*text).value_or(Json());
    return QString::number(ExamAnswerBook::fromJson(entry.value("book", Json::object())).pending().size());
}

} // namespace

// Each test opens its own exam with openExam, acts on m_controller directly and moves time with
// m_fixture->timers. The fixture's log collects the requests, and the connections made in openExam
// add sync states and phases to it, so one list shows the order in which everything happened.
class TestSimulationExamController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so rows never
    // share an account session, a clock or a book.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        // The start is cut to a whole second. With a fraction left in it, second counts and
        // remaining times would depend on the moment the test happened to start. The session is
        // started and signed up before the clock is fixed.
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
        SimulationClock::reset();
        // The queue is a singleton and outlives a test, so books an earlier row kept in memory
        // have to go.
        SimulationAnswerQueue::instance().clearMemory();
    }
    // The order matters. Running requests end first, then the controller goes, because its
    // connections and timers use the fixture, and then the fixture, which was built on the
    // session. The server gets the real time back, read from the system and not from the fixed
    // clock, before the session stops.
    void cleanup()
    {
        waitForRequests();
        m_controller.reset();
        m_fixture.reset();
        (void)m_session.setServerClock(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        m_clock.reset();
        SimulationClock::reset();
        m_session.stop();
    }

    // Words: "tap|strike <order> <letter>", "flag|clear <order>", "+<ms>", "submit", "submit2"
    // (twice in a row), "dispose", "pause", "resume", "fail save|finish <n> [code]" (the
    // next n requests answer the code, or 503 without one, after the call has run: the
    // reply is lost), "hold" (requests wait until "settle").
    void scenarios_data()
    {
        // Steps are separated by semicolons and the words of a step by single spaces.
        QTest::addColumn<QString>("script");
        // A log line starts with the milliseconds since the exam was opened. Answers in "save" and
        // "finish" read order/seq/seconds, so "2/3/2" is question 2, change number 3, 2 seconds
        // spent; "-" after "finish" means no answer was left to send with it.
        QTest::addColumn<QStringList>("expected");
        // Taps fall at 0, 300 and 600 ms and take numbers 1 to 3; 600 + 1500 gives 2100. Question
        // 1 goes out once, with its latest number 2. It had 0.6 s and question 2 had 1.5 s, which
        // the log shows rounded as 1 and 2.
        QTest::newRow("three taps within a second: one request 1.5 s after the last")
            << "tap 1 A;+300;tap 1 B;+300;tap 2 A;+3000"
            << QStringList{"2100 saving", "2100 save 1/2/1 2/3/2", "2100 saved", "end inProgress saved closed=0 timedOut=0 stored=0"};
        // Each tap restarts the 1.5 s wait, so without an upper limit nothing would leave before
        // the tapping stops. The save at 4000 carries number 4, as the fifth tap comes after it.
        // The last tap is at 9000, so the final save leaves by the short wait again, at 10500.
        QTest::newRow("a tap every second: a request at least every 4 s")
            << "tap 1 A;+1000;tap 1 B;+1000;tap 1 C;+1000;tap 1 D;+1000;tap 1 E;+1000;tap 1 A;+1000;tap 1 B;+1000;tap 1 C;+1000;"
               "tap 1 D;+1000;tap 1 E;+2000"
            << QStringList{"4000 saving",  "4000 save 1/4/4",   "4000 saved",  "8000 saving",
                           "8000 save 1/8/8", "8000 saved",     "10500 saving", "10500 save 1/10/11",
                           "10500 saved", "end inProgress saved closed=0 timedOut=0 stored=0"};
        // The first try at 1500 fails, and the retries follow at 6500, 16500, 36500, 66500 and
        // 96500. The answer keeps number 1 through all of them; only its seconds grow. After the
        // success, the failure at 101500 is retried at 106500, 5 s later and not 30.
        QTest::newRow("offline: retries after 5, 10, 20, 30, 30 s; a success resets the delays")
            << "fail save 5;tap 1 A;+100000;tap 2 B;fail save 1;+8000"
            << QStringList{"1500 saving",   "1500 save 1/1/2",     "1500 offline",  "6500 saving",   "6500 save 1/1/7",
                           "6500 offline",  "16500 saving",        "16500 save 1/1/17", "16500 offline", "36500 saving",
                           "36500 save 1/1/37", "36500 offline",   "66500 saving",  "66500 save 1/1/67", "66500 offline",
                           "96500 saving",  "96500 save 1/1/97",   "96500 saved",   "101500 saving", "101500 save 2/2/2",
                           "101500 offline", "106500 saving",      "106500 save 2/2/7", "106500 saved",
                           "end inProgress saved closed=0 timedOut=0 stored=0"};
        // The refused save publishes no further sync state, so the end line still says "saving".
        // The stored book is dropped ("-") although answer 2 was never confirmed, and the tap on
        // question 3 causes no request.
        QTest::newRow("a closing code mid-exam ends it on the device; later taps are ignored")
            << "tap 1 A;+2000;tap 2 B;fail save 1 deadline_passed;+2000;tap 3 C;+5000"
            << QStringList{"1500 saving", "1500 save 1/1/2", "1500 saved", "3500 saving", "3500 save 2/2/2",
                           "3500 phase waitingRoom", "end waitingRoom saving closed=1 timedOut=0 stored=-"};
        // Question 1 goes out again although its answer did not change: its seconds went from 2 to
        // 300, and that took the new number 3. The expected count is 300 although 600 s passed on
        // it. The save at 601500 confirms both answers, so the hand-in carries none.
        QTest::newRow("time up once, answering until the hand-in, handed in as timed out")
            << "tap 1 A;+600000;tap 2 B;+1500;submit"
            << QStringList{"1500 saving", "1500 save 1/1/2", "1500 saved", "600000 phase timeUp", "601500 saving",
                           "601500 save 1/3/300 2/2/2", "601500 saved", "601500 phase submitting", "601500 finish - timedOut=1",
                           "601500 phase completed", "601500 handed in finished",
                           "end completed saved closed=0 timedOut=1 stored=-"};
        // The submit comes at 1000, before the 1.5 s wait ends, so the answer travels inside the
        // hand-in itself. The second call returns nothing and leaves no error code, hence the bare
        // "submit none" while the first is still waiting for its reply.
        QTest::newRow("submit twice in a row: one hand-in")
            << "tap 1 A;+1000;submit2"
            << QStringList{"1000 phase submitting", "1000 finish 1/1/1 timedOut=0", "1000 submit none", "1000 phase completed",
                           "1000 handed in finished", "end completed saved closed=0 timedOut=0 stored=-"};
        // The backend's failure control answers after the call ran: the reply is lost, the
        // exam was handed in. The retry gets the first hand-in's success.
        QTest::newRow("a hand-in whose reply is lost: error, then the retry is handed in")
            << "tap 1 A;+2000;fail finish 1;submit;+1000;submit"
            << QStringList{"1500 saving", "1500 save 1/1/2", "1500 saved", "2000 phase submitting", "2000 finish - timedOut=0",
                           "2000 offline", "2000 phase error", "2000 submit none (network_error)", "3000 phase submitting",
                           "3000 finish - timedOut=0", "3000 saved", "3000 phase completed", "3000 handed in finished",
                           "end completed saved closed=0 timedOut=0 stored=-"};
        // A server that refuses a hand-in sent again: what it refuses with means handed in.
        QTest::newRow("a lost hand-in retried, refused as already handed in: waiting for the room")
            << "tap 1 A;+2000;fail finish 1;submit;+1000;fail finish 1 simulation_already_submitted;submit"
            << QStringList{"1500 saving", "1500 save 1/1/2", "1500 saved", "2000 phase submitting", "2000 finish - timedOut=0",
                           "2000 offline", "2000 phase error", "2000 submit none (network_error)", "3000 phase submitting",
                           "3000 finish - timedOut=0", "3000 saved", "3000 phase waitingRoom", "3000 handed in started",
                           "end waitingRoom saved closed=0 timedOut=0 stored=-"};
        // Compare with the row further down where room_closed answers the first hand-in: the same
        // code gives "completed" with closed=0 here, because an earlier attempt was sent and its
        // reply never came.
        QTest::newRow("a lost hand-in retried, refused as closed: the room closed on it, results")
            << "tap 1 A;+2000;fail finish 1;submit;+1000;fail finish 1 room_closed;submit"
            << QStringList{"1500 saving", "1500 save 1/1/2", "1500 saved", "2000 phase submitting", "2000 finish - timedOut=0",
                           "2000 offline", "2000 phase error", "2000 submit none (network_error)", "3000 phase submitting",
                           "3000 finish - timedOut=0", "3000 saved", "3000 phase completed", "3000 handed in finished",
                           "end completed saved closed=0 timedOut=0 stored=-"};
        // A refusal is no lost reply: the room closed after it is no hand-in of this device.
        QTest::newRow("a hand-in refused, then the room closed: ended by the server")
            << "tap 1 A;fail finish 1 deadline_passed;submit;+1000;fail finish 1 room_closed;submit"
            << QStringList{"0 phase submitting", "0 finish 1/1/0 timedOut=0", "0 offline", "0 phase error",
                           "0 submit none (deadline_passed)", "1000 phase submitting", "1000 finish 1/1/0 timedOut=0",
                           "1000 phase waitingRoom", "1000 handed in finished", "end waitingRoom offline closed=1 timedOut=0 stored=-"};
        // No save was ever tried, so the sync state is still the initial "saved". The room status
        // "started" tells the caller that others may still be answering.
        QTest::newRow("the first hand-in refused as already handed in (another device): waiting for the room")
            << "tap 1 A;fail finish 1 simulation_already_submitted;submit"
            << QStringList{"0 phase submitting", "0 finish 1/1/0 timedOut=0", "0 phase waitingRoom", "0 handed in started",
                           "end waitingRoom saved closed=0 timedOut=0 stored=-"};
        // No reply was lost before this, so the closing counts as the server's: closed=1 and the
        // waiting room, not "completed".
        QTest::newRow("a hand-in refused as closed ends the exam as finished")
            << "tap 1 A;fail finish 1 room_closed;submit"
            << QStringList{"0 phase submitting", "0 finish 1/1/0 timedOut=0", "0 phase waitingRoom", "0 handed in finished",
                           "end waitingRoom saved closed=1 timedOut=0 stored=-"};
        // The tap at 1000 would be sent at 2500, but dispose at 1200 sends it at once. The missing
        // "saving" and "saved" lines are the point of the row, as is the silence during the 10 s
        // after it. stored=0 shows that the reply was still taken into the stored book.
        QTest::newRow("dispose with pending changes: saved here, one last request, nothing published")
            << "tap 1 A;+1000;tap 1 B;+200;dispose;+10000"
            << QStringList{"1200 save 1/2/1", "end inProgress saved closed=0 timedOut=0 stored=0"};
        // While the first save is held, the tap on question 2 and the pause both want a flush. One
        // further request serves both, and "saved" is published once, after the second. Question 2
        // shows 0 seconds because no virtual time passes between its tap and the pause.
        QTest::newRow("one request in flight: the flushes asked meanwhile fold into one re-run")
            << "tap 1 A;hold;+1500;tap 2 B;pause;settle;+2000"
            << QStringList{"1500 saving", "1500 save 1/1/2", "1500 save 2/2/0", "1500 saved",
                           "end inProgress saved closed=0 timedOut=0 stored=0"};
    }
    void scenarios()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        // 600 s is the duration the time-up row counts on with its "+600000".
        QVERIFY(openExam(600));
        auto &f = *m_fixture;
        SimulationExamController &c = *m_controller;
        bool holding = false;
        int submitsRunning = 0;
        // Waits in real time while virtual time stands still. During a "hold" it returns at once,
        // so the script can go on with a request still under way. A timeout is not reported here;
        // the check after the loop catches it.
        const auto settle = [&] {
            if (!holding)
                (void)kelvra::test::waitUntil([&] { return !c.isFlushing() && submitsRunning == 0; }, 10000);
        };
        // Replaces the hook set by openExam, which knows neither "hold" nor running submits. It
        // refers to locals of this function, so it is meant for the time the script runs.
        f.timers.afterEachCall = settle;
        const auto startSubmit = [&] {
            // Counted before the coroutine starts, since it runs straight into submit() and could
            // even finish before fireAndForget returns.
            ++submitsRunning;
            // The pointers are passed as parameters and not captured: parameters are copied into
            // the coroutine's frame, while captures belong to the lambda object, which is gone
            // once this statement ends and the coroutine may still be suspended.
            fireAndForget([](SimulationExamController *ctl, test::ExamRoomFixture *fx, int *running) -> QCoro::Task<> {
                const auto result = co_await ctl->submit();
                if (result)
                    fx->note(QStringLiteral("handed in ") + result->roomStatus);
                else if (ctl->errorCode())
                    fx->note(QStringLiteral("submit none (%1)").arg(*ctl->errorCode()));
                else
                    fx->note(QStringLiteral("submit none"));
                // Comes after the note, so that whoever waits for zero also finds the result in
                // the log.
                --*running;
            }(&c, &f, &submitsRunning));
        };
        for (const QString &word : script.split(u';')) {
            const QStringList w = word.split(u' ');
            const QString verb = w.at(0);
            if (verb.startsWith(u'+')) {
                // Calls that fall due within the span run in turn, each followed by the settle
                // hook, so a retry is planned from the reply to the request before it.
                f.timers.advance(verb.mid(1).toLongLong());
            } else if (verb == QLatin1String("tap")) {
                c.tapAlternative(f.questionId(w.at(1).toLongLong()), f.alternative(w.at(1).toLongLong(), w.at(2).at(0)));
            } else if (verb == QLatin1String("strike")) {
                c.toggleEliminated(f.questionId(w.at(1).toLongLong()), f.alternative(w.at(1).toLongLong(), w.at(2).at(0)));
            } else if (verb == QLatin1String("flag")) {
                c.toggleFlag(f.questionId(w.at(1).toLongLong()));
            } else if (verb == QLatin1String("clear")) {
                c.clearChoice(f.questionId(w.at(1).toLongLong()));
            } else if (verb == QLatin1String("submit")) {
                startSubmit();
            } else if (verb == QLatin1String("submit2")) {
                // Both calls start before settle() runs below, so the second finds the first still
                // waiting for its reply. Two "submit" words would let the first finish in between.
                startSubmit();
                startSubmit();
            } else if (verb == QLatin1String("dispose")) {
                // The controller object stays alive after this; the end line still reads its phase
                // and sync state.
                c.dispose();
            } else if (verb == QLatin1String("pause")) {
                c.onAppPaused();
            } else if (verb == QLatin1String("resume")) {
                c.onAppResumed();
            } else if (verb == QLatin1String("hold")) {
                holding = true;
            } else if (verb == QLatin1String("settle")) {
                // Only lifts the flag; the settle() at the end of this step then waits for the
                // held requests.
                holding = false;
            } else if (verb == QLatin1String("fail")) {
                const QString procedure = w.at(1) == QLatin1String("save") ? QStringLiteral("save_simulation_answers")
                                                                           : QStringLiteral("finish_simulation");
                Json failure{{"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}, {"count", w.at(2).toInt()}};
                if (w.size() > 3) {
                    // A refusal is an ordinary 200 reply whose body says success=false and names
                    // the code. That is how the controller can tell it from a 503, which it
                    // reports as network_error.
                    failure["status"] = 200;
                    failure["body"] = Json{{"success", false}, {"error", w.at(3)}};
                } else {
                    failure["status"] = 503;
                }
                // The backend must accept the order with 204; otherwise the script would run on
                // without its failure and the log would mislead. The failure is set before the
                // next word, so it meets the next request to that path.
                QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), failure).status, 204);
            } else {
                // A mistyped word ends the row here instead of being skipped.
                QFAIL(qPrintable(QStringLiteral("unknown word ") + word));
            }
            settle();
        }
        // Here the wait has to succeed. It also covers a script that ends while still holding,
        // since it does not look at that flag.
        QVERIFY(kelvra::test::waitUntil([&] { return !c.isFlushing() && submitsRunning == 0; }, 10000));
        // The stored book is read next, so changes still waiting in the settings store are written
        // out first, and a failed write fails the row.
        QVERIFY(!AppStorage::settings().hasPendingChanges() || AppStorage::settings().flush());
        f.log << QStringLiteral("end %1 %2 closed=%3 timedOut=%4 stored=%5")
                     .arg(phaseName(c.phase()), syncName(c.syncState()))
                     .arg(c.closedByServer() ? 1 : 0)
                     .arg(c.timedOut() ? 1 : 0)
                     .arg(storedPending(f.roomId));
        // QCOMPARE on lists names just the first difference; the whole log on one line shows what
        // led to it.
        if (f.log != expected)
            qWarning().noquote() << f.log.join(QStringLiteral(" | "));
        QCOMPARE(f.log, expected);
    }

    void answeringRules_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected"); // choice, struck letters, flag of question 1
        QTest::addColumn<int>("changes");      // sequence numbers taken
        // Both taps take a number: clearing a choice is a change the server has to learn about,
        // just like making one.
        QTest::newRow("tapping the choice again clears it") << "tap A;tap A" << "- [] 0" << 2;
        QTest::newRow("tapping another replaces it") << "tap A;tap C" << "C [] 0" << 2;
        // Three numbers for three actions: choosing B and taking it out of the struck set is one
        // change, not two.
        QTest::newRow("a struck alternative leaves the set when chosen") << "strike B;strike D;tap B" << "B [D] 0" << 3;
        // The first strike clears the choice and strikes C, the second only restores C, so the
        // question ends with neither a choice nor a struck letter.
        QTest::newRow("striking the choice clears it; restoring does not bring it back") << "tap C;strike C;strike C" << "- [] 0" << 3;
        // The two numbers belong to the flags; clear finds no choice and takes none.
        QTest::newRow("clearing without a choice records nothing") << "clear;flag;flag" << "- [] 0" << 2;
        QTest::newRow("flags toggle") << "flag;strike E;flag;flag" << "- [E] 1" << 4;
    }
    void answeringRules()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QFETCH(int, changes);
        QVERIFY(openExam(600));
        auto &f = *m_fixture;
        SimulationExamController &c = *m_controller;
        const QString q = f.questionId(1);
        // Taken as the base because the row checks how many numbers were used, not their absolute
        // values.
        const qint64 firstSeq = c.book()->nextSeq();
        for (const QString &word : script.split(u';')) {
            // Empty for "flag" and "clear", which have no letter; the branches that read arg.at(0)
            // are reached only by words with a space after the verb.
            const QString arg = word.section(u' ', 1);
            if (word.startsWith(QLatin1String("tap ")))
                c.tapAlternative(q, f.alternative(1, arg.at(0)));
            else if (word.startsWith(QLatin1String("strike ")))
                c.toggleEliminated(q, f.alternative(1, arg.at(0)));
            else if (word == QLatin1String("flag"))
                c.toggleFlag(q);
            else if (word == QLatin1String("clear"))
                c.clearChoice(q);
        }
        // Turns an id back into a letter by its position, 0 being A. An id that is not among the
        // alternatives of question 1 shows as "?" and so fails the comparison visibly.
        const auto letterOf = [&f](const QString &id) {
            const auto &alts = f.exam.questions.at(0).alternatives;
            for (int i = 0; i < alts.size(); ++i)
                if (alts.at(i).id == id)
                    return QString(QChar(u'A' + i));
            return QStringLiteral("?");
        };
        QString struck;
        // The letters come in the set's own order. The rows end with at most one struck letter;
        // one with two would depend on that order.
        for (const QString &id : c.eliminated(q))
            struck += letterOf(id);
        const QString choice = c.draft(q) ? letterOf(*c.draft(q)) : QStringLiteral("-");
        QCOMPARE(QStringLiteral("%1 [%2] %3").arg(choice, struck).arg(c.isFlagged(q) ? 1 : 0), expected);
        QCOMPARE(c.book()->nextSeq() - firstSeq, changes);
    }

    void readingNavigationAndTime()
    {
        QVERIFY(openExam(3600));
        auto &f = *m_fixture;
        SimulationExamController &c = *m_controller;
        QCOMPARE(c.timerLabel(), u"01:00:00");
        QVERIFY(!c.isUrgent());
        f.timers.advance(1000);
        QCOMPARE(c.timerLabel(), u"59:59");
        // Together with the second already passed this makes 3299 s, leaving 301: one second above
        // the limit checked next.
        f.timers.advance((3600 - 301 - 1) * 1000);
        QCOMPARE(c.remaining(), 301);
        QVERIFY(!c.isUrgent());
        f.timers.advance(1000);
        // At 300 s left the exam is urgent, and at 301 it was not. Another 240 s leave 60, where
        // it becomes critical.
        QVERIFY(c.isUrgent() && !c.isCritical());
        f.timers.advance(240 * 1000);
        QVERIFY(c.isCritical());
        // Indexes just outside both ends read as false instead of failing.
        QVERIFY(!c.isIndexAnswered(-1) && !c.isIndexFlagged(c.total()));
        c.tapAlternative(f.questionId(3), f.alternative(3, u'B'));
        // Index 2 is the question of order 3: the controller's indexes start at 0, the fixture's
        // orders at 1.
        QVERIFY(c.isIndexAnswered(2));
        QCOMPARE(c.answered(), 1);
        // The fixture's exam has 10 questions; "pending" here counts those without an answer, not
        // those waiting to be sent.
        QCOMPARE(c.pending(), 9);
        // A question not in the exam reads empty and records nothing.
        const qint64 next = c.book()->nextSeq();
        c.toggleFlag(QStringLiteral("nao-existe"));
        // Had the unknown id taken a number, the book would hold a change for a question the
        // server does not have.
        QCOMPARE(c.book()->nextSeq(), next);
        QVERIFY(!c.isFlagged(QStringLiteral("nao-existe")));
        // Navigation tells the tracker.
        c.goTo(4);
        QCOMPARE(c.activeQuestionId().value_or("-"), f.questionId(5));
        c.goTo(99);
        // An index out of range is ignored, not moved to the last question: the position stays 4.
        QCOMPARE(c.currentIndex(), 4);
        c.prev();
        QCOMPARE(c.current().id, f.questionId(4));
        c.goTo(c.total() - 1);
        QVERIFY(!c.canGoNext());
        c.next();
        QCOMPARE(c.currentIndex(), c.total() - 1);
        // The last 60 s run out by the timers alone; reaching 00:00 brings timeUp without any
        // action of the student.
        f.timers.advance(60 * 1000);
        QCOMPARE(c.timerLabel(), u"00:00");
        QCOMPARE(c.phase(), SimulationExamPhase::timeUp);
    }

    // The application's states as the application reports them: hidden or suspended
    // pause the question clock (and save at once), active again resumes it; inactive (a
    // dialog of the system over the window) keeps it running.
    void applicationStatesPauseAndResume_data()
    {
        QTest::addColumn<QList<int>>("states");  // Qt::ApplicationState, each followed by 5 s
        QTest::addColumn<qint64>("counted");     // seconds the current question got
        QTest::addColumn<bool>("savedAtOnce");   // a save request left at the first state
        // Two steps of 5 s: the hidden one does not count, the active one does, hence 5.
        QTest::newRow("hidden, then active again")
            << QList<int>{Qt::ApplicationHidden, Qt::ApplicationActive} << qint64(5) << true;
        QTest::newRow("suspended") << QList<int>{Qt::ApplicationSuspended} << qint64(0) << true;
        QTest::newRow("inactive keeps counting") << QList<int>{Qt::ApplicationInactive} << qint64(5) << false;
        // Suspended after hidden must not disturb the pause, and a single "active" has to end it:
        // of 15 s the last 5 count.
        QTest::newRow("hidden twice pauses once")
            << QList<int>{Qt::ApplicationHidden, Qt::ApplicationSuspended, Qt::ApplicationActive} << qint64(5) << true;
    }
    void applicationStatesPauseAndResume()
    {
        QFETCH(QList<int>, states);
        QFETCH(qint64, counted);
        QFETCH(bool, savedAtOnce);
        QVERIFY(openExam(3600));
        auto &f = *m_fixture;
        // A controller that follows the application, as the exam screen's does.
        SimulationExamParts parts = f.parts();
        parts.followAppState = true;
        // Takes the place of the controller from openExam. The timer hook reads m_controller at
        // each call, so it waits for this one from now on; the sync and phase notes were connected
        // to the old one and end with it.
        m_controller = std::make_unique<SimulationExamController>(f.setup(std::make_shared<ExamAnswerBook>()), parts);
        SimulationExamController &c = *m_controller;
        // What the window system's report comes to: the application's own signal.
        const auto report = [](Qt::ApplicationState state) { Q_EMIT qGuiApp->applicationStateChanged(state); };
        // Gives each row the same starting point, whatever state the application had before.
        report(Qt::ApplicationActive);
        const QString id = c.current().id;
        c.tapAlternative(id, f.alternative(1, u'A'));
        // The difference to this value is what gets compared, so seconds counted before the states
        // do not matter.
        const qint64 before = c.tracker().snapshotSeconds().value(id, 0);
        // Drops the earlier lines, so that a "save" found below was sent after the first state was
        // reported.
        f.log.clear();
        bool first = true;
        for (int state : states) {
            report(Qt::ApplicationState(state));
            if (first) {
                // The pause sends the tap at once; otherwise it waits for its debounce.
                waitForRequests();
                const bool saved = std::any_of(f.log.begin(), f.log.end(), [](const QString &l) { return l.contains(QStringLiteral(" save ")); });
                // Checked before time moves: a tap that just waits for its 1.5 s cannot have been
                // sent yet, so a save seen here came from the pause.
                QCOMPARE(saved, savedAtOnce);
            }
            first = false;
            f.timers.advance(5000);
        }
        QCOMPARE(c.tracker().snapshotSeconds().value(id, 0) - before, counted);
        report(Qt::ApplicationActive);
    }

    // A hand-in the server refuses without taking it (its clock before the start): the
    // exam stays open with the error, nothing is lost, and the retry hands it in whole.
    void refusedHandInThenRetryCompletes()
    {
        QVERIFY(openExam(600));
        auto &f = *m_fixture;
        SimulationExamController &c = *m_controller;
        c.tapAlternative(f.questionId(1), f.alternative(1, u'B'));
        c.tapAlternative(f.questionId(2), f.alternative(2, u'C'));
        // The fixture sets the server's clock from the app's before each request.
        const QDateTime now = Clock::now();
        // 120 s before the start, so the server sees a hand-in for an exam that has not begun.
        Clock::setFixed(f.exam.startedAt.value().addSecs(-120).toUTC());
        KELVRA_AWAIT(refused, c.submit());
        // The outer value() is the awaited result; the inner optional is what submit() returned,
        // and it is empty on a refusal.
        QVERIFY(!refused.value().has_value());
        QCOMPARE(c.phase(), SimulationExamPhase::error);
        QCOMPARE(c.answered(), 2);
        // Shows that the hand-in did reach the server and was not turned down on the device.
        QVERIFY(std::any_of(f.log.begin(), f.log.end(), [](const QString &l) { return l.contains(QStringLiteral(" finish ")); }));

        // The clock has to be right again before the retry, or the server would refuse it for the
        // same reason.
        Clock::setFixed(now);
        KELVRA_AWAIT(retried, c.submit());
        QVERIFY(retried.value().has_value());
        QCOMPARE(c.phase(), SimulationExamPhase::completed);
        // The server holds both answers of the one hand-in that counted.
        KELVRA_AWAIT(key, SimulationService::instance().getSimulationAnswerKey(f.roomId));
        QVERIFY(key.value().isSuccess());
        // Read from the server's answer key, not from the controller, which would also show
        // answers that never arrived.
        QCOMPARE(key.value().data->questions.at(0).selectedAnswer.value_or("-"), f.alternative(1, u'B'));
        QCOMPARE(key.value().data->questions.at(1).selectedAnswer.value_or("-"), f.alternative(2, u'C'));
    }

    void startInTheFutureShowsTheWholeDuration()
    {
        QVERIFY(openExam(600));
        auto &f = *m_fixture;
        auto setup = f.setup(std::make_shared<ExamAnswerBook>());
        // 30 s ahead. After 10 s the start is still 20 s away and the full 600 remain, not 620;
        // after 35 s the exam has run for 5, which leaves 595.
        setup.startedAt = SimulationClock::now().addSecs(30);
        SimulationExamController c(setup, f.parts());
        f.timers.advance(10000);
        QCOMPARE(c.remaining(), 600);
        f.timers.advance(25000);
        QCOMPARE(c.remaining(), 595);
    }

    void crashMidExamLosesNothing()
    {
        QVERIFY(openExam(600));
        auto &f = *m_fixture;
        // Three changes on questions 1, 2 and 3, which the 2 s below let the server confirm. The
        // three after that, on questions 2, 4 and 5, are the ones the crash catches.
        m_controller->tapAlternative(f.questionId(1), f.alternative(1, u'A'));
        m_controller->tapAlternative(f.questionId(2), f.alternative(2, u'B'));
        m_controller->toggleEliminated(f.questionId(3), f.alternative(3, u'C'));
        f.timers.advance(2000); // confirmed by the server
        QCOMPARE(m_controller->syncState(), ExamSyncState::saved);
        m_controller->tapAlternative(f.questionId(2), f.alternative(2, u'D'));
        m_controller->toggleFlag(f.questionId(4));
        m_controller->tapAlternative(f.questionId(5), f.alternative(5, u'E'));
        // 40 ms is far below the 1.5 s wait for sending, so the server knows nothing of the last
        // three changes.
        f.timers.advance(40); // on the device (the burst's last write), not yet sent
        QVERIFY(kelvra::test::waitUntil([] { return !AppStorage::settings().hasPendingChanges(); }, 5000));
        const qint64 nextSeq = m_controller->book()->nextSeq();

        // The process dies: no dispose, no last request, memory gone; the file is all that is left.
        const SettingsStore onDisk(AppStorage::settings().filePath());
        QVERIFY(onDisk.contains(QString::fromLatin1(SimulationAnswerQueue::kBookPrefix) + f.roomId));
        m_controller.reset();
        // Without this, load() could hand back the book still in memory, and the test would say
        // nothing about the file.
        SimulationAnswerQueue::instance().clearMemory();
        QVERIFY(m_session.restartApp());

        // The exam screen again: the stored book, the server's answers merged, a new controller.
        const auto book = SimulationAnswerQueue::instance().load(f.roomId);
        QVERIFY(book);
        // Numbering has to go on where it stopped. Reusing a number would make a new change look
        // like one already sent.
        QCOMPARE(book->nextSeq(), nextSeq);
        QCOMPARE(book->pending().size(), 3);
        QVERIFY(f.fetchQuestions());
        book->mergeServer(f.exam.myAnswers);
        // The server still has B for question 2. Merging it must not replace the newer, unsent D,
        // so the three changes stay pending.
        QCOMPARE(book->pending().size(), 3);
        // No virtual time is advanced after this, so the pending changes have to go out because
        // the controller starts, not because a wait runs out.
        m_controller = std::make_unique<SimulationExamController>(f.setup(book), f.parts());
        QVERIFY(kelvra::test::waitUntil([this] { return !m_controller->isFlushing(); }, 10000));
        QCOMPARE(m_controller->syncState(), ExamSyncState::saved);
        // Questions 1, 2 and 5 have a choice. Question 3 is only struck and question 4 only
        // flagged, and neither counts as answered.
        QCOMPARE(m_controller->answered(), 3);
        QCOMPARE(m_controller->draft(f.questionId(2)).value_or("-"), f.alternative(2, u'D'));

        // The server holds each answer once, with the book's own numbers.
        QVERIFY(f.fetchQuestions());
        // Five entries, as a strike or a flag without a choice is also stored on the server.
        QCOMPARE(f.exam.myAnswers.size(), 5);
        for (auto it = f.exam.myAnswers.begin(); it != f.exam.myAnswers.end(); ++it) {
            const ExamAnswerState local = book->stateOf(it.key());
            QCOMPARE(it->seq, local.seq);
            QCOMPARE(it->choice, local.choice);
            QCOMPARE(it->flagged, local.flagged);
            QCOMPARE(it->eliminated.values(), local.eliminated.values());
        }
        // A second start from the same stored book sends nothing again.
        const qint64 sends = f.log.filter(QStringLiteral(" save ")).size();
        // Disposing first and loading again checks that the confirmations were stored as well: a
        // book that still had them pending would send them a second time.
        m_controller->dispose();
        m_controller = std::make_unique<SimulationExamController>(f.setup(SimulationAnswerQueue::instance().load(f.roomId)), f.parts());
        QVERIFY(kelvra::test::waitUntil([this] { return !m_controller->isFlushing(); }, 10000));
        QCOMPARE(f.log.filter(QStringLiteral(" save ")).size(), sends);

        KELVRA_AWAIT(handedIn, m_controller->submit());
        QVERIFY(handedIn.value().has_value());
        KELVRA_AWAIT(key, SimulationService::instance().getSimulationAnswerKey(f.roomId));
        QVERIFY(key.value().isSuccess());
        QCOMPARE(key.value().data->questions.at(1).selectedAnswer.value_or("-"), f.alternative(2, u'D'));
        QCOMPARE(key.value().data->questions.at(4).selectedAnswer.value_or("-"), f.alternative(5, u'E'));
    }

    void handInTellsTheCachesAndSignOutForgetsTheBooks()
    {
        QVERIFY(openExam(600));
        auto &f = *m_fixture;
        // Fills the list cache, the individual statistics and those of another room, so the checks
        // after the hand-in can tell what is dropped from what is kept.
        SimulationListCache::instance().put(QStringLiteral("ongoing"), SimulationListResult{{SimulationListItem::fromJson(Json{{"id", "s1"}})}, 1});
        (void)test::runTask(SimulationStatsCache::instance().putIndividual(Json{{"total", 1}}));
        (void)test::runTask(SimulationStatsCache::instance().putRoom(QStringLiteral("outra"), Json{{"v", 1}}));
        m_controller->tapAlternative(f.questionId(1), f.alternative(1, u'A'));
        KELVRA_AWAIT(handedIn, m_controller->submit());
        QVERIFY(handedIn.value().has_value());
        // A handed-in exam makes the list and the individual statistics out of date; the other
        // room's figures are not affected and must still be there until sign-out.
        QVERIFY(!SimulationListCache::instance().get(QStringLiteral("ongoing")));
        KELVRA_AWAIT(individual, SimulationStatsCache::instance().getIndividual());
        QVERIFY(!individual.value());
        KELVRA_AWAIT(otherRoom, SimulationStatsCache::instance().getRoom(QStringLiteral("outra")));
        QVERIFY(otherRoom.value());

        // A book of another exam in memory is forgotten at sign-out with the settings store.
        auto other = std::make_shared<ExamAnswerBook>();
        SimulationAnswerQueue::instance().save(QStringLiteral("sala-2"), other, std::chrono::seconds(600));
        QVERIFY(m_session.signOut());
        QVERIFY(!SimulationAnswerQueue::instance().load(QStringLiteral("sala-2")));
        KELVRA_AWAIT(afterSignOut, SimulationStatsCache::instance().getRoom(QStringLiteral("outra")));
        QVERIFY(!afterSignOut.value());
    }

private:
    // Returns false instead of using QVERIFY, which would only leave this helper; callers wrap it
    // in QVERIFY to stop their own test. On success m_fixture and m_controller are ready and the
    // log is connected.
    bool openExam(qint64 durationSeconds)
    {
        m_fixture = std::make_unique<test::ExamRoomFixture>(m_session);
        if (!m_fixture->openSoloRoom(durationSeconds))
            return false;
        auto book = std::make_shared<ExamAnswerBook>();
        book->mergeServer(m_fixture->exam.myAnswers);
        m_controller = std::make_unique<SimulationExamController>(m_fixture->setup(book), m_fixture->parts());
        // Requests end where they are sent, before the next timer call.
        m_fixture->timers.afterEachCall = [this] { waitForRequests(); };
        // The controller is both sender and context, so the connection ends with it. A controller
        // a test creates later is not connected and leaves only its requests in the log.
        QObject::connect(m_controller.get(), &SimulationExamController::syncStateChanged, m_controller.get(),
                         [this](ExamSyncState s) { m_fixture->note(syncName(s)); });
        // changed() also fires for things other than the phase, so the last phase noted is kept to
        // log real transitions only. The shared pointer lives as long as the connection that holds
        // it.
        auto lastPhase = std::make_shared<SimulationExamPhase>(m_controller->phase());
        QObject::connect(m_controller.get(), &SimulationExamController::changed, m_controller.get(), [this, lastPhase] {
            // While m_controller.reset() destroys the object the pointer is already null, so a
            // signal sent at that moment is ignored.
            if (m_controller && m_controller->phase() != *lastPhase) {
                *lastPhase = m_controller->phase();
                m_fixture->note(QStringLiteral("phase ") + phaseName(*lastPhase));
            }
        });
        return true;
    }

    // No controller counts as nothing to wait for, so cleanup can call this even when openExam
    // failed. A timeout passes silently; tests that depend on the outcome check it themselves.
    void waitForRequests()
    {
        (void)kelvra::test::waitUntil([this] { return !m_controller || !m_controller->isFlushing(); }, 10000);
    }

    // Members are destroyed in reverse order, so the controller goes before the fixture and the
    // fixture before the session, the same order as in cleanup.
    test::LocalSession m_session;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ExamRoomFixture> m_fixture;
    std::unique_ptr<SimulationExamController> m_controller;
};

KELVRA_TEST_CLASS(TestSimulationExamController)
#include "tst_simulation_exam_controller.moc"
