// The waiting-for-results watch in virtual time: each row is a whole scenario of channel
// reports, room changes, progress replies (or none), the room's deadline, the check
// button, resume and closing, written as a script, and the log of what went out
// (subscriptions, requests) with the one move to the results and its moment.
//
// Script words: "nochannel" (subscribing raises); "open"; "+<ms>" (timers and clock
// move); "ok" / "fail" (a channel report on the latest subscription); "push <status>" (a
// room change on it); "reply <f>/<t> wait|done [pending]" or "reply none" (the oldest held
// progress request); "room <status>" (what later room reads say); "check"; "resume";
// "close"; "state" (logs "<f>/<t> solo=<0|1> overdue=<0|1> left=<s> checking=<0|1>").

#include "features/screens/simulations/controllers/waiting_results_controller.h"
#include "platform/async/async.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "waiting_source_fake.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <QtTest>

using namespace kelvra;

namespace {

// Works through the event queue four times, because handling one event can post another. A reply,
// for instance, may resume waiting code that then queues its own follow-up, and a single pass
// would leave that for the next script word.
void settleWaiting()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// One scenario's world. The controller is declared last so that it is destroyed first, while the
// timers it holds by raw pointer still exist.
struct WaitingRun {
    test::ManualTimers timers{true};
    std::shared_ptr<test::FakeWaitingSource> source = std::make_shared<test::FakeWaitingSource>();
    std::unique_ptr<WaitingResultsController> controller;

    void make()
    {
        controller = std::make_unique<WaitingResultsController>(QStringLiteral("room-1"),
                                                                WaitingResultsParts{.timers = &timers, .source = source});
        // Connected before start() so that no move is missed. Each emission adds its own line
        // stamped with virtual time, so a second move to the results would show up as an extra
        // entry and fail the comparison.
        QObject::connect(controller.get(), &WaitingResultsController::resultsReady, controller.get(),
                         [this] { source->log << QStringLiteral("results @%1").arg(timers.nowMs()); });
    }

    // Plays the script word by word. A QVERIFY or QFAIL in here returns from run() only: the
    // remaining words are skipped, and the caller still goes on to its own comparison.
    void run(const QString &script)
    {
        for (const QString &raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList w = raw.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString &verb = w.first();
            if (verb == u"nochannel") {
                source->subscribeFails = true;
            } else if (verb == u"open") {
                make();
                controller->start();
            } else if (verb.startsWith(QLatin1Char('+'))) {
                timers.advance(verb.mid(1).toLongLong());
            } else if (verb == u"ok" || verb == u"fail") {
                // Reports go to the newest subscription, so after a reconnect they reach the
                // second one. The word needs a subscription to exist, which is why the "nochannel"
                // row uses no channel words.
                source->latest()->onStatus(verb == u"ok");
            } else if (verb == u"push") {
                SimulationRoom room;
                room.id = QStringLiteral("room-1");
                room.status = w.at(1);
                source->latest()->onRoom(room);
            } else if (verb == u"reply") {
                if (w.at(1) == u"none") {
                    QVERIFY(source->answer(std::nullopt));
                } else {
                    const QStringList counts = w.at(1).split(QLatin1Char('/'));
                    QList<PendingMember> pending;
                    // Words from the fourth on are members still pending, each serving as both id
                    // and name: "reply 1/3 wait ana" leaves one pending member, "ana".
                    for (int i = 3; i < w.size(); ++i)
                        pending.append(PendingMember{.userId = w.at(i), .name = w.at(i)});
                    // The third word alone sets the waiting flag, independently of the counts, so
                    // "1/3 done" is a valid release with two members missing. Anything other than
                    // "wait" reads as done.
                    QVERIFY(source->answer(test::progressOf(counts.at(0).toLongLong(), counts.at(1).toLongLong(), w.at(2) == u"wait", pending)));
                }
            } else if (verb == u"room") {
                source->roomStatus = w.at(1);
            } else if (verb == u"check") {
                // Started without waiting for it to end, so the script can press the button again
                // or log the state while the check's request is still held.
                fireAndForget(controller->runImmediateCheck(), "test check");
            } else if (verb == u"resume") {
                controller->resumed();
            } else if (verb == u"close") {
                controller->dispose();
            } else if (verb == u"state") {
                // Written to the same log as the requests, so the expected list also fixes when
                // the state was read relative to them.
                source->log << QStringLiteral("%1/%2 solo=%3 overdue=%4 left=%5 checking=%6")
                                   .arg(controller->finished())
                                   .arg(controller->total())
                                   .arg(int(controller->solo()))
                                   .arg(int(controller->overdue()))
                                   .arg(controller->remainingSeconds())
                                   .arg(int(controller->checking()));
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown word ") + verb));
            }
            // Settling after every word keeps the effects of one word ahead of the next one's in
            // the log.
            settleWaiting();
        }
    }
};

} // namespace

