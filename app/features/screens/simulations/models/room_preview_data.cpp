/*
 * Reads the preview of a room and works out its phase from the status and the start time. The
 * phase is computed on each call against SimulationClock, so a room moves from counting down to
 * running with no new reply.
 */
#include "features/screens/simulations/models/room_preview_data.h"

#include "core/models/sim_json.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_duration_label.h"

namespace kelvra {

RoomPreviewData RoomPreviewData::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a room preview");
    RoomPreviewData p;
    p.id = sim_json::requiredText(json, "id");
    (void)sim_json::requiredText(json, "code");
    p.title = sim_json::text(json, "title", QStringLiteral("Simulado"));
    p.status = sim_json::text(json, "status", QStringLiteral("waiting"));
    // These fallbacks repeat the defaults in the header; change both together.
    p.maxMembers = sim_json::integer(json, "max_members", 10);
    p.membersCount = sim_json::integer(json, "members_count", 0);
    p.isFull = sim_json::optionalBool(json, "is_full").value_or(false);
    p.olympiadName = sim_json::text(json, "olympiad_name", QStringLiteral("Olimpíada"));
    p.questionCount = sim_json::integer(json, "question_count", 10);
    p.durationSeconds = sim_json::integer(json, "duration_seconds", 3600);
    p.startedAt = sim_json::timestamp(json, "started_at");
    sim_json::checkBool(json, "is_solo");
    return p;
}

QString RoomPreviewData::durationLabel() const
{
    return simulationDurationLabel(durationSeconds);
}

bool RoomPreviewData::isCountingDown() const
{
    // The comparison is strict, so at the exact start time the countdown is over.
    return status == QLatin1String("started") && startedAt && *startedAt > SimulationClock::now();
}

bool RoomPreviewData::isRunning() const
{
    // A started room without a start time counts as running. For one room at one moment the two
    // states exclude each other, and both are false before the status is "started".
    return status == QLatin1String("started") && !isCountingDown();
}

} // namespace kelvra
