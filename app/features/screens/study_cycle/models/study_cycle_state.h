#pragma once
// The student's whole study cycle as the cycle engine sends it ("get_study_cycle_state").
// An immutable value: a new reply replaces it whole. The write form is also the disk copy,
// which goes back through the same fromJson; the getters combine the server's numbers on
// every call and cache nothing.

#include "features/screens/study_cycle/models/study_commitment.h"
#include "features/screens/study_cycle/models/study_cycle_counts.h"
#include "features/screens/study_cycle/models/study_cycle_enums.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "core/models/study_cycle_priority.h"
#include "core/models/cycle_json_fwd.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct StudyCycleState {
    std::optional<QString> fingerprint; // "fp", sent back so the server can answer "unchanged"
    QDateTime weekStart;                // the parse's local now when the reply has none
    int activeGroups = 0;
    int poolMinutesWeek = 0;
    QList<StudyAvailabilityDay> availability;
    bool hasWindows = false;
    bool reminderEnabled = true;
    int reminderHour = 19;                              // 1..23; anything else reads as 19
    QString reminderMode = QStringLiteral("before_window"); // or "fixed"
    bool flexibleSchedule = false;
    std::optional<int> todayMinutes; // the student's override of today's minutes
    bool syncTimerGoal = true;
    int blockMinutes = 50;
    int breakMinutes = 10;
    int dayStartMinute = 480;
    int reviewMinutes = 15;
    int sessionGroupBlocks = 2;
    bool blocksDirty = false;
    bool locksOverSubscribed = false;
    bool floorsOverSubscribed = false;
    int lockedMinutesTotal = 0;
    StudyCycleBlockSummary blocks;
    StudyCycleTotals totals;
    std::optional<StudyCyclePriority> topPriority;
    QList<StudyCycleGroup> groups; // active and archived, in server order
    std::optional<StudyCycleRound> round;
    int roundsCompleted = 0;
    std::optional<QDateTime> lastActivityAt;
    QList<StudyCommitment> commitments;

    [[nodiscard]] QList<StudyCycleGroup> activeGroupList() const;
    // Active groups the block engine schedules (not lista).
    [[nodiscard]] QList<StudyCycleGroup> engineGroups() const;
    [[nodiscard]] QList<StudyCycleGroup> listGroups() const;
    [[nodiscard]] QList<StudyCycleGroup> archivedGroups() const;
    [[nodiscard]] QList<StudyCycleGroup> passedDeadlineGroups() const;
    [[nodiscard]] bool hasAnyGroup() const { return !groups.isEmpty(); }
    [[nodiscard]] std::optional<StudyCycleGroup> groupById(const QString &groupId) const;
    [[nodiscard]] std::optional<StudyCommitment> examEventOf(const QString &groupId) const;
    [[nodiscard]] QList<StudyCommitment> commitmentsOf(const QString &subjectId) const;
    // The first set-up step not yet met.
    [[nodiscard]] StudyCycleSetupStep setupStep() const;
    [[nodiscard]] bool isReady() const { return setupStep() == StudyCycleSetupStep::ready; }
    // Whole days from the last activity to now; none without one.
    [[nodiscard]] std::optional<qint64> daysSinceLastActivity() const;

    // Raises StudyCycleParseError for a missing required id, a text key of another type, or
    // a value that is not an object.
    [[nodiscard]] static StudyCycleState fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    // The write form as compact UTF-8 text, the bytes toJsonBytes(toJson()) gives, written
    // without building the tree (the disk copy of a large state).
    [[nodiscard]] std::string toText() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCycleState &, const StudyCycleState &) = default;
};

} // namespace kelvra
