/*
 * Serves the time from one process-wide atomic that holds either a fixed time or a mark for the
 * system clock.
 */
#include "platform/async/clock.h"

#include <atomic>

namespace kelvra {

namespace {
// Milliseconds since the epoch while fixed; INT64_MIN means the system clock.
std::atomic<qint64> g_fixedMs{std::numeric_limits<qint64>::min()};
}

QDateTime Clock::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC);
}

qint64 Clock::nowMs()
{
    // Read once: with a second load, a reset() in between could hand out the mark as a time.
    const qint64 fixed = g_fixedMs.load();
    return fixed == std::numeric_limits<qint64>::min() ? QDateTime::currentMSecsSinceEpoch() : fixed;
}

void Clock::setFixed(const QDateTime &utc)
{
    g_fixedMs.store(utc.toMSecsSinceEpoch());
}

void Clock::advance(std::chrono::milliseconds by)
{
    // Adding to the mark would turn it into a fixed time.
    if (isFixed())
        g_fixedMs.fetch_add(by.count());
}

void Clock::reset()
{
    g_fixedMs.store(std::numeric_limits<qint64>::min());
}

bool Clock::isFixed()
{
    return g_fixedMs.load() != std::numeric_limits<qint64>::min();
}

} // namespace kelvra
