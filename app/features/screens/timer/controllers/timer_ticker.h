#pragma once
// The timer's clock: at most one 250 ms repetition on a timer source (Qt's precise timers
// by default). A second start while one runs does nothing.

#include "platform/async/timer_source.h"

#include <functional>
#include <memory>

namespace kelvra {

class TimerTicker {
public:
    static constexpr std::chrono::milliseconds kPeriod{250};

    TimerTicker(TimerSource &timers, std::function<void()> onTick) : m_timers(timers), m_onTick(std::move(onTick)) {}

    void start()
    {
        if (!m_call)
            m_call = m_timers.repeating(kPeriod, m_onTick);
    }
    void stop() { m_call.reset(); }
    [[nodiscard]] bool isActive() const { return m_call != nullptr; }

private:
    TimerSource &m_timers;
    std::function<void()> m_onTick;
    std::unique_ptr<ScheduledCall> m_call;
};

} // namespace kelvra
