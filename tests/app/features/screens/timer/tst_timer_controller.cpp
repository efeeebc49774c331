// The timer controller in virtual time on real stores: scripted runs (guards, the capture
// minimum, targets, phase ends, the 2-hour cap, pause and resume, clock jumps as from a
// machine that slept), the elapsed notifiers, the formatted clock, today's total, the
// snapshot written at each change, the captured session kept on the device until it is
// saved, and the background hand-off and return.

#include "core/db/hive_db.h"
#include "features/screens/timer/controllers/timer_capture_save.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "core/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "core/user/guardian/app_lifecycle_state.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "timer_controller_rig.h"
#include "timer_store_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// Drives a TimerController through a TimerRig in virtual time, on top of a TimerStoreFixture that
// holds the stored state. The stores are built before the rig and taken down after it, around
// every test function and data row. Most behaviour is told as short text scripts that
// runTimerScript plays, with the expected end state in a table; the other tests call the
// controller directly. Notification calls land in the rig's log as text, and a test clears or
// takes that log just before the step it looks at. Tests that reopen the stores first let the
// controller go, then build a second one that has to find its state on disk.
constexpr qint64 kMin = 60'000;

// Runs a script of steps separated by spaces on the controller:
//   start | start:<target min> | pause | resume | stop | discard
//   mode:pomodoro | mode:stopwatch | act:<key> | config:<work>/<short>/<long>/<every>
//   +<ms>      the timers (and the clock) move on, ticking every 250 ms
//   sleep:<ms> the clock alone jumps (the machine slept), then one period of the ticker
//   take       the captured session is taken (as the page does), its seconds noted
void runTimerScript(TimerController &c, test::TimerRig &rig, const QString &script, QStringList &captures)
{
    // Steps run strictly from left to right, and empty parts are skipped, so a script joined from
    // several literals may have a space at the seam.
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The exact word is compared before the "start:" prefix, so "start" runs without a target
        // and "start:25" goes on to the next branch.
        if (step == QLatin1String("start"))
            c.start();
        else if (step.startsWith(QLatin1String("start:")))
            c.start(step.mid(6).toInt());
        else if (step == QLatin1String("pause"))
            c.pause();
        else if (step == QLatin1String("resume"))
            c.resume();
        else if (step == QLatin1String("stop"))
            c.stop();
        else if (step == QLatin1String("discard"))
            c.discard();
        else if (step == QLatin1String("mode:pomodoro"))
            c.setMode(TimerMode::pomodoro);
        else if (step == QLatin1String("mode:stopwatch"))
            c.setMode(TimerMode::stopwatch);
        else if (step.startsWith(QLatin1String("act:")))
            c.setActivity(step.mid(4));
        else if (step.startsWith(QLatin1String("config:"))) {
            // The four numbers are read by position with no size check, so a config step needs all
            // of them: "config:1/1/2/4" is 1 min work, 1 min short break, 2 min long break, and a
            // long break after 4 works.
            const QStringList v = step.mid(7).split(QLatin1Char('/'));
            c.updatePomodoroConfig(PomodoroConfig{v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()});
        } else if (step.startsWith(QLatin1Char('+')))
            rig.timers.advance(step.mid(1).toLongLong());
        else if (step.startsWith(QLatin1String("sleep:"))) {
            // Moving the clock alone fires no timer, which is what a sleeping machine looks like
            // to the ticker. The advance below then lets one tick see the whole jump, so a sleep
            // adds its own length plus 250 ms to a running timer.
            Clock::advance(std::chrono::milliseconds(step.mid(6).toLongLong()));
            rig.timers.advance(TimerController::kTickMs);
        } else if (step == QLatin1String("take")) {
            // Taking empties the pending session, so a second take in a row notes "-". A pomodoro
            // work session carries its number, as in "1500s estudo #1"; sessions without one end
            // after the activity key.
            if (auto s = c.consumePendingSession())
                captures << QStringLiteral("%1s %2%3").arg(s->durationSeconds).arg(s->activityType,
                                                                                    s->pomodoroSessionNumber
                                                                                        ? QStringLiteral(" #%1").arg(*s->pomodoroSessionNumber)
                                                                                        : QString());
            else
                captures << QStringLiteral("-");
        } else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// Turns the state into the word used in the data tables, so a failed compare prints names and not
// numbers.
QString timerStateName(TimerState s)
{
    // There is no default branch, so a compiler that checks switches can point here when a state
    // is added.
    switch (s) {
    case TimerState::idle: return QStringLiteral("idle");
    case TimerState::running: return QStringLiteral("running");
    case TimerState::paused: return QStringLiteral("paused");
    }
    // Reached only by a value outside the enumerators; the empty text matches no row.
    return {};
}

// Reads the snapshot back through a storage service of its own, so the tests see what was really
// stored and not what the controller remembers. An unfinished or failed load gives the same empty
// result as no snapshot.
std::optional<TimerStateSnapshot> storedSnapshot()
{
    auto loaded = test::runTask(TimerStorageService().loadState());
    return loaded.finished() && !loaded.failed() ? loaded.value() : std::nullopt;
}

void setCountDirection(PomodoroCountDirection direction)
{
    // The current style is read, changed in one field and written back, so the other style
    // settings stay as they were.
    TimerStyleConfig style = TimerStyleService::instance().current();
    style.pomodoroDirection = direction;
    TimerStyleService::instance().update(style);
}
} // namespace

