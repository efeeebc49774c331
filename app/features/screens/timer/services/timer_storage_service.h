#pragma once
// Saves, loads and deletes the running-timer snapshot (box "timer_state", key
// "snapshot"). Stateless: the timer controller and the Today page's next action each make
// their own.
//
// loadState returns the snapshot while fewer than 25 whole hours (truncated) have passed
// since its start on the application's clock; a start in the future passes. An older
// snapshot, or one that does not read (not a map, no or a bad start, an unknown mode, a
// value of the wrong kind), is deleted on that first load and none is returned.

#include "features/screens/timer/models/timer_state_snapshot.h"

#include <QCoroTask>
#include <optional>

namespace kelvra {

class TimerStorageService {
public:
    static constexpr qint64 kMaxAgeHours = 25;

    // Written durably; every error is swallowed.
    QCoro::Task<> saveState(TimerStateSnapshot snapshot) const;
    [[nodiscard]] QCoro::Task<std::optional<TimerStateSnapshot>> loadState() const;
    // An error of the box store reaches the caller.
    QCoro::Task<> clearState() const;
};

} // namespace kelvra
