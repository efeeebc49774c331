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
    r.scale = real(o, "scale").value_or(1.0);
    return r;
}

Json StudyCycleRound::toJson() const
{
    return Json{{"id", id}, {"number", number}, {"started_at", cycle_json::writeDate(startedAt)}, {"scale", scale}};
}

StudyCycleTotals StudyCycleTotals::fromJson(const Json &o)
{
    using namespace cycle_json;
    return {integer(o, "target_seconds_week", 0), integer(o, "invested_seconds_week", 0),
            integer(o, "topics_behind", 0), integer(o, "topics_done", 0)};
}

Json StudyCycleTotals::toJson() const
{
    return Json{{"target_seconds_week", targetSecondsWeek},
                {"invested_seconds_week", investedSecondsWeek},
                {"topics_behind", topicsBehind},
                {"topics_done", topicsDone}};
}

StudyCycleBlockSummary StudyCycleBlockSummary::fromJson(const Json &o)
{
    using namespace cycle_json;
    return {integer(o, "total", 0),           integer(o, "pending", 0),      integer(o, "done", 0),
            integer(o, "skipped", 0),         integer(o, "planned_seconds", 0), integer(o, "done_seconds", 0),
            integer(o, "timer_done", 0)};
}

Json StudyCycleBlockSummary::toJson() const
{
    return Json{{"total", total},
                {"pending", pending},
                {"done", done},
                {"skipped", skipped},
                {"planned_seconds", plannedSeconds},
                {"done_seconds", doneSeconds},
                {"timer_done", timerDone}};
}

StudyCycleCoverage StudyCycleCoverage::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCycleCoverage c;
    c.totalSeconds = integer(o, "total_seconds", 0);
    c.coveredSeconds = integer(o, "covered_seconds", 0);
    c.planRatio = real(o, "plan_ratio");
    c.realRatio = real(o, "real_ratio");
    c.realBlocksWeek = real(o, "real_blocks_week").value_or(0.0);
    return c;
}

Json StudyCycleCoverage::toJson() const
{
    using namespace cycle_json;
    return Json{{"total_seconds", totalSeconds},
                {"covered_seconds", coveredSeconds},
                {"plan_ratio", writeReal(planRatio)},
                {"real_ratio", writeReal(realRatio)},
                {"real_blocks_week", realBlocksWeek}};
}

} // namespace kelvra