class TestTimerController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The stores come first because the rig's controllers read and write them as soon as they
        // are made.
        m_stores = std::make_unique<test::TimerStoreFixture>();
        QVERIFY(m_stores->ready());
        m_rig = std::make_unique<test::TimerRig>();
        // The style service is one shared instance and formattedTime switches it to count-up, so
        // each row starts again from a known direction.
        setCountDirection(PomodoroCountDirection::countDown);
    }
    void cleanup()
    {
        // Reverse of init: the rig goes while the stores it works on are still there.
        m_rig.reset();
        m_stores.reset();
    }

    void scripts_data();
    void scripts();
    void elapsedNotifiersChangeOnlyOnChange();
    void formattedTime_data();
    void formattedTime();
    void captureCarriesTopicAndStart();
    void daylightSavingChangeMovesNothing();
    void todayTotal();
    void snapshotFollowsEachChange();
    void captureKeptUntilSaved_data();
    void captureKeptUntilSaved();
    void backgroundHandOff_data();
    void backgroundHandOff();
    void completionBehindAnotherWindow();
    void disposeKeepsTheRun();

private:
    // Declared before the rig, so that plain destruction also takes the rig down first.
    std::unique_ptr<test::TimerStoreFixture> m_stores;
    std::unique_ptr<test::TimerRig> m_rig;
};

