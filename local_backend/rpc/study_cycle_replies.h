#pragma once
// The reply shapes of the cycle engine's reads: the whole state, the round's blocks, one
// block, the top priority, and a group's deadline (study_cycle_replies.cpp). Every value
// has the JSON type the client's records read: ids and texts as text, counts as integers,
// null only where a record allows it.

#include "local_backend/rpc/study_cycle_plan.h"

namespace kelvra::backend::cycle {

struct Deadline {
    QDate effective;
    bool estimated = false;
    std::optional<int> daysLeft;
    bool passed = false;
    QString phase = QStringLiteral("sem_data");
    bool askStage = false;
    std::optional<int> nextStage;
};
[[nodiscard]] Deadline deadlineOf(const Cycle &c, const Group &g);

[[nodiscard]] Json blockJson(const Cycle &c, const Block &b);
[[nodiscard]] Json topPriorityJson(const Cycle &c);
[[nodiscard]] Json roundBlocksJson(const Cycle &c);
// The state, its fingerprint first.
[[nodiscard]] Json stateJson(const Cycle &c, const PlanFlags &flags, const QString &fp);
// The digest of what the state is made of: the student's cycle version and the study day.
[[nodiscard]] QString stateFingerprint(const Cycle &c);

} // namespace kelvra::backend::cycle
