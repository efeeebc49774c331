#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/async/helper_thread.h"
#include "platform/async/single_flight.h"
#include "platform/async/clock_delay.h"
#include "platform/async/ending_steps.h"
#include "platform/async/task_ending.h"
#include "support/coro_test.h"

#include <QCoroTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <future>
#include <thread>
#include <vector>

#if defined(Q_OS_LINUX)
#include <sched.h>
#endif

using namespace std::chrono_literals;
using namespace kelvra;

namespace {
QCoro::Task<int> delayed(int value, std::chrono::milliseconds delay, QStringList *log = nullptr)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    (void)co_await waitForSignal(&timer, &QTimer::timeout);
    if (log)
        *log << QString::number(value);
    if (value < 0)
        throw std::runtime_error("negative " + std::to_string(value));
    co_return value;
}

QCoro::Task<> step(int value, std::chrono::milliseconds delay, QStringList *log)
{
    co_await delayed(value, delay, log);
}

// Counts the frames of the task below that were freed, and those that went on past their wait.
struct FrameLog {
    int freed = 0;
    int wentOn = 0;
};

struct FrameMark {
    FrameLog *log;
    ~FrameMark() { ++log->freed; }
};

enum class Suspension { Delay, Signal, SharedRequest, TimeLimit, RetryLoop };

// A background task that waits for something the program never brings.
QCoro::Task<> neverAnswered(Suspension kind, AsyncNotifier *silent, SingleFlight<int> *flights, FrameLog *log)
{
    const FrameMark mark{log};
    switch (kind) {
    case Suspension::Delay:
        co_await delayFor(std::chrono::hours(1));
        break;
    case Suspension::Signal:
        (void)co_await waitForSignal(silent, &AsyncNotifier::finished);
        break;
    case Suspension::SharedRequest:
        (void)co_await flights->run(QStringLiteral("k"), [silent]() -> QCoro::Task<int> {
            (void)co_await waitForSignal(silent, &AsyncNotifier::finished);
            co_return 1;
        });
        break;
    case Suspension::TimeLimit: {
        // Named first: GCC 12 destroys temporaries of a co_await's arguments twice.
        QCoro::Task<> limited = kelvra::withTimeout(delayFor(std::chrono::hours(1)), std::chrono::hours(2));
        co_await limited;
        break;
    }
    case Suspension::RetryLoop:
        // A handler for failed requests that waits and tries again must not hold the end up.
        for (;;) {
            try {
                (void)co_await waitForSignal(silent, &AsyncNotifier::finished, std::chrono::hours(1));
                throw std::runtime_error("no answer");
            } catch (const std::exception &) {
            }
        }
    }
    ++log->wentOn;
}
// A source that answers when the test releases it, like a screen's loader in a test, and
// its owner, which loads through it in the background and reads its answer if still there.
class Gate : public QObject {
    Q_OBJECT
public:
    void release() { Q_EMIT released(); }
    QCoro::Task<int> answer()
    {
        // Awaited into a named local: tested inside the condition, GCC 12 resumes a freed
        // frame here.
        const bool came = co_await waitForSignal(this, &Gate::released);
        if (!came)
            throw std::runtime_error("gate closed");
        co_return 7;
    }
Q_SIGNALS:
    void released();
};

class GateOwner : public QObject {
public:
    GateOwner(Gate *gate, FrameLog *log) { fireAndForget(load(gate, log), "gate owner"); }
    int answer = 0;

private:
    QCoro::Task<> load(Gate *gate, FrameLog *log)
    {
        const FrameMark mark{log};
        QPointer<GateOwner> self(this);
        int value = 0;
        try {
            QCoro::Task<int> asked = gate->answer();
            value = co_await asked;
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        self->answer = value;
        ++log->wentOn;
    }
};

enum class GateEnd { OwnerThenGate, GateOnly, ReleasedAfterOwner, OwnerThenEnding };
} // namespace

Q_DECLARE_METATYPE(Suspension)
Q_DECLARE_METATYPE(GateEnd)

class TestAsync : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The slow tasks that time limits left running end with the program.
    void cleanupTestCase() { QCOMPARE(endBackgroundTasks(), 0); }
    void whenAllSettledWaitsForAllThenRaisesFirst();
    void withTimeout_data();
    void withTimeout();
    void singleFlightSharesOneRequestPerKey();
    void singleFlightGivesEveryWaiterTheWholeValue();
    void singleFlightSharesErrorsAndAllowsRetry();
    void singleFlightMayGoAwayMidRequest();
    void fireAndForgetSwallowsErrors();
    void clockIsInjectable();
    void waitForSignalSurvivesLateDeliveries_data();
    void waitForSignalSurvivesLateDeliveries();
    void helperThreadLeavesTheCallersProcessor_data();
    void helperThreadLeavesTheCallersProcessor();
    void endingFreesSuspendedTasks_data();
    void endingFreesSuspendedTasks();
    void waitOutlivingItsOwner_data();
    void waitOutlivingItsOwner();
};

