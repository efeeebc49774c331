// The running-timer signal on a fixed clock: the info published for each mode, phase and
// run state (with a stored activity label), and what publish and clear tell listeners.

#include "features/screens/timer/services/timer_beacon.h"
#include "features/screens/timer/services/timer_tab_lock.h"
#include "core/services/user_activity_service.h"
#include "support/multi_test.h"
#include "timer_store_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// Stands for "not set" in the data columns. The real values in the rows are zero or more, so -1
// can't collide with one, and the test skips the assignment when it meets it.
constexpr qint64 kBeaconNone = -1;

// Flattens the published info into one line, so a row checks every field with a single compare.
// The time run is measured from startedAt to the given now, so the same info reads differently
// once the clock moves.
QString infoText(const std::optional<TimerRunningInfo> &info, const QDateTime &now)
{
    if (!info)
        return QStringLiteral("none");
    // Each arg call fills the lowest-numbered markers still left, so the calls have to stay in the
    // order ran, total and label, paused.
    return QStringLiteral("ran=%1 total=%2 label=%3 paused=%4")
        .arg(info->startedAt.msecsTo(now))
        .arg(info->totalMs ? QString::number(*info->totalMs) : QStringLiteral("none"), info->label)
        .arg(info->isPaused ? 1 : 0);
}
} // namespace

// The beacon and the activity service are singletons that outlive a test, so each test sets up its
// own starting point and cleanup empties both afterwards. Declaring a Q_OBJECT class in a .cpp is
// why the .moc include closes the file.
class TestTimerBeacon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Qt Test runs cleanup after every data row as well as every test function, so the
        // activities loaded for one row can't label the next.
        UserActivityService::instance().reset();
        TimerBeacon::instance().clear();
    }

    void infoForEachModeAndPhase_data();
    void infoForEachModeAndPhase();
    void publishAndClearTellListeners();
};

void TestTimerBeacon::infoForEachModeAndPhase_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("phase");
    QTest::addColumn<qint64>("startedAgoMs"); // kBeaconNone: no start
    QTest::addColumn<qint64>("pausedMs");
    QTest::addColumn<qint64>("targetMs");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("expected");

    const int sw = int(TimerMode::stopwatch);
    const int pomo = int(TimerMode::pomodoro);
    const int running = int(TimerState::running);
    const int paused = int(TimerState::paused);
    const int work = int(PomodoroPhase::work);
    // Stopwatch rows still need a phase to fill the column, so they pass work. The label then
    // comes from the activity and the total from the target, or none.
    QTest::newRow("stopwatch running, no target") << sw << running << work << 300'000ll << kBeaconNone << kBeaconNone << "estudo"
                                                  << "ran=300000 total=none label=Estudo paused=0";
    QTest::newRow("stopwatch with a target, stored label") << sw << running << work << 60'000ll << kBeaconNone << 1'800'000ll << "treino"
                                                           << "ran=60000 total=1800000 label=Musculação paused=0";
    // The kept 600000 ms wins over the 1500000 ms since the start.
    QTest::newRow("paused after 10 min, started 25 min ago") << sw << paused << work << 1'500'000ll << 600'000ll << kBeaconNone << "estudo"
                                                             << "ran=600000 total=none label=Estudo paused=1";
    // With no kept time a paused timer counts as 0 ms run, not as the 90000 ms since its start.
    QTest::newRow("paused without a kept time") << sw << paused << work << 90'000ll << kBeaconNone << kBeaconNone << "estudo"
                                                << "ran=0 total=none label=Estudo paused=1";
    // The test stores just "treino", so "violao" finds no entry and the label has to fall back to
    // Estudo.
    QTest::newRow("a key gone reads as study") << sw << running << work << 1'000ll << kBeaconNone << kBeaconNone << "violao"
                                               << "ran=1000 total=none label=Estudo paused=0";
    // In pomodoro mode the phase decides both label and total. The test sets no lengths, so
    // 1500000, 300000 and 900000 ms are the 25, 5 and 15 minutes a default source carries.
    QTest::newRow("pomodoro focus") << pomo << running << work << 120'000ll << kBeaconNone << kBeaconNone << "treino"
                                    << "ran=120000 total=1500000 label=Foco paused=0";
    QTest::newRow("pomodoro short break, paused") << pomo << paused << int(PomodoroPhase::shortBreak) << 200'000ll << 120'000ll
                                                  << kBeaconNone << "pausa" << "ran=120000 total=300000 label=Pausa Curta paused=1";
    QTest::newRow("pomodoro long break whatever the activity") << pomo << running << int(PomodoroPhase::longBreak) << 5'000ll << kBeaconNone
                                                               << kBeaconNone << "treino" << "ran=5000 total=900000 label=Pausa Longa paused=0";
    // This row and the next are the two ways to have nothing to show: a start without a run, and a
    // run without a start.
    QTest::newRow("idle with a start") << sw << int(TimerState::idle) << work << 5'000ll << kBeaconNone << kBeaconNone << "estudo" << "none";
    QTest::newRow("running without a start") << pomo << running << work << kBeaconNone << kBeaconNone << kBeaconNone << "estudo" << "none";
}

