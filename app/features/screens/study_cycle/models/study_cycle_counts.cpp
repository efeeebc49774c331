/*
 * Converts the nested counters of the cycle state from and to JSON. Each fromJson supplies a
 * default for numbers it cannot find, while values whose absence means something stay optional.
 * Each writeFields emits the same keys its fromJson reads, so a key renamed on one side must be
 * renamed on the other; toJson reaches the keys through cycle_json::treeOf.
 */
#include "features/screens/study_cycle/models/study_cycle_counts.h"

#include "core/models/cycle_json.h"

namespace kelvra {

StudyCycleRound StudyCycleRound::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCycleRound r;
    r.id = text(o, "id");
    r.number = integer(o, "number", 1);
    r.startedAt = date(o, "started_at");
    // A round without a scale gets the neutral 1.0, the same as the member's initialiser.
    r.scale = real(o, "scale").value_or(1.0);
    return r;
}

Json StudyCycleRound::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyCycleRound::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("id", id);
    out.put("number", number);
    out.putDate("started_at", startedAt);
    out.put("scale", scale);
}

StudyCycleTotals StudyCycleTotals::fromJson(const Json &o)
{
    using namespace cycle_json;
    // Filled by position: the order must follow the members in the header. All four are ints, so a
    // swapped pair would compile and silently exchange, say, target and invested seconds.
    return {integer(o, "target_seconds_week", 0), integer(o, "invested_seconds_week", 0),
            integer(o, "topics_behind", 0), integer(o, "topics_done", 0)};
}

Json StudyCycleTotals::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyCycleTotals::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("target_seconds_week", targetSecondsWeek);
    out.put("invested_seconds_week", investedSecondsWeek);
    out.put("topics_behind", topicsBehind);
    out.put("topics_done", topicsDone);
}

StudyCycleBlockSummary StudyCycleBlockSummary::fromJson(const Json &o)
{
    using namespace cycle_json;
    // Also positional, with seven ints in declaration order; a member added in the middle of the
    // struct shifts the values after it.
    return {integer(o, "total", 0),           integer(o, "pending", 0),      integer(o, "done", 0),
            integer(o, "skipped", 0),         integer(o, "planned_seconds", 0), integer(o, "done_seconds", 0),
            integer(o, "timer_done", 0)};
}

Json StudyCycleBlockSummary::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyCycleBlockSummary::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("total", total);
    out.put("pending", pending);
    out.put("done", done);
    out.put("skipped", skipped);
    out.put("planned_seconds", plannedSeconds);
    out.put("done_seconds", doneSeconds);
    out.put("timer_done", timerDone);
}

StudyCycleCoverage StudyCycleCoverage::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCycleCoverage c;
    c.totalSeconds = integer(o, "total_seconds", 0);
    c.coveredSeconds = integer(o, "covered_seconds", 0);
    // Both ratios stay empty when the reply has none, so "unknown" can be told from a ratio of 0.
    // The weekly block rate below makes no such distinction and falls to 0.0.
    c.planRatio = real(o, "plan_ratio");
    c.realRatio = real(o, "real_ratio");
    c.realBlocksWeek = real(o, "real_blocks_week").value_or(0.0);
    return c;
}

Json StudyCycleCoverage::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyCycleCoverage::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("total_seconds", totalSeconds);
    out.put("covered_seconds", coveredSeconds);
    // The optionals are handed over whole, without a substitute for an empty one.
    out.put("plan_ratio", planRatio);
    out.put("real_ratio", realRatio);
    out.put("real_blocks_week", realBlocksWeek);
}

} // namespace kelvra