// Each row gives a script and what must hold after its last step. The captures column joins the
// notes of the take steps with ", ", and is empty when the script takes nothing; awake and
// snapshot say whether the screen is held on and whether a run is stored.
void TestTimerController::scripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("captures");
    QTest::addColumn<bool>("awake");
    QTest::addColumn<bool>("snapshot");

    // Guards: each of these changes nothing.
    QTest::newRow("pause while idle") << "pause resume stop discard" << "idle" << "estudo" << 0LL << "" << false << false;
    // The second start must not begin the count again: 1000 + 1000 ms gives 2000.
    QTest::newRow("start twice") << "start +1000 start +1000" << "running" << "estudo" << 2000LL << "" << true << true;
    QTest::newRow("resume while running") << "start +1000 resume +1000" << "running" << "estudo" << 2000LL << "" << true << true;
    // The 5000 ms after the pause add nothing. A paused run lets the screen sleep but keeps its
    // snapshot, since it can still be resumed.
    QTest::newRow("pause twice") << "start +1000 pause pause +5000" << "paused" << "estudo" << 1000LL << "" << false << true;
    // Both the mode and the activity are locked during a run, so "treino" is ignored and the row
    // still expects "estudo".
    QTest::newRow("mode while running") << "start mode:pomodoro act:treino +1000" << "running" << "estudo" << 1000LL << "" << true << true;

    // The capture minimum.
    QTest::newRow("focus 299.9 s") << "start +299900 stop take" << "idle" << "estudo" << 0LL << "-" << false << false;
    // The limit itself counts: 300 s of focus is captured, while 299.9 s in the row above is
    // dropped and not rounded up.
    QTest::newRow("focus 300 s") << "start +300000 stop take" << "idle" << "estudo" << 0LL << "300s estudo" << false << false;
    QTest::newRow("break 59 s") << "act:pausa start +59999 stop take" << "idle" << "pausa" << 0LL << "-" << false << false;
    // Breaks have a lower minimum than focus, 60 s against 300 s, and again the limit itself is
    // enough.
    QTest::newRow("break 60 s") << "act:pausa start +60000 stop take" << "idle" << "pausa" << 0LL << "60s pausa" << false << false;
    // 600 s is well over the focus minimum, so the missing capture comes from discard and not from
    // the length.
    QTest::newRow("discard drops the run") << "start +600000 discard take" << "idle" << "estudo" << 0LL << "-" << false << false;

    // Targets, the cap and pauses.
    QTest::newRow("1-minute target") << "start:1 +59750 take +250 take" << "idle" << "estudo" << 0LL << "-, 60s estudo" << false << false;
    // Like the 1-minute row, this stops one tick short of the end, where nothing may be pending
    // yet, and then lets the last 250 ms complete the run: 7,199,750 + 250 = 7,200,000 ms. The 60
    // s capture above also shows that a reached target does not have to meet the 300 s minimum.
    QTest::newRow("2 h cap") << "start +7199750 take +250 take" << "idle" << "estudo" << 0LL << "-, 7200s estudo" << false << false;
    // Only running time counts: 600 s + 600 s = 1200 s, and the 300 s in between are left out.
    QTest::newRow("pause and resume") << "start +600000 pause +300000 resume +600000 stop take" << "idle" << "estudo" << 0LL
                                      << "1200s estudo" << false << false;
    // More than two hours pass here while paused, yet the cap does not end the run, because it is
    // measured on running time.
    QTest::newRow("paused never grows") << "start +600000 pause +7200000 sleep:3600000" << "paused" << "estudo" << 600000LL << ""
                                        << false << true;

    // Machine sleep: the clock jumps between two ticks.
    QTest::newRow("sleep past a target") << "start:25 +60000 sleep:7200000 take" << "idle" << "estudo" << 0LL << "1500s estudo" << false
                                         << false;
    // About ten hours pass in one tick, but the captured length is cut to the cap of 7200 s, just
    // as the row above is cut to its 25-minute target.
    QTest::newRow("sleep past the cap") << "start +60000 sleep:36000000 take" << "idle" << "estudo" << 0LL << "7200s estudo" << false
                                        << false;
    // 60,000 ms run + 1,200,000 ms asleep + 250 ms for the tick that notices it = 1,260,250 ms.
    // Below the cap the slept time counts as running time.
    QTest::newRow("sleep within a run") << "start +60000 sleep:1200000" << "running" << "estudo" << 1260250LL << "" << true << true;

    // Pomodoro.
    QTest::newRow("work phase") << "mode:pomodoro start +1500000 take" << "idle" << "pausa" << 0LL << "1500s estudo #1" << false
                                << false;
    // The phase end moves on to the break but leaves the timer idle, so another ten minutes add
    // nothing until someone presses start.
    QTest::newRow("break waits for start") << "mode:pomodoro start +1500000 take +600000" << "idle" << "pausa" << 0LL
                                           << "1500s estudo #1" << false << false;
    // The 90-minute jump is longer than the work and the break together, yet only the work phase
    // ends, at its full 1500 s, and the break still waits for its start.
    QTest::newRow("phase ended asleep") << "mode:pomodoro start +1000 sleep:5400000 take" << "idle" << "pausa" << 0LL
                                        << "1500s estudo #1" << false << false;
    // Eight starts: four works and three short breaks of 60 s each finish, which makes seven
    // captures. The eighth is the long break of 2 min, so after 60 s it is still running and the
    // last take finds nothing.
    QTest::newRow("four works then long break")
        << "config:1/1/2/4 mode:pomodoro start +60000 take start +60000 take start +60000 take start +60000 take start +60000 take "
           "start +60000 take start +60000 take start +60000 take"
        << "running" << "descanso" << 60000LL
        << "60s estudo #1, 60s pausa, 60s estudo #2, 60s pausa, 60s estudo #3, 60s pausa, 60s estudo #4, -" << true << true;
    // With a long break after every 2 works, the fourth start opens it. The fifth start comes 60 s
    // into that break and is ignored as the timer is running; the break ends at 120 s and the rest
    // of the advance adds nothing.
    QTest::newRow("past the long break") << "config:1/1/2/2 mode:pomodoro start +60000 start +60000 start +60000 start +60000 "
                                            "start +120000 take"
                                         << "idle" << "estudo" << 0LL << "120s descanso" << false << false;
    QTest::newRow("pause act follows phase") << "mode:pomodoro act:pausa act:treino" << "idle" << "treino" << 0LL << "" << false
                                             << false;
    // After work, break and work, the next phase would be a break. Switching the mode away and
    // back starts over, so the next run is work again and is numbered #1.
    QTest::newRow("mode change clears progress") << "config:1/1/2/4 mode:pomodoro start +60000 start +60000 start +60000 "
                                                    "mode:stopwatch mode:pomodoro start +60000 take"
                                                 << "idle" << "pausa" << 0LL << "60s estudo #1" << false << false;
    // The same three phases, but a settings update in place of a mode change: the break stays next
    // and the pending capture of work #2 is still there.
    QTest::newRow("settings keep progress") << "config:1/1/2/4 mode:pomodoro start +60000 start +60000 start +60000 "
                                               "config:1/1/2/4 take"
                                            << "idle" << "pausa" << 0LL << "60s estudo #2" << false << false;
}

