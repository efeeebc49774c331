#pragma once
// Saves, loads and deletes the running-timer snapshot (box "timer_state", key
// "snapshot"). Stateless: the timer controller and the Today page's next action each make
// their own.
//
// loadState returns the snapshot while fewer than 25 whole hours (truncated) have passed
// since its start on the application's clock; a start in the future passes. An older
// snapshot, or one that does not read (not a map, no or a bad start, an unknown mode, a
// value of the wrong kind), is deleted on that first load and none is returned.
//
// A session the timer captured waits under "pending_session" until it is saved or
// discarded: it is written durably in the same transaction that removes the snapshot, so a
// close or a killed process between the capture and the save loses neither.
//
// Between runs the Pomodoro cycle (the phase to come and the work phases done) waits under
// "pomodoro_progress", so that closing the page or Kelvra does not start it over.

#include "core/db/timer_session_entry.h"
#include "features/screens/timer/models/timer_enums.h"
#include "features/screens/timer/models/timer_state_snapshot.h"

#include <QCoroTask>
#include <optional>
#include <utility>

namespace kelvra {

class TimerStorageService {
public:
    static constexpr qint64 kMaxAgeHours = 25;

    // Written durably; every error is swallowed.
    QCoro::Task<> saveState(TimerStateSnapshot snapshot) const;
    [[nodiscard]] QCoro::Task<std::optional<TimerStateSnapshot>> loadState() const;
    // An error of the box store reaches the caller.
    QCoro::Task<> clearState() const;

    // Removes the snapshot and keeps the captured session, in one durable write; errors are
    // logged and swallowed (the caller still holds the session).
    QCoro::Task<> saveCapture(TimerSessionEntry entry) const;
    // The captured session waiting for its save; none when there is none or it does not read
    // (then it is deleted).
    [[nodiscard]] std::optional<TimerSessionEntry> loadPendingSession() const;
    // Errors are logged and swallowed.
    void clearPendingSession() const;

    // The cycle's place; a cycle at its start removes the entry. Errors are logged and
    // swallowed.
    void saveProgress(PomodoroPhase phase, int completedSessions) const;
    // None when nothing is kept or the entry does not read (then it is deleted).
    [[nodiscard]] std::optional<std::pair<PomodoroPhase, int>> loadProgress() const;
    // The save dialog's draft of the waiting session (its typed tags, notes, activity and
    // topic) in place of the stored one, so that a killed process brings the dialog back as
    // it was; nothing when no session waits (it was saved or discarded meanwhile) or it is
    // another one. Errors are logged and swallowed.
    void keepPendingDraft(const TimerSessionEntry &draft) const;
};

} // namespace kelvra
