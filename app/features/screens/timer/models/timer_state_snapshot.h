#pragma once
// The running or paused timer as kept on the device, so that it comes back after the
// application is closed, killed or restarted. Stored in the box "timer_state" under
// "snapshot" as a map with the keys, in this order: startedAt (local ISO text), mode,
// activity, targetDurationMs, pomodoroWorkMinutes, pomodoroCurrentPhase,
// pomodoroCompletedSessions, isPaused, pausedElapsedMs, studyTopic and timestamp (when the
// map was built; written for diagnosis, never read). Absent values are written as null.

#include "core/db/timer_mode.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace kelvra {

// A stored map that is not a snapshot.
class TimerSnapshotFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TimerStateSnapshot {
    // The run's start; after a resume, the resume time minus the time already run.
    QDateTime startedAt;
    TimerMode mode = TimerMode::stopwatch;
    QString activity = QStringLiteral("estudo");
    std::optional<qint64> targetDurationMs;
    std::optional<int> pomodoroWorkMinutes;
    std::optional<int> pomodoroCurrentPhase; // PomodoroPhase index
    std::optional<int> pomodoroCompletedSessions;
    bool isPaused = false;
    std::optional<qint64> pausedElapsedMs; // only when paused
    std::optional<Json> studyTopic;        // the topic link's JSON map

    // "timestamp" is the application clock's local time now.
    [[nodiscard]] Json toJson() const;
    // Requires startedAt and mode; a missing activity is "estudo", a missing isPaused
    // false; a studyTopic that is not a map is dropped. Throws TimerSnapshotFormatError for
    // a value of the wrong kind, an unknown mode or a start that does not parse.
    [[nodiscard]] static TimerStateSnapshot fromJson(const Json &map);
};

} // namespace kelvra
