#pragma once
// Coroutine helpers over QCoro: start-and-forget, wait-for-all, and time limits.

#include "platform/async/task_ending.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QDebug>
#include <QObject>
#include <QTimer>
#include <QString>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvra {

// Raised by withTimeout when the limit passes first.
class TimeoutError : public std::runtime_error {
public:
    TimeoutError() : std::runtime_error("operation timed out") {}
};

// Emits finished() once; the awaitable edge of a shared async result.
class AsyncNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void finished();
};

// The text of an exception_ptr for diagnostics.
[[nodiscard]] QString describeError(const std::exception_ptr &error);

// Runs a started task to its end without anyone awaiting it; an error is caught and
// logged under the given label, never propagated.
void fireAndForget(QCoro::Task<> task, const char *label = "task");

// Awaits task and logs its error under label instead of raising it: for steps whose
// failure must not stop the caller. The end of the background work still ends the caller.
template<typename T>
QCoro::Task<> ignoringErrors(QCoro::Task<T> task, const char *label = "task")
{
    try {
        co_await task;
    } catch (const TaskCancelled &) {
        throw;
    } catch (...) {
        qDebug() << "⚠️" << label << "failed:" << describeError(std::current_exception());
    }
}

// Waits until every task has finished, then rethrows the first error in list order.
QCoro::Task<> whenAllSettled(std::vector<QCoro::Task<>> tasks);

namespace detail {
template<typename T>
struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
    AsyncNotifier notifier;
};

template<typename T>
QCoro::Task<> settleInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            out->value = true;
        } else {
            out->value = co_await task;
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
    Q_EMIT out->notifier.finished();
}
} // namespace detail

// Waits for one emission of sender's signal, for at most limit when one is given; true
// when the signal came. Use this instead of qCoro(sender, signal) for senders that live
// longer than the wait: QCoro queues its resumption on the sender itself, so a second
// emission (or the time-out) in the same turn reaches a wait that has already ended. Here
// the wait has its own receiver, which takes any late delivery with it.
// Once the background work is ended (task_ending.h), the wait raises TaskCancelled.
template<typename Sender, typename Signal>
QCoro::Task<bool> waitForSignal(Sender *sender, Signal signal, std::optional<std::chrono::milliseconds> limit = std::nullopt)
{
    if (backgroundTasksEnded())
        throw TaskCancelled{};
    if (!sender)
        co_return false;
    auto receiver = std::make_unique<AsyncNotifier>();
    auto fired = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    auto cancelled = std::make_shared<bool>(false);
    AsyncNotifier *r = receiver.get();
    const auto end = [r, ended] {
        if (!*ended) {
            *ended = true;
            Q_EMIT r->finished();
        }
    };
    QObject::connect(sender, signal, r, [end, fired] { *fired = true; end(); });
    QObject::connect(sender, &QObject::destroyed, r, end);
    if (limit)
        QTimer::singleShot(*limit, r, end);
    const detail::PendingWait pending([end, cancelled] {
        *cancelled = true;
        end();
    });
    co_await qCoro(r, &AsyncNotifier::finished);
    if (*cancelled && !*fired)
        throw TaskCancelled{};
    co_return *fired;
}

// Awaits task for at most limit; raises TimeoutError when the limit passes first. The
// task itself goes on to its end in the background (a QCoro task cannot be cancelled).
template<typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto out = std::make_shared<detail::Outcome<T>>();
    fireAndForget(detail::settleInto<T>(std::move(task), out), "withTimeout");
    if (!out->done) {
        const auto fired = co_await qCoro(&out->notifier, &AsyncNotifier::finished, limit);
        if (!fired && !out->done)
            throw TimeoutError();
    }
    if (out->error)
        std::rethrow_exception(out->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*out->value);
}

} // namespace kelvra
