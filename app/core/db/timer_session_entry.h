#pragma once
// One finished focus or break session: what the timer captures when a session ends, what
// the save dialog edits, what the box "timer_sessions" keeps under its id and what goes
// to and comes back from the backend's timer_sessions table.
//
// Two JSON forms are read: the record's own camelCase map (toJson) and the backend's
// snake_case row. Times are kept as local date-times.

#include "core/db/timer_mode.h"
#include "core/models/study_topic_ref.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kelvra {

// A map that is not a session: a required key missing, a mode or time that does not read.
class TimerSessionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TimerSessionEntry {
    QString id; // version-4 UUID, canonical 36-character form
    QDateTime startedAt;
    int durationSeconds = 0;
    TimerMode mode = TimerMode::stopwatch;
    QString activityType;
    QDateTime savedAt;
    QStringList tags;
    std::optional<QString> notes;
    std::optional<int> pomodoroSessionNumber; // ordinal of a pomodoro work phase in its run
    std::optional<StudyTopicRef> studyTopic;  // never set on a break
    std::optional<QString> source;            // where a backend row came from

    // Eleven keys in the field order, absent values as null.
    [[nodiscard]] Json toJson() const;
    // Either form; throws TimerSessionFormatError (see the header comment of the .cpp).
    [[nodiscard]] static TimerSessionEntry fromJson(const Json &map);

    // The save dialog's edit: activity and tags always replaced; notes and topic replaced
    // when given, cleared by their flag, else kept.
    [[nodiscard]] TimerSessionEntry copyWith(QString newActivityType, QStringList newTags,
                                             std::optional<QString> newNotes = std::nullopt,
                                             std::optional<StudyTopicRef> newStudyTopic = std::nullopt, bool clearNotes = false,
                                             bool clearStudyTopic = false) const;

    // "TimerSession(id: …, duration: 25min, activity: estudo)", for diagnostics.
    [[nodiscard]] QString toString() const;

    // A session is identified by its id alone.
    friend bool operator==(const TimerSessionEntry &a, const TimerSessionEntry &b) { return a.id == b.id; }
};

} // namespace kelvra