void TestTimerController::scripts()
{
    QFETCH(QString, script);
    auto c = m_rig->make();
    QVERIFY(c->isInitialized());
    // Filled by the take steps, in script order.
    QStringList taken;
    runTimerScript(*c, *m_rig, script, taken);
    QFETCH(QString, state);
    QFETCH(QString, activity);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, captures);
    QFETCH(bool, awake);
    QFETCH(bool, snapshot);
    QCOMPARE(timerStateName(c->state()), state);
    QCOMPARE(c->activityKey(), activity);
    QCOMPARE(c->milliseconds(), elapsedMs);
    QCOMPARE(taken.join(QStringLiteral(", ")), captures);
    QCOMPARE(m_rig->awake.enabled(), awake);
    // Asks the store itself, so a snapshot left behind after the end of a run would show here.
    QCOMPARE(storedSnapshot().has_value(), snapshot);
    // The ticker runs exactly while the state is running; a paused timer has none.
    QCOMPARE(c->isTicking(), c->state() == TimerState::running);
    // The running-timer signal follows the run.
    QCOMPARE(TimerBeacon::instance().current().has_value(), c->state() != TimerState::idle);
}

void TestTimerController::elapsedNotifiersChangeOnlyOnChange()
{
    auto c = m_rig->make();
    // The spies are connected before the first start, so they count from zero and the start's own
    // changed signal is included.
    QSignalSpy ms(c.get(), &TimerController::elapsedMsChanged);
    QSignalSpy seconds(c.get(), &TimerController::elapsedSecondsChanged);
    QSignalSpy live(c.get(), &TimerController::liveFocusSecondsChanged);
    QSignalSpy changed(c.get(), &TimerController::changed);
    c->start();
    QCOMPARE(changed.count(), 1);
    m_rig->timers.advance(3000);
    // 3000 ms at one tick per 250 ms gives 12 changes in milliseconds, but only 3 changes of the
    // whole second.
    QCOMPARE(ms.count(), 12);
    QCOMPARE(seconds.count(), 3);
    QCOMPARE(live.count(), 3);
    QCOMPARE(changed.count(), 1); // ticks do not rebuild the page
    // The ongoing notification once per elapsed minute, and at the start.
    m_rig->log->calls.clear();
    // The run goes from 3 s to 123 s and so passes 60 s and 120 s: two refreshes of the
    // notification.
    m_rig->timers.advance(2 * kMin);
    QCOMPARE(m_rig->log->take(), QStringLiteral("ongoing, ongoing"));
    c->pause();
    // Cleared after the pause, so that whatever the pause itself emits is not counted against the
    // quiet five seconds.
    ms.clear();
    seconds.clear();
    m_rig->timers.advance(5000);
    QCOMPARE(ms.count(), 0);
    QCOMPARE(seconds.count(), 0);
    // A break never counts as live focus.
    c->stop();
    // Possible only after the stop, as the activity is locked during a run.
    c->setActivity(QStringLiteral("pausa"));
    // Stopping a focus run may change the live figure too, so the count starts again here and
    // covers just the break.
    live.clear();
    c->start();
    m_rig->timers.advance(3000);
    QCOMPARE(live.count(), 0);
    QCOMPARE(c->liveFocusSeconds(), 0);
}