void TestAsync::whenAllSettledWaitsForAllThenRaisesFirst()
{
    QStringList log;
    std::vector<QCoro::Task<>> tasks;
    tasks.push_back(step(1, 30ms, &log));
    tasks.push_back(step(-2, 5ms, &log));
    tasks.push_back(step(-3, 1ms, &log));
    tasks.push_back(step(4, 20ms, &log));
    test::EventLoopChecker loop;
    auto r = test::runTask(whenAllSettled(std::move(tasks)));
    QVERIFY(r.finished());
    QVERIFY(r.failed());
    // Every task ran to its end before the wait failed, and the error is the first in list order.
    QCOMPARE(log.size(), 4);
    QCOMPARE(r.error(), QStringLiteral("negative -2"));
    QVERIFY(loop.ticks() > 0);
}

void TestAsync::withTimeout_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<QString>("expected"); // value, or the error text
    QTest::newRow("finishes in time") << 7 << 5 << 500 << "7";
    QTest::newRow("too slow") << 7 << 400 << 20 << "operation timed out";
    QTest::newRow("fails in time") << -1 << 5 << 500 << "negative -1";
    QTest::newRow("already done") << 3 << 0 << 1 << "3";
}

void TestAsync::withTimeout()
{
    QFETCH(int, value);
    QFETCH(int, delayMs);
    QFETCH(int, limitMs);
    QFETCH(QString, expected);
    auto r = test::runTask(kelvra::withTimeout(delayed(value, std::chrono::milliseconds(delayMs)),
                                               std::chrono::milliseconds(limitMs)));
    QVERIFY(r.finished());
    QCOMPARE(r.failed() ? r.error() : QString::number(r.value()), expected);
}

void TestAsync::singleFlightSharesOneRequestPerKey()
{
    SingleFlight<int> flights;
    int started = 0;
    auto factory = [&started]() -> QCoro::Task<int> {
        ++started;
        return delayed(started * 10, 20ms);
    };
    auto a = test::runTask(flights.run(QStringLiteral("k"), factory), 0);
    auto b = test::runTask(flights.run(QStringLiteral("k"), factory), 0);
    auto c = test::runTask(flights.run(QStringLiteral("other"), factory), 0);
    QCOMPARE(started, 2);
    QVERIFY(flights.isRunning(QStringLiteral("k")));
    QTRY_VERIFY(a.finished() && b.finished() && c.finished());
    QCOMPARE(a.value(), 10);
    QCOMPARE(b.value(), 10);
    QCOMPARE(c.value(), 20);
    QCOMPARE(flights.runningCount(), 0);
    // A finished key starts afresh.
    KELVRA_AWAIT(d, flights.run(QStringLiteral("k"), factory));
    QCOMPARE(d.value(), 30);
}

void TestAsync::singleFlightGivesEveryWaiterTheWholeValue()
{
    SingleFlight<QString> flights;
    auto factory = []() -> QCoro::Task<QString> {
        co_await delayed(1, 5ms);
        co_return QStringLiteral("perfil completo");
    };
    std::vector<test::TaskResult<QString>> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(test::runTask(flights.run(QStringLiteral("k"), factory), 0));
    QTRY_VERIFY(std::all_of(waiters.begin(), waiters.end(), [](const auto &w) { return w.finished(); }));
    for (const auto &w : waiters)
        QCOMPARE(w.value(), QStringLiteral("perfil completo"));
}

void TestAsync::singleFlightSharesErrorsAndAllowsRetry()
{
    SingleFlight<int> flights;
    int value = -5;
    auto factory = [&value] { return delayed(value, 5ms); };
    auto a = test::runTask(flights.run(QStringLiteral("k"), factory), 0);
    auto b = test::runTask(flights.run(QStringLiteral("k"), factory), 0);
    QTRY_VERIFY(a.finished() && b.finished());
    QVERIFY(a.failed() && b.failed());
    value = 5;
    KELVRA_AWAIT(c, flights.run(QStringLiteral("k"), factory));
    QCOMPARE(c.value(), 5);
}

