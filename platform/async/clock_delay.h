#pragma once
// Waiting a span of time on the application's clock. On the system clock this is a plain
// timer; while a test has fixed the clock, the wait ends once the clock has been advanced
// past its deadline, so time-based behaviour is tested by moving the clock, not by waiting.

#include <QCoroTask>
#include <chrono>

namespace kelvra {

QCoro::Task<> delayFor(std::chrono::milliseconds span);

class TimerSource;
// Waiting a span on a timer source: tests that drive the source by hand end the wait by
// advancing it.
QCoro::Task<> delayFor(TimerSource &timers, std::chrono::milliseconds span);

} // namespace kelvra
