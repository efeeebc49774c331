// A new timer controller brings back what the last one left on the device: a table of
// snapshots (paused, running, a phase or target that ended meanwhile, past 2 hours, too
// old, whose topic wins, a capture waiting for its save); processes killed with SIGKILL
// while a timer runs and right after a capture; and the machine's sleep and wake told by a
// stand-in login manager on a private bus.

#include "core/user/guardian/app_lifecycle_state.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "platform/system/sleep_watcher.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/private_session_bus.h"
#include "support/try_wait.h"
#include "timer_controller_rig.h"
#include "timer_run_child.h"
#include "timer_store_fixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

using namespace kelvra;

namespace {
// Milliseconds in a minute, kept as qint64 so that products such as `25 * 60 * m` already have the
// exact type of the qint64 columns below. QTest matches a streamed value to its column by type and
// does not convert, which is also why the plain numbers there are written 0LL and -1LL.
constexpr qint64 kRestoreMin = 60'000;

StudyTopicRef restoreTopic(const QString &id)
{
    StudyTopicRef t;
    t.topicId = id;
    t.topicName = QStringLiteral("Tópico ") + id;
    return t;
}
} // namespace

// Each test, and each row of the table, runs on its own stores and rig. What a "last run" left is
// either written straight through TimerStorageService or by a child process; the controller made
// afterwards from m_rig has to find it there.
class TestTimerRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stores come first, because the rig and the controllers it makes work on top of them.
    void init()
    {
        m_stores = std::make_unique<test::TimerStoreFixture>();
        QVERIFY(m_stores->ready());
        m_rig = std::make_unique<test::TimerRig>();
    }
    // Reverse order of init(): the rig goes while the stores it works on still exist.
    void cleanup()
    {
        m_rig.reset();
        m_stores.reset();
    }

    void snapshots_data();
    void snapshots();
    void captureFromLastRunReturns();
    void killedWhileRunning();
    void killedWithUnsavedCapture();
    void killedWithTypedTagsInTheSaveDialog();
    void machineSleepOverDBus();

private:
    std::unique_ptr<test::TimerStoreFixture> m_stores;
    std::unique_ptr<test::TimerRig> m_rig;
};

// One row is one snapshot on disk, followed by what the new controller must report. Values are
// streamed in the order of the addColumn calls, so a new column needs a value at the same place in
// each row.
void TestTimerRestore::snapshots_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<qint64>("agoMs");
    QTest::addColumn<qint64>("targetMs");      // 0: none
    QTest::addColumn<int>("phase");            // -1: none
    QTest::addColumn<qint64>("pausedMs");      // -1: running
    QTest::addColumn<QString>("snapshotTopic"); // "": none
    QTest::addColumn<QString>("screenTopic");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("pending"); // captured seconds, -1: none
    QTest::addColumn<QString>("activityAfter");
    QTest::addColumn<QString>("topicAfter");

    const qint64 m = kRestoreMin;
    // The 40 minutes since the start do not count for a paused run, only the stored 750,000 ms:
    // 12.5 minutes, which the message cuts down to 12.
    QTest::newRow("paused") << "stopwatch" << "estudo" << 40 * m << 0LL << -1 << 750'000LL << "" << "" << "paused"
                            << "⏸️ Sessão pausada recuperada: 12min" << 750'000LL << -1 << "estudo" << "";
    QTest::newRow("paused pomodoro keeps its activity") << "pomodoro" << "treino" << 20 * m << 0LL << 0 << 300'000LL << "" << ""
                                                        << "paused" << "⏸️ Sessão pausada recuperada: 5min" << 300'000LL << -1
                                                        << "treino" << "";
    // Without pausedMs the elapsed time is taken from the start: begun 10 minutes ago means
    // 600,000 ms on the clock.
    QTest::newRow("running") << "stopwatch" << "estudo" << 10 * m << 0LL << -1 << -1LL << "" << "" << "running"
                             << "▶️ Sessão recuperada: 10min decorridos" << 10 * m << -1 << "estudo" << "";
    // Message and capture differ on purpose: 30 minutes passed since the start, but the focus
    // phase was 25 long, so 1500 s are captured. The controller then stands idle on the break,
    // hence "pausa".
    QTest::newRow("phase ended") << "pomodoro" << "estudo" << 30 * m << 0LL << 0 << -1LL << "" << "" << "idle"
                                 << "✅ Fase concluída de 30min enquanto você estava fora!" << 0LL << 1500 << "pausa" << "";
    // Same split for a stopwatch: 50 minutes away, a target of 40, so 2400 s captured. With no
    // phases to move on to, the activity stays "treino".
    QTest::newRow("target ended") << "stopwatch" << "treino" << 50 * m << 40 * m << -1 << -1LL << "" << "" << "idle"
                                  << "✅ Sessão de 50min concluída enquanto você estava fora!" << 0LL << 2400 << "treino" << "";
    // A run without a target is cut at 7200 s, two hours, and ends as a capture; the message still
    // tells the full 180 minutes.
    QTest::newRow("past 2 h") << "stopwatch" << "estudo" << 180 * m << 0LL << -1 << -1LL << "" << "" << "idle"
                              << "▶️ Sessão recuperada: 180min decorridos" << 0LL << 7200 << "estudo" << "";
    // Exactly 24 hours is still recovered, with the same two-hour cut. The next row, one hour
    // older, is dropped without a message or a capture.
    QTest::newRow("24 h old") << "stopwatch" << "estudo" << 24 * 60 * m << 0LL << -1 << -1LL << "" << "" << "idle"
                              << "▶️ Sessão recuperada: 1440min decorridos" << 0LL << 7200 << "estudo" << "";
    QTest::newRow("25 h old") << "stopwatch" << "estudo" << 25 * 60 * m << 0LL << -1 << -1LL << "" << "" << "idle" << ""
                              << 0LL << -1 << "estudo" << "";
    QTest::newRow("snapshot topic") << "stopwatch" << "estudo" << 10 * m << 0LL << -1 << -1LL << "a" << "" << "running"
                                    << "▶️ Sessão recuperada: 10min decorridos" << 10 * m << -1 << "estudo" << "a";
    QTest::newRow("screen topic wins") << "stopwatch" << "estudo" << 10 * m << 0LL << -1 << -1LL << "a" << "b" << "running"
                                       << "▶️ Sessão recuperada: 10min decorridos" << 10 * m << -1 << "estudo" << "b";
    // 16 minutes after its start the long break has ended: 900 s are captured, and the activity
    // returns from "descanso" to "estudo" for the next focus phase.
    QTest::newRow("long break ended") << "pomodoro" << "descanso" << 16 * m << 0LL << 2 << -1LL << "" << "" << "idle"
                                      << "✅ Fase concluída de 16min enquanto você estava fora!" << 0LL << 900 << "estudo" << "";
}

