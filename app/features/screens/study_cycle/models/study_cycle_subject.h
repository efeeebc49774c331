#pragma once
// A subject of a group; with isExam, the pseudo-subject that carries the group's mock-exam
// event rather than a real subject.

#include "features/screens/study_cycle/models/study_cycle_topic.h"
#include "core/models/cycle_json_fwd.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct StudyCycleSubject {
    QString id;
    QString name;
    int weight = 6;
    int difficulty = 6;
    int displayOrder = 0;
    int targetSecondsWeek = 0;
    int investedSecondsWeek = 0;
    std::optional<int> lockedMinutesWeek; // none: not locked
    std::optional<int> sessionsPerRound;  // none: the engine decides
    std::optional<int> blockMinutes;      // none: the cycle's default
    int planRoundBlocks = 0;
    double planExpectedBlocks = 0.0;
    std::optional<int> examPhase; // 2: a second-phase subject
    bool struggling = false;
    bool isExam = false;
    QList<StudyCycleTopic> topics; // implicit and archived ones included

    // Neither implicit nor archived, in order.
    [[nodiscard]] QList<StudyCycleTopic> visibleTopics() const;
    [[nodiscard]] QList<StudyCycleTopic> archivedTopics() const;
    [[nodiscard]] int topicsMastered() const;
    [[nodiscard]] int topicsDone() const;
    [[nodiscard]] int topicsOutOfScope() const;
    [[nodiscard]] bool isFullyMastered() const;
    [[nodiscard]] int targetMinutes() const;

    [[nodiscard]] static StudyCycleSubject fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCycleSubject &, const StudyCycleSubject &) = default;
};

} // namespace kelvra
