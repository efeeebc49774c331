#pragma once
// One cycle of the student (the reply's groups, active and archived). The reply's subject
// list holds the mock-exam pseudo-subject too; every getter works on subjects() without it.

#include "features/screens/study_cycle/models/study_cycle_counts.h"
#include "features/screens/study_cycle/models/study_cycle_enums.h"
#include "features/screens/study_cycle/models/study_cycle_subject.h"
#include "core/models/cycle_json_fwd.h"
#include "platform/json/json.h"
#include "platform/ui/tokens.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct StudyCycleGroup {
    QString id;
    QString label;
    QString focusKind = QStringLiteral("custom"); // what the group prepares for ("enem", …)
    std::optional<QString> focusOlympiadId;
    QString iconName = QStringLiteral("target"); // a name of StudyCycleVisuals::icons()
    QString colorHex = QStringLiteral("#8B45A3");
    int weight = 6;
    bool isActive = true; // false: archived
    StudyGroupMode mode = StudyGroupMode::planejado;
    int displayOrder = 0;
    int targetSecondsWeek = 0;
    int investedSecondsWeek = 0;
    std::optional<QString> templateSlug;
    QList<StudyCycleSubject> allSubjects; // as sent, the exam pseudo-subject included
    std::optional<QDateTime> targetDate;
    std::optional<QDateTime> effectiveTargetDate;
    bool targetDateEstimated = false;
    std::optional<int> daysUntilTarget;
    bool deadlinePassed = false;
    int topicsNeverStudied = 0;
    StudyCycleCoverage coverage;
    StudyPhase phase = StudyPhase::semData;
    QString phaseMode = QStringLiteral("auto"); // "auto", or "off"
    int examStage = 1;
    std::optional<int> examStageSet;
    std::optional<int> nextExamStage;
    bool askStage = false;
    std::optional<int> examMinutes;

    [[nodiscard]] bool isList() const { return mode == StudyGroupMode::lista; }
    [[nodiscard]] QList<StudyCycleSubject> subjects() const;
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] int topicsCount() const;
    [[nodiscard]] int topicsMastered() const;
    [[nodiscard]] int listDone() const;
    [[nodiscard]] QList<StudyCycleTopic> allVisibleTopics() const;
    // In scope now, or mastered.
    [[nodiscard]] QList<StudyCycleTopic> topicsInScope() const;
    [[nodiscard]] int topicsOutOfScope() const;
    [[nodiscard]] bool hasSecondPhaseSubject() const;
    [[nodiscard]] ui::Rgba color() const;

    [[nodiscard]] static StudyCycleGroup fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCycleGroup &, const StudyCycleGroup &) = default;
};

} // namespace kelvra
