/*
 * Holds one offset that observe and setSkew write and now adds to the device's time; until the
 * first write, now gives plain device time.
 */
#include "features/screens/simulations/models/simulation_clock.h"

#include "platform/async/clock.h"

namespace kelvra {

namespace {
std::chrono::microseconds g_serverSkew{0};
} // namespace

std::chrono::microseconds SimulationClock::skew()
{
    return g_serverSkew;
}

void SimulationClock::setSkew(std::chrono::microseconds skew)
{
    g_serverSkew = skew;
}

void SimulationClock::observe(const std::optional<QDateTime> &serverTime)
{
    if (!serverTime || !serverTime->isValid())
        return;
    // A server 5 seconds ahead gives 5000; a device that runs ahead gives a negative offset.
    const qint64 ms = serverTime->toMSecsSinceEpoch() - Clock::nowMs();
    g_serverSkew = std::chrono::milliseconds(ms);
}

QDateTime SimulationClock::now()
{
    // addMSecs takes whole milliseconds, so a finer part of the skew is cut off.
    const auto shift = std::chrono::duration_cast<std::chrono::milliseconds>(g_serverSkew);
    return Clock::now().toLocalTime().addMSecs(shift.count());
}

} // namespace kelvra
