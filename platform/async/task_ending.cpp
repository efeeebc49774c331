#include "platform/async/task_ending.h"

#include "platform/async/ending_steps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <atomic>
#include <utility>

namespace kelvra {

namespace {
std::atomic<bool> g_ended{false};
std::atomic<int> g_detached{0};
// Bounded: a task awaiting something else (a helper thread, a dialog) must not hold the
// exit up; each pass handles every event posted so far.
constexpr int kEndingPasses = 200;

// The waits of this thread in the order they began; waits live and end on their thread.
QList<detail::PendingWait *> &pendingWaits()
{
    thread_local QList<detail::PendingWait *> waits;
    return waits;
}

QList<std::function<void()>> &endingSteps()
{
    thread_local QList<std::function<void()>> steps;
    return steps;
}
} // namespace

namespace detail {
PendingWait::PendingWait(std::function<void()> end) : m_end(std::move(end))
{
    pendingWaits().append(this);
}

PendingWait::~PendingWait()
{
    pendingWaits().removeOne(this);
}

DetachedTaskCount::DetachedTaskCount()
{
    g_detached.fetch_add(1, std::memory_order_relaxed);
}

DetachedTaskCount::~DetachedTaskCount()
{
    g_detached.fetch_sub(1, std::memory_order_relaxed);
}

void reopenBackgroundTasks()
{
    g_ended = false;
}
} // namespace detail

bool backgroundTasksEnded()
{
    return g_ended.load(std::memory_order_acquire);
}

int runningDetachedTasks()
{
    return g_detached.load(std::memory_order_relaxed);
}

void whenBackgroundTasksEnd(std::function<void()> step)
{
    endingSteps().append(std::move(step));
}

int endBackgroundTasks()
{
    g_ended.store(true, std::memory_order_release);
    for (int pass = 0; pass < kEndingPasses; ++pass) {
        // Ending a wait may start or end others (a task's handler may wait again, which
        // raises at once): a copy, each one looked up again before it is ended.
        const QList<detail::PendingWait *> waits = pendingWaits();
        for (detail::PendingWait *wait : waits) {
            if (pendingWaits().contains(wait))
                wait->end();
        }
        if (pendingWaits().isEmpty() && runningDetachedTasks() == 0)
            break;
        // The waits resume their tasks through queued calls; the replies and timers they
        // leave are deleted later.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Taken first: a step may register another, for the next ending.
    const QList<std::function<void()>> steps = std::exchange(endingSteps(), {});
    for (auto step = steps.crbegin(); step != steps.crend(); ++step)
        (*step)();
    return runningDetachedTasks();
}

} // namespace kelvra
