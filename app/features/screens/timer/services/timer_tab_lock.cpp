/*
 * Creates the shared lock on first use and never destroys it.
 */
#include "features/screens/timer/services/timer_tab_lock.h"

namespace kelvra {

TimerTabLock &TimerTabLock::instance()
{
    static TimerTabLock *lock = new TimerTabLock;
    return *lock;
}

} // namespace kelvra

#include "moc_timer_tab_lock.cpp"
