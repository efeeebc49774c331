#include "features/screens/timer/services/timer_beacon.h"

#include "platform/async/clock.h"

namespace kelvra {

TimerBeacon &TimerBeacon::instance()
{
    static TimerBeacon *beacon = new TimerBeacon;
    return *beacon;
}

const TimerRunningInfo &TimerBeacon::publish(const TimerRunningInfo &info)
{
    m_current = info;
    Q_EMIT changed();
    return *m_current;
}

void TimerBeacon::clear()
{
    m_lastClearedAt = Clock::now().toLocalTime();
    if (!m_current)
        return;
    m_current.reset();
    Q_EMIT changed();
}

void TimerBeacon::sync(const TimerBeaconSource &timer)
{
    if (auto info = TimerRunningInfo::of(timer, Clock::now().toLocalTime()))
        publish(*info);
    else
        clear();
}

} // namespace kelvra

#include "moc_timer_beacon.cpp"