void TestTimerController::formattedTime_data()
{
    QTest::addColumn<bool>("pomodoro");
    QTest::addColumn<bool>("countDown");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("idle stopwatch") << false << true << 0LL << "00:00";
    // 1,500,000 - 1,499,001 = 999 ms are left. The count-down rounds up to 00:01, so 00:00 does
    // not appear while time remains.
    QTest::newRow("count-down 1 s left") << true << true << 1'499'001LL << "00:01";
    // The same moment counted up is 1499.001 s and is cut to 24:59, so the two directions round in
    // opposite ways.
    QTest::newRow("count-up") << true << false << 1'499'001LL << "24:59";
    // Before the start a count-down shows the whole work phase.
    QTest::newRow("count-down idle") << true << true << 0LL << "25:00";
    // Minutes run on past 59 with no hours part. The direction is set to count-down here as well,
    // and the stopwatch ignores it.
    QTest::newRow("stopwatch near the cap") << false << true << 7'199'999LL << "119:59";
}

void TestTimerController::formattedTime()
{
    QFETCH(bool, pomodoro);
    QFETCH(bool, countDown);
    QFETCH(qint64, elapsed);
    setCountDirection(countDown ? PomodoroCountDirection::countDown : PomodoroCountDirection::countUp);
    auto c = m_rig->make();
    if (pomodoro)
        c->setMode(TimerMode::pomodoro);
    if (elapsed > 0) {
        c->start();
        // Moves in whole ticks as far as they go: for 1,499,001 ms that is 1,499,000 ms. The 1 ms
        // left over is put on the clock alone and read by calling tick by hand, because the ticker
        // would not fire between two periods.
        m_rig->timers.advance(elapsed - elapsed % TimerController::kTickMs);
        Clock::advance(std::chrono::milliseconds(elapsed % TimerController::kTickMs));
        c->tick();
    }
    QTEST(c->formattedTime(), "text");
}

void TestTimerController::captureCarriesTopicAndStart()
{
    StudyTopicRef topic;
    topic.topicId = QStringLiteral("t-1");
    topic.topicName = QStringLiteral("Funções afins");
    // Opened as a page would with a chosen activity, topic and target in minutes.
    auto c = m_rig->make({QStringLiteral("treino"), topic, 30});
    QCOMPARE(c->initialTargetMinutes(), std::optional<int>(30));
    c->start();
    m_rig->timers.advance(10 * kMin);
    c->pause();
    m_rig->timers.advance(5 * kMin);
    c->resume();
    m_rig->timers.advance(10 * kMin);
    c->stop();
    const auto s = c->consumePendingSession();
    QVERIFY(s);
    // 10 min + 10 min of running time; the 5-minute pause is not in it.
    QCOMPARE(s->durationSeconds, 1200);
    QCOMPARE(s->activityType, QStringLiteral("treino"));
    // The start is counted back from the end by the running time. The run really began 25 min ago,
    // but with the pause taken out it is stored as 20 min ago, so start plus duration meets the
    // end.
    QCOMPARE(s->startedAt, Clock::now().toLocalTime().addSecs(-1200));
    QCOMPARE(s->savedAt, Clock::now().toLocalTime());
    QVERIFY(s->studyTopic && s->studyTopic->topicId == QLatin1String("t-1"));
    // The id is a random (version 4) UUID.
    QCOMPARE(QUuid::fromString(s->id).version(), QUuid::Random);
    QVERIFY(!s->pomodoroSessionNumber);
    // A session is handed out once; the second call comes back empty.
    QVERIFY(!c->consumePendingSession());
    // A break never carries the topic.
    c->setActivity(QStringLiteral("pausa"));
    c->start();
    // Two minutes is over the 60 s minimum of a break, so there is a session in which the missing
    // topic can be checked.
    m_rig->timers.advance(2 * kMin);
    c->stop();
    const auto rest = c->consumePendingSession();
    QVERIFY(rest);
    QVERIFY(!rest->studyTopic);
}

