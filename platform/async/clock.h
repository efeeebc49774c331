#pragma once
// The one source of "now". Every time-dependent rule reads it, so tests can fix or
// advance the time instead of waiting for it.

#include <QDateTime>
#include <chrono>

namespace kelvra {

class Clock {
public:
    [[nodiscard]] static QDateTime now();   // UTC
    [[nodiscard]] static qint64 nowMs();    // milliseconds since the epoch

    // Test hooks: a fixed time that stays put until advanced, and back to the system clock.
    static void setFixed(const QDateTime &utc);
    static void advance(std::chrono::milliseconds by);
    static void reset();
    [[nodiscard]] static bool isFixed();
};

// Fixes the clock for one scope (a test case), then restores the system clock.
class ScopedFixedClock {
public:
    explicit ScopedFixedClock(const QDateTime &utc) { Clock::setFixed(utc); }
    ~ScopedFixedClock() { Clock::reset(); }
    ScopedFixedClock(const ScopedFixedClock &) = delete;
    ScopedFixedClock &operator=(const ScopedFixedClock &) = delete;
    void advance(std::chrono::milliseconds by) { Clock::advance(by); }
};

} // namespace kelvra
