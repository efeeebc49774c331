/*
 * Keeps time as a banked total plus the open stretch since m_runningSince, whose presence alone
 * marks the watch as running. Reading it changes nothing; stop() moves the open stretch into the
 * total.
 */
#include "features/screens/questions/controllers/view_stopwatch.h"

#include "platform/async/clock.h"

#include <algorithm>

namespace kelvra {

ViewStopwatch::ViewStopwatch() : m_runningSince(Clock::nowMs()) {}

qint64 ViewStopwatch::elapsedMs() const
{
    // A clock set back while running counts nothing for that stretch.
    const qint64 running = m_runningSince ? std::max<qint64>(0, Clock::nowMs() - *m_runningSince) : 0;
    return m_accumulatedMs + running;
}

void ViewStopwatch::stop()
{
    if (!m_runningSince)
        return;
    // Banked before the reset, because elapsedMs() needs the start mark to count the open stretch.
    m_accumulatedMs = elapsedMs();
    m_runningSince.reset();
}

void ViewStopwatch::resume()
{
    if (!m_runningSince)
        m_runningSince = Clock::nowMs();
}

void ViewStopwatch::restart()
{
    m_accumulatedMs = 0;
    m_runningSince = Clock::nowMs();
}

int ViewStopwatch::elapsedSeconds() const
{
    return int(elapsedMs() / 1000);
}

} // namespace kelvra
