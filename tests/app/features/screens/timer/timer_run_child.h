#pragma once
// A timer controller in a process of its own, for the kill tests: on a data folder, with the
// application clock fixed at the given instant (ms since the epoch) and manual timers.
// "run" starts a stopwatch and tells "started" once its snapshot is written; "capture"
// runs a 1-minute target to its end and tells "captured" once the session is kept. Then it
// waits for the parent's SIGKILL. "draft" captures so too, then types tags and notes into the
// save dialog and tells "typed".

#include <QStringList>

namespace kelvra::test {

inline constexpr char kTimerRunChildArg[] = "--timer-run-child";

// args: folder, mode, clock.
int runTimerRunChild(const QStringList &args);

} // namespace kelvra::test
