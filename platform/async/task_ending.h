#pragma once
// Ending the background work at exit. A QCoro task cannot be destroyed while it is
// suspended (destroying its frame leaves the frames it awaits behind, and they would resume
// into freed memory), so a detached task still waiting when the application ends would
// stay in memory for good. Instead every wait of `waitForSignal` is registered here;
// endBackgroundTasks() ends them all with TaskCancelled, and each task unwinds to its end
// and frees its frame.

#include <functional>

namespace kelvra {

// Raised by a wait once the background work has been ended. Not a std::exception, so
// that the handlers written for failed requests do not take it for one.
struct TaskCancelled {};

// Ends every wait in flight on the calling thread and every later one there and
// everywhere (each raises TaskCancelled at once), then turns the event loop until the
// detached tasks and the waits have unwound, for a bounded number of passes. For the
// application's exit and the end of a test program; returns the detached tasks still
// running (awaiting something that is not a wait of ours).
int endBackgroundTasks();
[[nodiscard]] bool backgroundTasksEnded();
// Detached tasks (fireAndForget) started and not yet ended, on every thread.
[[nodiscard]] int runningDetachedTasks();

namespace detail {
// One wait in flight on this thread, for as long as it lives; `end` ends the wait.
class PendingWait {
public:
    explicit PendingWait(std::function<void()> end);
    ~PendingWait();
    PendingWait(const PendingWait &) = delete;
    PendingWait &operator=(const PendingWait &) = delete;
    void end() const { m_end(); }

private:
    std::function<void()> m_end;
};

// Counts a detached task for as long as it lives.
struct DetachedTaskCount {
    DetachedTaskCount();
    ~DetachedTaskCount();
    DetachedTaskCount(const DetachedTaskCount &) = delete;
    DetachedTaskCount &operator=(const DetachedTaskCount &) = delete;
};

// Lets waits run again after endBackgroundTasks(); for the test of the ending itself.
void reopenBackgroundTasks();
} // namespace detail

} // namespace kelvra