void TestTimerController::daylightSavingChangeMovesNothing()
{
    // São Paulo kept daylight saving until 2019: clocks went back at 00:00 on 17 Feb 2019.
    test::ScopedTimeZone zone("America/Sao_Paulo");
    // The time is built in local terms and then fixed as UTC, so advancing it by an hour is not
    // touched by the change of offset.
    Clock::setFixed(QDateTime(QDate(2019, 2, 16), QTime(23, 30), QTimeZone("America/Sao_Paulo")).toUTC());
    auto c = m_rig->make();
    c->start();
    m_rig->timers.advance(60 * kMin); // the wall clock reads 23:30 again
    // Local wall time shows no difference between start and now, so a count taken from it would
    // give 0 and not 60 min.
    QCOMPARE(c->milliseconds(), 60 * kMin);
    c->stop();
    const auto s = c->consumePendingSession();
    QVERIFY(s);
    QCOMPARE(s->durationSeconds, 3600);
}

void TestTimerController::todayTotal()
{
    TimerCacheService cache;
    // Writes a session straight into the cache, with its age counted back from the fixed clock.
    auto add = [&](const QString &id, const QString &activity, qint64 ageSeconds, int seconds) {
        TimerSessionEntry e = test::sessionStartedAgo(id, ageSeconds);
        e.activityType = activity;
        e.durationSeconds = seconds;
        KELVRA_AWAIT(added, cache.addSession(e));
    };
    // 14:00 local: two focus sessions today, a break today, one focus session yesterday.
    add(QStringLiteral("a"), QStringLiteral("estudo"), 3600, 1500);
    add(QStringLiteral("b"), QStringLiteral("treino"), 7200, 659);
    add(QStringLiteral("c"), QStringLiteral("pausa"), 1800, 600);
    add(QStringLiteral("d"), QStringLiteral("estudo"), 24 * 3600, 3000);
    // Made only after the sessions are stored, because the total is expected right after creation
    // with no refresh.
    auto c = m_rig->make();
    // 1500 + 659 = 2159 s, which is 35 min and 59 s, cut to 35. The 600 s break and yesterday's
    // 3000 s are left out.
    QCOMPARE(c->todayTotalMinutes(), 35); // 2159 s
    QCOMPARE(m_rig->log->cockpitRequests, 1);
    // The server's figure only raises it.
    FocusCockpit cockpit;
    // 20 min from the server is below the 35 counted on the device, so the larger one stays, while
    // the credited seconds are still taken over.
    cockpit.today.focusSeconds = 20 * 60;
    cockpit.today.xpCreditedSeconds = 1200;
    m_rig->log->cockpit = cockpit;
    c->refreshTodayTotal();
    QCOMPARE(c->todayTotalMinutes(), 35);
    QCOMPARE(c->creditedTodaySeconds(), 1200);
    // 3059 s is above the local 2159 s and wins, again cut to whole minutes: 50 and not 51.
    m_rig->log->cockpit->today.focusSeconds = 50 * 60 + 59;
    QSignalSpy changed(c.get(), &TimerController::changed);
    c->refreshTodayTotal();
    QCOMPARE(c->todayTotalMinutes(), 50);
    QVERIFY(changed.count() >= 1);
}

void TestTimerController::snapshotFollowsEachChange()
{
    StudyTopicRef topic;
    topic.topicId = QStringLiteral("t-9");
    topic.topicName = QStringLiteral("Cinemática");
    auto c = m_rig->make();
    c->setMode(TimerMode::pomodoro);
    c->setStudyTopic(topic);
    QVERIFY(!storedSnapshot()); // idle: nothing kept
    c->start();
    auto s = storedSnapshot();
    QVERIFY(s);
    QCOMPARE(s->mode, TimerMode::pomodoro);
    QCOMPARE(s->startedAt, Clock::now().toLocalTime());
    QCOMPARE(s->pomodoroWorkMinutes, std::optional<int>(25));
    // The first phase of a fresh pomodoro is stored as 0.
    QCOMPARE(s->pomodoroCurrentPhase, std::optional<int>(0));
    QVERIFY(!s->isPaused);
    QVERIFY(s->studyTopic);
    // The extra 500 ms show that the pause stores milliseconds and not whole seconds: 600,500.
    m_rig->timers.advance(10 * kMin + 500);
    c->pause();
    s = storedSnapshot();
    QVERIFY(s && s->isPaused);
    QCOMPARE(s->pausedElapsedMs, std::optional<qint64>(10 * kMin + 500));
    m_rig->timers.advance(kMin);
    c->resume();
    s = storedSnapshot();
    QVERIFY(s && !s->isPaused && !s->pausedElapsedMs);
    // Resuming moves the stored start to now minus the 600,500 ms already run, which is 60 s later
    // than the real start. Elapsed time is then simply now minus start, and no pause has to be
    // remembered.
    QCOMPARE(s->startedAt, Clock::now().toLocalTime().addMSecs(-(10 * kMin + 500)));
    c->discard();
    QVERIFY(!storedSnapshot());
}

