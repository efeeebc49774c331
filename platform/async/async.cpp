/*
 * Starts tasks that nobody awaits, turning their errors into a logged warning, and waits for
 * groups of tasks while holding back the first error until the last one is done.
 */
#include "platform/async/async.h"

#include "platform/async/log_categories.h"

#include <QDebug>

namespace kelvra {

QString describeError(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (const TaskCancelled &) {
        return QStringLiteral("ended with the background work");
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

namespace {
// The label is kept as a bare pointer until the task ends, so it must live that long, as a string
// literal does.
QCoro::Task<> runDetached(QCoro::Task<> task, const char *label)
{
    const detail::DetachedTaskCount counted;
    try {
        co_await task;
    } catch (const TaskCancelled &) {
        // Ended with the application: nothing failed.
    } catch (...) {
        qCWarning(lcAsync).noquote() << "❌" << label << "failed:" << describeError(std::current_exception());
    }
}
} // namespace

void fireAndForget(QCoro::Task<> task, const char *label)
{
    // The wrapper is eager and frees itself when done; dropping its handle is safe.
    runDetached(std::move(task), label);
}

QCoro::Task<> whenAllSettled(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr first;
    // QCoro tasks start eagerly, so awaiting them in turn still lets them overlap: timer waits of
    // 30 and 50 ms take about 50 together.
    for (auto &task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace kelvra

#include "moc_async.cpp"
#include "platform/async/log_categories.h"