void TestTimerBeacon::infoForEachModeAndPhase()
{
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(int, phase);
    QFETCH(qint64, startedAgoMs);
    QFETCH(qint64, pausedMs);
    QFETCH(qint64, targetMs);
    QFETCH(QString, activity);
    QFETCH(QString, expected);

    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    // Written straight into the box, and before load(), which is what brings the stored label into
    // the service.
    HiveDB::instance().activities().put(
        QStringLiteral("items"),
        BoxValue(BoxList{BoxValue::record(ActivityItem{QStringLiteral("treino"), QStringLiteral("Musculação"),
                                                       QStringLiteral("dumbbell"), 0xFFF97316, true})}));
    KELVRA_AWAIT(loaded, UserActivityService::instance().load());

    const QDateTime now = Clock::now().toLocalTime();
    TimerBeaconSource timer;
    timer.mode = TimerMode(mode);
    timer.state = TimerState(state);
    timer.pomodoro.currentPhase = PomodoroPhase(phase);
    if (startedAgoMs != kBeaconNone)
        timer.startTime = now.addMSecs(-startedAgoMs);
    if (pausedMs != kBeaconNone)
        timer.pausedElapsedMs = pausedMs;
    if (targetMs != kBeaconNone)
        timer.targetDurationMs = targetMs;
    timer.activityKey = activity;

    auto &beacon = TimerBeacon::instance();
    // A stale value goes out first, so the "none" rows prove that sync clears it. Had sync done
    // nothing, the text would read "ran=0 total=none label=antes paused=0".
    beacon.publish(TimerRunningInfo{now, std::nullopt, QStringLiteral("antes"), false});
    beacon.sync(timer);
    QCOMPARE(infoText(beacon.current(), now), expected);
    if (expected == QLatin1String("none"))
        QCOMPARE(beacon.lastClearedAt(), std::optional<QDateTime>(now));
    // A paused timer's time run stays what it was while the clock moves on.
    if (TimerState(state) == TimerState::paused) {
        // The source is left unchanged, so sync must move the published start along with the
        // clock. For the 10-minute row an unmoved start would read 780000 instead of 600000.
        stores.clock().advance(3min);
        beacon.sync(timer);
        QCOMPARE(infoText(beacon.current(), Clock::now().toLocalTime()), expected);
    }
}

void TestTimerBeacon::publishAndClearTellListeners()
{
    ScopedFixedClock clock(test::TimerStoreFixture::now());
    auto &beacon = TimerBeacon::instance();
    // Cleared before the spy exists, so a signal from emptying an older value isn't counted and
    // the beacon starts empty.
    beacon.clear();
    QSignalSpy changed(&beacon, &TimerBeacon::changed);
    const TimerRunningInfo info{Clock::now().toLocalTime(), 1'500'000, QStringLiteral("Foco"), false};

    // Every publication is news, even of an equal value.
    QCOMPARE(beacon.publish(info).label, QStringLiteral("Foco"));
    beacon.publish(info);
    QCOMPARE(changed.count(), 2);

    // Moving the clock sets the clear time apart from the publish time, so the lastClearedAt check
    // can't pass on the value of the earlier clear.
    clock.advance(10min);
    beacon.clear();
    QCOMPARE(changed.count(), 3);
    QVERIFY(!beacon.current());
    QCOMPARE(beacon.lastClearedAt(), std::optional<QDateTime>(Clock::now().toLocalTime()));
    // Clearing an empty signal moves the time, and tells nobody.
    clock.advance(1min);
    beacon.clear();
    QCOMPARE(changed.count(), 3);
    QCOMPARE(beacon.lastClearedAt(), std::optional<QDateTime>(Clock::now().toLocalTime()));

    // The spy begins here, so its count covers just the read of otherTabActive, which has to give
    // false without a signal.
    QSignalSpy lock(&TimerTabLock::instance(), &TimerTabLock::otherTabActiveChanged);
    QVERIFY(!TimerTabLock::instance().otherTabActive());
    QCOMPARE(lock.count(), 0);
}

KELVRA_TEST_CLASS(TestTimerBeacon)
#include "tst_timer_beacon.moc"