// Builds a snapshot from the row, stores it, makes a controller over the same stores and compares
// what it restored. The sentinels of the table become absent optionals here, so an unset field is
// stored as unset and not as 0 or -1.
void TestTimerRestore::snapshots()
{
    QFETCH(QString, mode);
    QFETCH(QString, activity);
    QFETCH(qint64, agoMs);
    QFETCH(qint64, targetMs);
    QFETCH(int, phase);
    QFETCH(qint64, pausedMs);
    QFETCH(QString, snapshotTopic);
    QFETCH(QString, screenTopic);
    TimerStateSnapshot s;
    // Counted back from the app's Clock, not the system's. The exact comparison of milliseconds()
    // further down relies on that clock standing still in between.
    s.startedAt = Clock::now().toLocalTime().addMSecs(-agoMs);
    s.mode = *timerModeFromName(mode);
    s.activity = activity;
    if (targetMs > 0)
        s.targetDurationMs = targetMs;
    if (phase >= 0) {
        s.pomodoroCurrentPhase = phase;
        // A long break (phase 2) goes with four finished focus rounds; the other phases start the
        // cycle at none.
        s.pomodoroCompletedSessions = phase == 2 ? 4 : 0;
        s.pomodoroWorkMinutes = 25;
    }
    s.isPaused = pausedMs >= 0;
    if (pausedMs >= 0)
        s.pausedElapsedMs = pausedMs;
    if (!snapshotTopic.isEmpty())
        s.studyTopic = restoreTopic(snapshotTopic).toJson();
    // Awaited before the controller is made, since the controller looks for a snapshot as it
    // starts.
    KELVRA_AWAIT(saved, TimerStorageService().saveState(s));

    TimerControllerOptions options;
    if (!screenTopic.isEmpty())
        options.studyTopic = restoreTopic(screenTopic);
    auto c = m_rig->make(options);
    // Checked without waiting: the restore has to be complete when make() returns, and the checks
    // below read its result at once.
    QVERIFY(c->isInitialized());
    const QString state = c->state() == TimerState::idle ? QStringLiteral("idle")
                          : c->state() == TimerState::paused ? QStringLiteral("paused")
                                                               : QStringLiteral("running");
    QTEST(state, "state");
    // A missing message and an empty one both become "", which is what the "25 h old" row expects.
    QTEST(c->consumeRestoredMessage().value_or(QString()), "message");
    QTEST(c->milliseconds(), "elapsedMs");
    const auto pending = c->consumePendingSession();
    QTEST(pending ? pending->durationSeconds : -1, "pending");
    QTEST(c->activityKey(), "activityAfter");
    QTEST(c->studyTopic() ? c->studyTopic()->topicId : QString(), "topicAfter");
    // A paused restore starts neither the ticker nor the notifications.
    if (c->state() == TimerState::paused) {
        QVERIFY(!c->isTicking());
        QVERIFY(!m_rig->log->calls.contains(QStringLiteral("ongoing")));
        QVERIFY(!m_rig->awake.enabled());
    }
    // The reverse of the paused case: a run that goes on needs its ticker, its ongoing
    // notification and the screen kept awake.
    if (c->state() == TimerState::running) {
        QVERIFY(c->isTicking());
        QVERIFY(m_rig->log->calls.contains(QStringLiteral("ongoing")));
        QVERIFY(m_rig->awake.enabled());
    }
    // Every restore cancels the completion scheduled for the time away.
    if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()) != "25 h old")
        QVERIFY(m_rig->log->calls.contains(QStringLiteral("cancela 101")));
}

