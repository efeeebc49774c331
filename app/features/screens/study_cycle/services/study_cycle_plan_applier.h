#pragma once
// Turns an AI cycle plan the student accepted into ordinary cycle writes, every one through
// the given StudyCycleController (its busy guard and error text apply) and awaited one after
// another. A create plan makes the group, its subjects and their topics; the other
// applicable kinds find what their changes name in one snapshot of the state and update it.
// Names match after trimming and lower-casing (accents count) and only when exactly one
// thing fits; the rest is skipped with a line saying why. The service is invalidated on
// every way out, also when a step raises.

#include "core/models/study_cycle_plan.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <optional>

namespace kelvra {

class StudyCycleController;

struct StudyCyclePlanResult {
    std::optional<QString> createdGroupId;
    int subjectsCreated = 0;
    int topicsCreated = 0;
    int changesApplied = 0; // with the topics an add_topics plan added
    QStringList skipped;
    std::optional<QString> message; // why nothing could be done

    [[nodiscard]] QString summary() const;
    [[nodiscard]] bool isEmpty() const { return subjectsCreated == 0 && topicsCreated == 0 && changesApplied == 0; }
    [[nodiscard]] bool isPartial() const { return !skipped.isEmpty() && !isEmpty(); }
    friend bool operator==(const StudyCyclePlanResult &, const StudyCyclePlanResult &) = default;
};

class StudyCyclePlanApplier {
public:
    explicit StudyCyclePlanApplier(StudyCycleController &controller);

    // Raises what a step raised beyond the controller's guard, after the invalidation.
    QCoro::Task<StudyCyclePlanResult> apply(StudyCyclePlan plan);

private:
    QCoro::Task<StudyCyclePlanResult> run(StudyCyclePlan plan);
    QCoro::Task<StudyCyclePlanResult> createGroup(StudyCyclePlan plan);
    QCoro::Task<StudyCyclePlanResult> applyChanges(StudyCyclePlan plan);
    QCoro::Task<int> addTopics(QString subjectId, QList<StudyCyclePlanTopic> topics);

    QPointer<StudyCycleController> m_controller;
};

} // namespace kelvra