class TestWaitingResultsController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The skew set by roomClockFollowsTheServer() is static and would shift later tests. Qt Test
    // calls cleanup() after each row, even a failed one.
    void cleanup() { SimulationClock::reset(); }

    void scenarios_data()
    {
        QTest::addColumn<qint64>("startedAgo");  // -1: the room read fails
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("log");

        // 3600 - 60 leaves 3540 s. The total is 1 before any reply, yet solo stays 0. The minute
        // after the move adds no request, and the channel is released only by the close.
        QTest::newRow("before the first reply, then a release")
            << qint64(60) << qint64(3600) << "open; state; reply 1/3 done; +60000; close"
            << QStringList{"sub 1", "progress", "room", "0/1 solo=0 overdue=0 left=3540 checking=0", "results @0", "unsub 1"};
        // The "ok" clears the first failure, so the pair that counts is the third report and the
        // one 5 s later. On the second subscription "fail; ok; fail" again never makes two in a
        // row.
        QTest::newRow("one failure then subscribed never reconnects; two in a row do, 1 s later")
            << qint64(60) << qint64(3600) << "open; fail; ok; fail; +5000; fail; +999; +1; fail; ok; fail"
            << QStringList{"sub 1", "progress", "room", "unsub 1", "sub 2"};
        QTest::newRow("a room change on the channel: only a closed status moves on")
            << qint64(60) << qint64(3600) << "open; push started; push waiting; +2000; push expired; push finished"
            << QStringList{"sub 1", "progress", "room", "results @2000"};
        // The resume at 10 s renews the channel but sends no request. At 30 s the poll finds the
        // first request 30 s old and sends another, so the two replies answer the stale request
        // and then the new one.
        QTest::newRow("a fetch 10 s old blocks; one older than 15 s no longer does")
            << qint64(60) << qint64(3600) << "open; +10000; resume; +1000; +19000; reply 1/2 wait; reply 1/2 wait"
            << QStringList{"sub 1", "progress", "room", "unsub 1", "sub 2", "progress"};
        QTest::newRow("no reply: the room read decides")
            << qint64(60) << qint64(3600) << "open; reply none; room finished; +30000; reply none"
            << QStringList{"sub 1", "progress", "room", "room", "progress", "room", "results @30000"};
        // The 45 s run from the first all-done reply at 0. The same answer at 30 s does not
        // restart them, hence 45000 and not 75000.
        QTest::newRow("all done but pending: the room read, then 45 s at most")
            << qint64(60) << qint64(3600) << "open; reply 2/2 wait; state; +30000; reply 2/2 wait; +14999; +1"
            << QStringList{"sub 1", "progress", "room", "room", "2/2 solo=0 overdue=0 left=3540 checking=0", "progress", "room",
                           "results @45000"};
        QTest::newRow("all done and the room read finds it finished")
            << qint64(60) << qint64(3600) << "open; room finished; reply 3/3 wait"
            << QStringList{"sub 1", "progress", "room", "room", "results @0"};
        // The deadline is 3600 - 3590 = 10 s away. The banner waits for the reply to the
        // deadline's fetch: the first state still has overdue=0 with no time left. The results
        // come at 10000 + 45000 = 55000, and the poll at 30 s does not move that.
        QTest::newRow("the deadline: one fetch, the overdue banner, 45 s later the results")
            << qint64(3590) << qint64(3600) << "open; reply 1/3 wait; +10000; state; reply 1/3 wait; state; +20000; reply 1/3 wait; +24999; +1"
            << QStringList{"sub 1", "progress", "room", "progress", "1/3 solo=0 overdue=0 left=0 checking=0", "room",
                           "1/3 solo=0 overdue=1 left=0 checking=0", "progress", "room", "results @55000"};
        // The first check goes out although the opening request is still held, and the second is
        // dropped while the first runs. The opening request's reply comes first; the check ends
        // with its own reply and a room read.
        QTest::newRow("the check button: past the guard, once at a time")
            << qint64(60) << qint64(3600) << "open; check; check; state; reply 1/2 wait; reply 1/2 wait; state"
            << QStringList{"sub 1", "progress", "room", "progress", "0/1 solo=0 overdue=0 left=3540 checking=1", "room",
                           "1/2 solo=0 overdue=0 left=3540 checking=0"};
        // The single 45 s step passes the poll at 30 s, whose request stays unanswered without
        // delaying the move.
        QTest::newRow("solo: one member counted")
            << qint64(60) << qint64(3600) << "open; reply 1/1 wait; state; +45000"
            << QStringList{"sub 1", "progress", "room", "room", "1/1 solo=1 overdue=0 left=3540 checking=0", "progress", "results @45000"};
        // left=0 here means that no deadline is known, so overdue must stay 0.
        QTest::newRow("a failed room read at opening: no clock, the poll still runs")
            << qint64(-1) << qint64(3600) << "open; state; +30000; reply 1/2 wait; push abandoned"
            << QStringList{"sub 1", "progress", "room", "0/1 solo=0 overdue=0 left=0 checking=0", "progress", "results @30000"};
        QTest::newRow("no channel to be had: the poll still moves on")
            << qint64(60) << qint64(3600) << "nochannel; open; reply 1/2 wait; +30000; reply 2/2 done"
            << QStringList{"sub refused", "progress", "room", "progress", "results @30000"};
        // The opening request is still held after the move, so the late reply finds a request to
        // answer but must add nothing to the log.
        QTest::newRow("after the move: resume, channel and replies do nothing")
            << qint64(60) << qint64(3600) << "open; push finished; resume; fail; fail; reply 1/2 wait; +60000"
            << QStringList{"sub 1", "progress", "room", "results @0"};
        // The second failure has a new subscription due in 1 s. Closing must cancel it and the
        // poll, and the late "done" must not lead to the results.
        QTest::newRow("closed mid-fetch and before a delayed subscription: nothing more")
            << qint64(60) << qint64(3600) << "open; fail; fail; close; reply 2/2 done; +1000; +60000"
            << QStringList{"sub 1", "progress", "room", "unsub 1"};
    }
    void scenarios()
    {
        QFETCH(qint64, startedAgo);
        QFETCH(qint64, duration);
        QFETCH(QString, script);
        QFETCH(QStringList, log);
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(14, 0), QTimeZone::utc()));
        WaitingRun r;
        // The source is set up before the script runs, since "open" reads the room straight away.
        r.source->roomFails = startedAgo < 0;
        r.source->startedSecsAgo = startedAgo;
        r.source->durationSecs = duration;
        r.run(script);
        // The whole list is compared in order, so an extra, missing or early request fails the
        // row.
        QCOMPARE(r.source->log, log);
    }

    // The room's clock reads the server-corrected clock: with the device 5 minutes behind
    // the server, the time left counts from the server's now.
    void roomClockFollowsTheServer()
    {
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(14, 0), QTimeZone::utc()));
        SimulationClock::setSkew(std::chrono::minutes(5));
        WaitingRun r;
        r.source->startedSecsAgo = 600;  // on the server's clock
        r.source->durationSecs = 900;
        r.run(QStringLiteral("open; +1000"));
        // The server's now is 14:05, so the room began at 13:55 and ends at 14:10. One second
        // later 299 s are left; the device's own clock would give 599.
        QCOMPARE(r.controller->remainingSeconds(), 299);
        QVERIFY(r.controller->deadline());
        QCOMPARE(SimulationClock::now().secsTo(*r.controller->deadline()), 299);
    }
};

KELVRA_TEST_CLASS(TestWaitingResultsController)
#include "tst_waiting_results_controller.moc"