void TestTimerRestore::captureFromLastRunReturns()
{
    // A capture left by the last run comes back with the next controller.
    TimerSessionEntry e = test::sessionStartedAgo(QStringLiteral("3f2b7c1e-9a4d-4e8b-b1c2-6d5e4f3a2b1c"), 1800);
    KELVRA_AWAIT(kept, TimerStorageService().saveCapture(e));
    auto c = m_rig->make();
    QVERIFY(c->pendingSession());
    // pendingSession() is read three times with the same result, so it only looks;
    // consumePendingSession(), used by the other tests, takes the entry.
    QCOMPARE(c->pendingSession()->id, e.id);
    QCOMPARE(c->pendingSession()->durationSeconds, 1500);
    // A waiting capture alone does not count as a recovered run.
    QVERIFY(!c->consumeRestoredFlag());
}

// Starts this same test program again as a child, lets it run a timer on the shared folder, kills
// it, and restores from what it had written up to then.
void TestTimerRestore::killedWhileRunning()
{
    QProcess child;
    // The child's stderr goes to the test's own, which leaves stdout for the single word the test
    // waits for.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child is told the folder, the scenario and the test's current time. With both clocks on
    // the same moment, the start it stores lies exactly 10 minutes back after the advance below.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(test::kTimerRunChildArg), m_stores->folder(), QStringLiteral("run"),
                 QString::number(Clock::nowMs())});
    AppStorage::shutdown(); // the child owns the file until it dies
    // Ends on the first line or on the child's death, so a child that fails to start does not cost
    // the full 20 s; the comparison of the word then fails instead.
    QVERIFY2(test::waitUntil([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }, 20000), "no word from the child");
    QCOMPARE(child.readLine().trimmed(), QByteArray("started"));
    // On Unix kill() sends SIGKILL, which cannot be caught: no destructor or exit handler of the
    // child gets to store anything.
    child.kill();
    QVERIFY(child.waitForFinished(10000));
    // Proves that the signal ended the child and that it had not already left by itself.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // Opened again only once the child is gone, as the store was closed above for the child's
    // sake.
    QVERIFY(m_stores->restart());
    Clock::advance(std::chrono::minutes(10));
    auto c = m_rig->make();
    QCOMPARE(c->state(), TimerState::running);
    QCOMPARE(c->consumeRestoredMessage(), std::optional<QString>(QStringLiteral("▶️ Sessão recuperada: 10min decorridos")));
    QCOMPARE(c->milliseconds(), 10 * kRestoreMin);
}

// Same course as killedWhileRunning(), but the child has already captured a session. The next
// controller must be idle and still offer it, with its 60 s and its activity.
void TestTimerRestore::killedWithUnsavedCapture()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(test::kTimerRunChildArg), m_stores->folder(), QStringLiteral("capture"),
                 QString::number(Clock::nowMs())});
    AppStorage::shutdown();
    QVERIFY2(test::waitUntil([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }, 20000), "no word from the child");
    QCOMPARE(child.readLine().trimmed(), QByteArray("captured"));
    child.kill();
    QVERIFY(child.waitForFinished(10000));

    QVERIFY(m_stores->restart());
    auto c = m_rig->make();
    QCOMPARE(c->state(), TimerState::idle);
    const auto pending = c->consumePendingSession();
    QVERIFY2(pending, "the capture survived the kill");
    QCOMPARE(pending->durationSeconds, 60);
    QCOMPARE(pending->activityType, QStringLiteral("estudo"));
}