void TestTimerController::captureKeptUntilSaved_data()
{
    QTest::addColumn<int>("status"); // SessionSaveStatus, or -1 for "Descartar"
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("kept");
    QTest::newRow("synced") << int(SessionSaveStatus::synced) << "success: Sessão salva! +25 XP" << false;
    QTest::newRow("offline") << int(SessionSaveStatus::pendingOffline)
                             << "info: Sessão guardada. Vai para o servidor quando a conexão voltar." << false;
    QTest::newRow("refused") << int(SessionSaveStatus::rejected) << "error: Sessão acima de 2 horas não entra no histórico." << false;
    // The only outcome that leaves the capture in place, as the session was stored nowhere else
    // and the user can try again.
    QTest::newRow("failed") << int(SessionSaveStatus::failed)
                            << "error: Não foi possível guardar a sessão neste aparelho. Tente salvar de novo." << true;
    // Takes the discard path, so the empty reply is not compared.
    QTest::newRow("discarded") << -1 << "" << false;
}

void TestTimerController::captureKeptUntilSaved()
{
    QFETCH(int, status);
    {
        // The controller lives in this block only, so that it is gone before the stores are
        // restarted.
        auto c = m_rig->make();
        c->start(25);
        m_rig->timers.advance(25 * kMin);
        QVERIFY(c->pendingSession());
        // The finished run has no snapshot any more; from here on the pending capture alone holds
        // the session.
        QVERIFY(!storedSnapshot());
    } // closed before the save
    QVERIFY(m_stores->restart());
    auto c = m_rig->make();
    // Taking the session does not remove the stored copy. That needs settlePendingSession or
    // discardPendingSession, and the failed row depends on it.
    const auto pending = c->consumePendingSession();
    QVERIFY2(pending, "the capture came back");
    QCOMPARE(pending->durationSeconds, 1500);
    if (status < 0) {
        c->discardPendingSession();
    } else {
        // Stands in for the real save and answers with the row's status. A coroutine lambda reads
        // its captures through the closure, so saver has to stay alive until the await below is
        // done.
        SessionSaver saver = [status](TimerSessionEntry) -> QCoro::Task<SessionSaveOutcome> {
            SessionSaveOutcome o{SessionSaveStatus(status), std::nullopt};
            if (o.status == SessionSaveStatus::rejected)
                o.message = QStringLiteral("Sessão acima de 2 horas não entra no histórico.");
            if (o.status == SessionSaveStatus::failed)
                o.message = TimerSyncService::kLocalWriteFailedMessage;
            co_return o;
        };
        KELVRA_AWAIT(saved, saveCapturedSession(*pending, 0, saver));
        const CaptureSaveReply reply = saved.value();
        // Indexed by the number of the reply kind, so the order of these words has to follow the
        // order of that enum.
        static const char *kinds[] = {"warning", "success", "info", "error"};
        const QString told = QString::fromLatin1(kinds[int(reply.kind)]) + QStringLiteral(": ") + reply.message;
        QTEST(told, "reply");
        // Settling is what removes the kept copy; an unsettled reply skips it, and the capture
        // must then survive the next restart.
        if (reply.settled)
            c->settlePendingSession();
    }
    c.reset();
    QVERIFY(m_stores->restart());
    QTEST(m_rig->make()->pendingSession().has_value(), "kept");
}

void TestTimerController::backgroundHandOff_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("notifications");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("foreground");

    // Started at 14:00 local; the hand-off comes 5 minutes later.
    QTest::newRow("pomodoro") << "mode:pomodoro start" << true << "agenda 25min 14:25" << "cancela 101, ongoing";
    QTest::newRow("target") << "start:40" << true << "agenda 40min 14:40" << "cancela 101, ongoing";
    // An open-ended stopwatch has no end to announce, so going to the background plans nothing. On
    // return the ongoing notification is shown again.
    QTest::newRow("no target") << "start" << true << "" << "cancela 101, ongoing";
    // The cancel is still made on return, but neither the completion nor the ongoing notification
    // is asked for.
    QTest::newRow("notifications off") << "mode:pomodoro start" << false << "" << "cancela 101";
    // A paused run has no known end, and no running notification comes back with it.
    QTest::newRow("paused") << "mode:pomodoro start pause" << true << "" << "cancela 101";
}

