#pragma once
// The time that timers and stopwatches run on: a monotonic "now" in milliseconds, calls
// scheduled once after a delay, and calls repeated at an interval. The system source is
// Qt's timers over a monotonic clock; tests pass a manual source and move it forward, so
// a rule that waits thirty seconds is tested without waiting at all.

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>

namespace kelvra {

// A scheduled call; destroying it cancels the call.
class ScheduledCall {
public:
    virtual ~ScheduledCall() = default;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Milliseconds on a monotonic clock; only differences mean anything.
    [[nodiscard]] virtual qint64 nowMs() const = 0;
    // fire runs once after delay unless the returned call is destroyed first.
    [[nodiscard]] virtual std::unique_ptr<ScheduledCall> singleShot(std::chrono::milliseconds delay,
                                                                    std::function<void()> fire) = 0;
    // fire runs every interval until the returned call is destroyed (fire may destroy it).
    // By default a chain of single shots, each armed before the previous one's call.
    [[nodiscard]] virtual std::unique_ptr<ScheduledCall> repeating(std::chrono::milliseconds interval,
                                                                   std::function<void()> fire);

    // Qt's timers and a monotonic clock started with the process.
    [[nodiscard]] static TimerSource &system();
};

// One pending call at a time on a source: starting again replaces it (a debounce), and
// isActive tells whether a call is waiting.
class TimerSlot {
public:
    void start(TimerSource &source, std::chrono::milliseconds delay, std::function<void()> fire);
    void cancel()
    {
        m_call.reset();
        m_armed.reset();
    }
    [[nodiscard]] bool isActive() const { return m_armed && *m_armed; }

private:
    std::unique_ptr<ScheduledCall> m_call;
    std::shared_ptr<bool> m_armed;
};

} // namespace kelvra
