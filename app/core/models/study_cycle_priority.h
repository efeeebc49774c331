#pragma once
// The topic most behind this week: the state's top priority, and the reply of the
// top-priority procedure on its own. Its block counts travel inside the next-block object;
// the write form leaves that block out, so a priority read back from it has neither.

#include "core/models/study_block.h"
#include "core/models/cycle_json_fwd.h"
#include "platform/json/json.h"
#include "platform/ui/tokens.h"

#include <QString>
#include <optional>

namespace kelvra {

struct StudyCyclePriority {
    QString topicId;
    QString topicName;
    QString subjectName;
    QString groupId;
    QString groupLabel;
    QString groupColor = QStringLiteral("#8B45A3");
    int targetSecondsWeek = 0;
    int investedSecondsWeek = 0;
    double deficitRatio = 0.0;
    std::optional<StudyBlock> nextBlock;
    int totalBlocks = 0; // the topic's blocks in the round
    int doneBlocks = 0;
    bool topicImplicit = false;

    [[nodiscard]] int remainingMinutes() const;
    // remainingMinutes within 5..120.
    [[nodiscard]] int suggestedMinutes() const;
    [[nodiscard]] QString path() const;
    [[nodiscard]] ui::Rgba color() const;

    [[nodiscard]] static StudyCyclePriority fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCyclePriority &, const StudyCyclePriority &) = default;
};

} // namespace kelvra