void TestTimerController::backgroundHandOff()
{
    test::ScopedTimeZone zone("America/Sao_Paulo");
    QFETCH(QString, setup);
    QFETCH(bool, notifications);
    m_rig->log->notifications = notifications;
    auto c = m_rig->make();
    QStringList none;
    runTimerScript(*c, *m_rig, setup, none);
    m_rig->timers.advance(5 * kMin);
    // Drops what the setup and the first five minutes logged, so that only the hand-off is read
    // below.
    m_rig->log->calls.clear();
    AppLifecycle::instance().report(AppLifecycleState::inactive); // a window that lost focus: nothing
    AppLifecycle::instance().report(AppLifecycleState::hidden);
    QCOMPARE(m_rig->log->take(), QString());
    AppLifecycle::instance().report(AppLifecycleState::paused);
    QTEST(m_rig->log->take(), "background");
    QVERIFY(storedSnapshot()); // written whatever the notifications
    const bool running = c->state() == TimerState::running;
    // Switched off by hand, so the check after the return proves that the controller holds the
    // screen again.
    m_rig->awake.setEnabled(false);
    Clock::advance(std::chrono::milliseconds(3 * kMin)); // away: the ticker did not run
    AppLifecycle::instance().report(AppLifecycleState::resumed);
    QTEST(m_rig->log->take(), "foreground");
    if (running) {
        // 5 min in front + 3 min away = 8 min, with no timer advanced since the return.
        QCOMPARE(c->milliseconds(), 8 * kMin); // one tick at once
        QVERIFY(m_rig->awake.enabled());
    }
}

void TestTimerController::completionBehindAnotherWindow()
{
    auto c = m_rig->make();
    c->setMode(TimerMode::pomodoro);
    c->start();
    m_rig->log->windowActive = false;
    m_rig->timers.advance(24 * kMin);
    // Cleared one minute before the end, so the log below holds the completion alone.
    m_rig->log->calls.clear();
    m_rig->timers.advance(kMin);
    // Both notifications are cancelled before the immediate one is shown, so a completion planned
    // earlier cannot follow it.
    QCOMPARE(m_rig->log->take(), QStringLiteral("cancela 100, cancela 101, agora 25min"));
    // With the window active the completion is the page's own.
    m_rig->log->windowActive = true;
    // This second start is the short break, which ends after its 5 min.
    c->start();
    m_rig->timers.advance(5 * kMin);
    QCOMPARE(c->state(), TimerState::idle);
    QVERIFY(!m_rig->log->take().contains(QStringLiteral("agora")));
}

void TestTimerController::disposeKeepsTheRun()
{
    test::ScopedTimeZone zone("America/Sao_Paulo");
    {
        auto c = m_rig->make();
        c->setMode(TimerMode::pomodoro);
        c->start();
        m_rig->timers.advance(kMin);
        m_rig->log->calls.clear();
        // Called while the object is still alive, so its ticker and the signal can be checked
        // afterwards.
        c->dispose();
        QCOMPARE(m_rig->log->take(), QStringLiteral("agenda 25min 14:25"));
        QVERIFY(!m_rig->awake.enabled());
        QVERIFY(TimerBeacon::instance().current()); // the signal stays
        QVERIFY(!c->isTicking());
    }
    QVERIFY(storedSnapshot());
    auto again = m_rig->make();
    // The run is restored from the snapshot alone. The clock has not moved since the dispose, so
    // the elapsed time is still one minute.
    QCOMPARE(again->state(), TimerState::running);
    QCOMPARE(again->milliseconds(), kMin);
    // An idle controller's close cancels both notifications.
    again->discard();
    // The discard may log calls of its own; clearing leaves only those of the dispose.
    m_rig->log->calls.clear();
    again->dispose();
    QCOMPARE(m_rig->log->take(), QStringLiteral("cancela 100, cancela 101"));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
KELVRA_TEST_CLASS(TestTimerController)
#include "tst_timer_controller.moc"