void TestAsync::singleFlightMayGoAwayMidRequest()
{
    // A client destroyed while its refresh runs: the request still ends for its waiter, and
    // its end touches nothing of the destroyed owner (the sanitizer run checks the memory).
    AsyncNotifier release;
    auto flights = std::make_unique<SingleFlight<int>>();
    auto factory = [&release]() -> QCoro::Task<int> {
        co_await qCoro(&release, &AsyncNotifier::finished);
        co_return 42;
    };
    auto waiter = test::runTask(flights->run(QStringLiteral("k"), factory), 0);
    QVERIFY(!waiter.finished());
    flights.reset();
    Q_EMIT release.finished();
    QTRY_VERIFY(waiter.finished());
    QCOMPARE(waiter.value(), 42);
}

void TestAsync::fireAndForgetSwallowsErrors()
{
    QStringList log;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("forgotten failed: negative -9"));
    fireAndForget(step(-9, 1ms, &log), "forgotten");
    QTRY_COMPARE(log, QStringList{QStringLiteral("-9")});
}

void TestAsync::clockIsInjectable()
{
    const QDateTime fixed = QDateTime(QDate(2026, 3, 1), QTime(2, 59, 59), Qt::UTC);
    {
        ScopedFixedClock clock(fixed);
        QCOMPARE(Clock::now(), fixed);
        clock.advance(1500ms);
        QCOMPARE(Clock::nowMs(), fixed.toMSecsSinceEpoch() + 1500);
    }
    QVERIFY(!Clock::isFixed());
    QVERIFY(qAbs(Clock::nowMs() - QDateTime::currentMSecsSinceEpoch()) < 1000);
}

QTEST_GUILESS_MAIN(TestAsync)
void TestAsync::waitForSignalSurvivesLateDeliveries_data()
{
    QTest::addColumn<int>("emissions");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<bool>("deleteSender");
    QTest::addColumn<bool>("fired");
    QTest::newRow("one emission") << 1 << -1 << false << true;
    QTest::newRow("two emissions in one turn") << 2 << -1 << false << true;
    QTest::newRow("emission and time-out in one turn") << 1 << 1 << false << true;
    QTest::newRow("time-out") << 0 << 5 << false << false;
    QTest::newRow("sender gone") << 0 << -1 << true << false;
}

// A long-lived sender may emit again, or the time-out may pass, before the waiting
// coroutine is resumed; the loops below keep waiting on the same sender, as the services
// do, and must see one result per wait and nothing afterwards.
void TestAsync::waitForSignalSurvivesLateDeliveries()
{
    QFETCH(int, emissions);
    QFETCH(int, limitMs);
    QFETCH(bool, deleteSender);
    QFETCH(bool, fired);
    auto *sender = new AsyncNotifier;
    const std::optional<std::chrono::milliseconds> limit =
        limitMs < 0 ? std::nullopt : std::optional(std::chrono::milliseconds(limitMs));
    for (int round = 0; round < 3; ++round) {
        auto outcome = std::make_shared<detail::Outcome<bool>>();
        fireAndForget(detail::settleInto<bool>(waitForSignal(sender, &AsyncNotifier::finished, limit), outcome));
        QVERIFY(!outcome->done);
        for (int i = 0; i < emissions; ++i)
            Q_EMIT sender->finished();
        if (deleteSender) {
            delete sender;
            sender = nullptr;
        }
        if (limitMs == 1)
            QThread::msleep(3); // the time-out falls due in the same turn as the emission
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->error);
        QCOMPARE(*outcome->value, fired);
        if (!sender)
            break;
    }
    QCoreApplication::processEvents(); // late deliveries, if any, land here
    delete sender;
}

void TestAsync::helperThreadLeavesTheCallersProcessor_data()
{
    QTest::addColumn<int>("processors");
    QTest::newRow("the caller may use two processors") << 2;
    QTest::newRow("the caller may use one") << 1;
}

void TestAsync::helperThreadLeavesTheCallersProcessor()
{
#if defined(Q_OS_LINUX)
    QFETCH(int, processors);
    cpu_set_t original;
    CPU_ZERO(&original);
    QVERIFY(sched_getaffinity(0, sizeof original, &original) == 0);
    std::vector<int> usable;
    for (int cpu = 0; cpu < CPU_SETSIZE && int(usable.size()) < processors; ++cpu) {
        if (CPU_ISSET(cpu, &original))
            usable.push_back(cpu);
    }
    if (int(usable.size()) < processors)
        QSKIP("this machine gives the test fewer processors");
    cpu_set_t callers;
    CPU_ZERO(&callers);
    for (int cpu : usable)
        CPU_SET(cpu, &callers);
    QVERIFY(sched_setaffinity(0, sizeof callers, &callers) == 0);
    const auto restore = qScopeGuard([&original] { (void)sched_setaffinity(0, sizeof original, &original); });

    // The helper reads where it may run only once it has been placed.
    std::promise<void> placed;
    cpu_set_t helpers;
    CPU_ZERO(&helpers);
    int ranOn = -1;
    std::thread helper([&helpers, &ranOn, wait = placed.get_future()] {
        wait.wait();
        (void)sched_getaffinity(0, sizeof helpers, &helpers);
        ranOn = sched_getcpu();
    });
    const int before = sched_getcpu();
    keepOffCallersProcessor(helper);
    const int after = sched_getcpu();
    placed.set_value();
    helper.join();

    QVERIFY(CPU_ISSET(ranOn, &helpers));
    if (processors == 1) {
        QVERIFY(CPU_EQUAL(&helpers, &callers)); // nowhere else to go
    } else {
        QCOMPARE(CPU_COUNT(&helpers), processors - 1);
        if (before == after) // the caller did not move meanwhile
            QVERIFY(!CPU_ISSET(before, &helpers));
    }
#else
    QSKIP("helper threads are placed only on Linux");
#endif
}