// The tags and notes typed into the save dialog are kept with the waiting session: after a
// SIGKILL the next dialog opens with them.
void TestTimerRestore::killedWithTypedTagsInTheSaveDialog()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(test::kTimerRunChildArg), m_stores->folder(), QStringLiteral("draft"),
                 QString::number(Clock::nowMs())});
    AppStorage::shutdown();
    QVERIFY2(test::waitUntil([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }, 20000), "no word from the child");
    QCOMPARE(child.readLine().trimmed(), QByteArray("typed"));
    child.kill();
    QVERIFY(child.waitForFinished(10000));

    QVERIFY(m_stores->restart());
    auto c = m_rig->make();
    const auto pending = c->consumePendingSession();
    QVERIFY2(pending, "the capture survived the kill");
    // The comma-separated text typed in the child has been stored as a list of two tags.
    QCOMPARE(pending->tags, (QStringList{QStringLiteral("física"), QStringLiteral("cinemática")}));
    QCOMPARE(pending->notes, std::optional<QString>(QStringLiteral("lista 3")));
    QCOMPARE(pending->durationSeconds, 60);
    // The saver is only there to complete the constructor: save() is not called, the test just
    // reads the fields.
    SaveSessionDialog dialog(*pending, [](TimerSessionEntry) -> QCoro::Task<SessionSaveOutcome> { co_return SessionSaveOutcome{}; },
                             CaptureDialogOptions{});
    // Back the other way: the list is joined with ", " for the field.
    QCOMPARE(dialog.tagsField()->text(), QStringLiteral("física, cinemática"));
    QCOMPARE(dialog.notesField()->toPlainText(), QStringLiteral("lista 3"));
}

// Plays the login manager on a private bus: announces sleep, lets the clock jump past the phase's
// end, announces waking, and checks that the phase is captured at its own length.
void TestTimerRestore::machineSleepOverDBus()
{
    if (!test::PrivateSessionBus::available())
        QSKIP("no dbus-daemon on this machine");
    test::PrivateSessionBus bus;
    QVERIFY(bus.start());
    const QString address = QString::fromLatin1(bus.address());
    {
        // The inner scope ends before disconnectFromBus() below, so this handle and the controller
        // are gone by then.
        QDBusConnection login = QDBusConnection::connectToBus(address, QStringLiteral("stand-in-login1"));
        QVERIFY(login.isConnected());
        QVERIFY(login.registerService(system::SleepWatcher::kService));
        QVERIFY(AppLifecycle::instance().watchSleepOnBus(address));

        auto c = m_rig->make();
        c->setMode(TimerMode::pomodoro);
        c->start();
        m_rig->timers.advance(5 * kRestoreMin);
        // Emptied so that the wait below can only be met by what the sleep signal causes, not by
        // calls made at the start.
        m_rig->log->calls.clear();
        // PrepareForSleep carries one bool: true just before the machine sleeps, false once it is
        // awake again.
        auto prepare = [&](bool start) {
            QDBusMessage signal = QDBusMessage::createSignal(system::SleepWatcher::kPath, system::SleepWatcher::kInterface,
                                                             QStringLiteral("PrepareForSleep"));
            signal << start;
            QVERIFY(login.send(signal));
        };
        prepare(true);
        // The signal crosses the bus asynchronously, so the effect is waited for. The entry names
        // the phase's full 25 minutes although 5 have passed.
        QVERIFY2(test::waitUntil([&] { return m_rig->log->calls.join(',').contains(QStringLiteral("agenda 25min")); }, 5000),
                 qPrintable(m_rig->log->calls.join(',')));
        // Going to sleep must not capture the phase; it is still running here.
        QVERIFY(TimerStorageService().loadPendingSession() == std::nullopt);
        // Asleep past the phase's end: the ticker did not run.
        Clock::advance(std::chrono::minutes(40));
        m_rig->log->calls.clear();
        prepare(false);
        QVERIFY(test::waitUntil([&] { return c->state() == TimerState::idle; }, 5000));
        // The notification scheduled for the sleep is cancelled before anything else is done on
        // waking.
        QCOMPARE(m_rig->log->calls.value(0), QStringLiteral("cancela 101"));
        const auto pending = c->consumePendingSession();
        QVERIFY(pending);
        // 5 minutes awake and 40 asleep make 45, but the phase ended at 25: 1500 s.
        QCOMPARE(pending->durationSeconds, 1500);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-login1"));
}

KELVRA_TEST_CLASS(TestTimerRestore)
#include "tst_timer_restore.moc"
