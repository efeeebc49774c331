/*
 * Reads the priority topic from JSON, writes it back, and derives what a view shows of it:
 * minutes, label and colour. fromJson fills every field, taking the block and its two counters
 * from the same nested object. The minutes are worked out from the two weekly second counts on
 * each call, so nothing needs refreshing when a field changes.
 */
#include "core/models/study_cycle_priority.h"

#include "core/models/cycle_json.h"
#include "core/models/parse_hex_color.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

int StudyCyclePriority::remainingMinutes() const
{
    // Widened to qint64 before subtracting, so two extreme ints cannot overflow. A started minute
    // counts whole: 61 seconds left gives 2. A topic past its target gives a negative number,
    // which the clamp turns into 0.
    const double minutes = std::ceil(double(qint64(targetSecondsWeek) - qint64(investedSecondsWeek)) / 60.0);
    return int(std::clamp(minutes, 0.0, 100000.0));
}

int StudyCyclePriority::suggestedMinutes() const
{
    // A topic with nothing left still gets 5, and 300 remaining minutes give 120.
    return std::clamp(remainingMinutes(), 5, 120);
}

QString StudyCyclePriority::path() const
{
    return topicImplicit ? subjectName : QString(subjectName + QStringLiteral(" › ") + topicName);
}

ui::Rgba StudyCyclePriority::color() const
{
    return parseHexColor(groupColor);
}

StudyCyclePriority StudyCyclePriority::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCyclePriority p;
    p.topicId = requiredId(o, "topic_id");
    p.topicName = text(o, "topic_name");
    p.subjectName = text(o, "subject_name");
    p.groupId = text(o, "group_id");
    p.groupLabel = text(o, "group_label");
    p.groupColor = text(o, "group_color", QStringLiteral("#8B45A3"));
    p.targetSecondsWeek = integer(o, "target_seconds_week", 0);
    p.investedSecondsWeek = integer(o, "invested_seconds_week", 0);
    p.deficitRatio = real(o, "deficit_ratio").value_or(0.0);
    p.nextBlock = nested<StudyBlock>(o, "next_block");
    // The counters are read from the raw object because they are kept on the priority itself,
    // outside nextBlock.
    const Json &next = valueAt(o, "next_block");
    p.totalBlocks = integer(next, "total_blocks", 0);
    p.doneBlocks = integer(next, "done_blocks", 0);
    p.topicImplicit = flag(o, "topic_implicit");
    return p;
}

Json StudyCyclePriority::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyCyclePriority::writeFields(cycle_json::FieldWriter &out) const
{
    // These keys must stay equal to the ones fromJson reads, or a written priority no longer reads
    // back.
    out.put("topic_id", topicId);
    out.put("topic_name", topicName);
    out.put("subject_name", subjectName);
    out.put("group_id", groupId);
    out.put("group_label", groupLabel);
    out.put("group_color", groupColor);
    out.put("target_seconds_week", targetSecondsWeek);
    out.put("invested_seconds_week", investedSecondsWeek);
    out.put("deficit_ratio", deficitRatio);
    out.put("topic_implicit", topicImplicit);
}

} // namespace kelvra
