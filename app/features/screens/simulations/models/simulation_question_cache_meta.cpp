/*
 * Reads and writes the small JSON record kept with a room's cached questions. Both directions use
 * the same seven keys, so a key renamed in one must be renamed in the other.
 */
#include "features/screens/simulations/models/simulation_question_cache_meta.h"

#include "core/models/sim_json.h"

namespace kelvra {

namespace {

// An empty optional becomes JSON null, so the key is still written.
Json metaOptional(const std::optional<QString> &v)
{
    return v ? Json(*v) : Json();
}

} // namespace

SimulationQuestionCacheMeta SimulationQuestionCacheMeta::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the question cache meta");
    SimulationQuestionCacheMeta m;
    m.durationSeconds = sim_json::integer(json, "duration_seconds", 3600);
    m.startedAt = sim_json::timestamp(json, "started_at");
    m.clockSkew = std::chrono::milliseconds(sim_json::integer(json, "clock_skew_ms", 0));
    m.title = sim_json::optionalText(json, "title");
    m.code = sim_json::optionalText(json, "code");
    m.maxMembers = sim_json::optionalInt(json, "max_members");
    m.showProgress = sim_json::optionalBool(json, "show_progress");
    return m;
}

Json SimulationQuestionCacheMeta::toJson() const
{
    // The stored instant does not depend on the zone it was held in: a start at 09:00 with offset
    // -03:00 is written as 12:00:00.000Z.
    return Json{{"duration_seconds", durationSeconds},
                {"started_at", startedAt ? Json(startedAt->toUTC().toString(Qt::ISODateWithMs)) : Json()},
                {"clock_skew_ms", qint64(clockSkew.count())},
                {"title", metaOptional(title)},
                {"code", metaOptional(code)},
                {"max_members", maxMembers ? Json(*maxMembers) : Json()},
                {"show_progress", showProgress ? Json(*showProgress) : Json()}};
}

} // namespace kelvra