void TestAsync::endingFreesSuspendedTasks_data()
{
    QTest::addColumn<Suspension>("kind");
    QTest::newRow("a delay") << Suspension::Delay;
    QTest::newRow("a signal that never comes") << Suspension::Signal;
    QTest::newRow("a request shared with others") << Suspension::SharedRequest;
    QTest::newRow("a task under a time limit") << Suspension::TimeLimit;
    QTest::newRow("a loop that tries again after each failure") << Suspension::RetryLoop;
}

// The end of the program's background work: every detached task unwinds to its end and
// frees its frames, none goes on past its wait as if it had been answered, and a wait
// begun afterwards raises at once.
void TestAsync::endingFreesSuspendedTasks()
{
    QFETCH(Suspension, kind);
    const auto reopen = qScopeGuard([] { detail::reopenBackgroundTasks(); });
    AsyncNotifier silent;
    SingleFlight<int> flights;
    FrameLog log;
    const int before = runningDetachedTasks();
    fireAndForget(neverAnswered(kind, &silent, &flights, &log), "never answered");
    QCoreApplication::processEvents();
    QVERIFY(runningDetachedTasks() > before);
    QCOMPARE(log.freed, 0);
    QList<int> stepsRan; // the frames freed when each step of the end ran
    whenBackgroundTasksEnd([&] { stepsRan << log.freed; });

    QCOMPARE(endBackgroundTasks(), 0);
    QCOMPARE(log.freed, 1);
    QCOMPARE(stepsRan, QList<int>{1}); // once, after the task unwound
    QCOMPARE(log.wentOn, 0);
    QCOMPARE(flights.runningCount(), 0);

    auto late = test::startTask(waitForSignal(&silent, &AsyncNotifier::finished));
    QVERIFY(late.finished());
    QCOMPARE(late.error(), QStringLiteral("ended with the background work"));
}

void TestAsync::waitOutlivingItsOwner_data()
{
    QTest::addColumn<GateEnd>("end");
    QTest::addColumn<int>("answer"); // what the owner reads, -1 when it is gone
    QTest::newRow("the owner goes, then its gate") << GateEnd::OwnerThenGate << -1;
    QTest::newRow("the gate goes, the owner stays") << GateEnd::GateOnly << 0;
    QTest::newRow("the gate answers after the owner went") << GateEnd::ReleasedAfterOwner << -1;
    QTest::newRow("the owner goes, the program ends") << GateEnd::OwnerThenEnding << -1;
}

// A wait whose task's owner is gone ends with its sender, its answer or the end of the
// program, and the owner's task then frees its frames without touching the owner.
void TestAsync::waitOutlivingItsOwner()
{
    QFETCH(GateEnd, end);
    QFETCH(int, answer);
    const auto reopen = qScopeGuard([] { detail::reopenBackgroundTasks(); });
    FrameLog log;
    auto *gate = new Gate;
    auto *owner = new GateOwner(gate, &log);
    QCoreApplication::processEvents();
    QCOMPARE(log.freed, 0);
    switch (end) {
    case GateEnd::OwnerThenGate:
        delete owner;
        owner = nullptr;
        delete gate;
        gate = nullptr;
        break;
    case GateEnd::GateOnly:
        delete gate;
        gate = nullptr;
        break;
    case GateEnd::ReleasedAfterOwner:
        delete owner;
        owner = nullptr;
        gate->release();
        break;
    case GateEnd::OwnerThenEnding:
        delete owner;
        owner = nullptr;
        QCOMPARE(endBackgroundTasks(), 0);
        break;
    }
    QTRY_COMPARE(log.freed, 1);
    QCOMPARE(log.wentOn, owner ? 1 : 0);
    QCOMPARE(owner ? owner->answer : -1, answer);
    delete owner;
    delete gate;
}

#include "tst_async.moc"
