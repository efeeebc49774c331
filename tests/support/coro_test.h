#pragma once
// Runs a coroutine to its end inside a test: the event loop keeps turning while it
// waits, a hard time limit fails the test instead of hanging it, and the result (or
// the error) comes back to the test body.

#include "platform/async/async.h"
#include "support/try_wait.h"

#include <QTest>
#include <QTimer>
#include <memory>

namespace kelvra::test {

// Counts event-loop turns while alive: proof that an await did not block the loop.
class EventLoopChecker {
public:
    explicit EventLoopChecker(int intervalMs = 5)
    {
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_ticks; });
        m_timer.start();
    }
    [[nodiscard]] int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    int m_ticks = 0;
};

template<typename T>
struct TaskResult {
    std::shared_ptr<detail::Outcome<T>> outcome;
    [[nodiscard]] bool finished() const { return outcome->done; }
    [[nodiscard]] bool failed() const { return outcome->done && outcome->error; }
    [[nodiscard]] QString error() const { return describeError(outcome->error); }
    auto &value() const { return *outcome->value; }
};

// Starts the task without turning the event loop: tasks started one after another
// then begin within one turn, as a burst of callers would.
template<typename T>
TaskResult<T> startTask(QCoro::Task<T> task)
{
    TaskResult<T> r{std::make_shared<detail::Outcome<T>>()};
    fireAndForget(detail::settleInto<T>(std::move(task), r.outcome), "test task");
    return r;
}

// Starts the task and pumps the event loop until it ends or timeoutMs passes.
template<typename T>
TaskResult<T> runTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    TaskResult<T> r = startTask(std::move(task));
    if (!r.outcome->done)
        (void)kelvra::test::waitUntil([&] { return r.outcome->done; }, timeoutMs);
    return r;
}

} // namespace kelvra::test

// Awaits a task in a test function; fails the test on time-out or on an error.
#define KELVRA_AWAIT(var, task)                                                                   \
    auto var = ::kelvra::test::runTask(task);                                                     \
    QVERIFY2(var.finished(), "task did not finish in time");                                      \
    QVERIFY2(!var.failed(), qPrintable(var.error()))
