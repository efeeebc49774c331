/*
 * Reads the student's standing and podium from JSON, and words the sentence about a tie settled by
 * time. SimulationStanding::fromJson passes each podium item to the entry's own fromJson, so one
 * bad item fails the whole read. tieLine then works only from the stored tie fields and the score
 * it is given.
 */
#include "features/screens/simulations/models/simulation_standing.h"

#include "core/models/sim_json.h"

namespace kelvra {

namespace {

// 45s, 2min, 2min 5s.
QString formatTieGap(qint64 seconds)
{
    // Expects a magnitude: a negative gap would stop here and print with its sign.
    if (seconds < 60)
        return QStringLiteral("%1s").arg(seconds);
    // For 125 seconds, minutes is 2 and rest is 5, giving "2min 5s".
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    if (rest == 0)
        return QStringLiteral("%1min").arg(minutes);
    return QStringLiteral("%1min %2s").arg(minutes).arg(rest);
}

} // namespace

SimulationPodiumEntry SimulationPodiumEntry::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a podium entry");
    SimulationPodiumEntry e;
    e.userId = sim_json::asText(json, "user_id");
    // The fallback is the member's own default, "Usuário".
    e.name = sim_json::text(json, "name", e.name);
    e.scorePct = sim_json::integer(json, "score_pct", 0);
    e.timeSpent = sim_json::optionalInt(json, "time_spent");
    e.isMe = sim_json::optionalBool(json, "is_me").value_or(false);
    return e;
}

SimulationStanding SimulationStanding::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the standing");
    SimulationStanding s;
    s.rank = sim_json::integer(json, "rank", 0);
    s.rankedTotal = sim_json::integer(json, "ranked_total", 0);
    for (const Json &item : sim_json::list(json, "podium"))
        s.podium.append(SimulationPodiumEntry::fromJson(item));
    s.scoreTie = sim_json::exactlyTrue(json, "score_tie");
    s.tieGapSeconds = sim_json::optionalInt(json, "tie_gap_seconds");
    return s;
}

std::optional<QString> SimulationStanding::tieLine(qint64 scorePct) const
{
    if (!scoreTie)
        return std::nullopt;
    // A tie that came without a gap counts as 0 and reads as the same time.
    const qint64 gap = tieGapSeconds.value_or(0);
    if (gap == 0)
        return QStringLiteral("Empate em %1%, no mesmo tempo.").arg(scorePct);
    // The sign only picks the sentence below, so -45 becomes "45s" with the "depois" wording.
    const QString size = formatTieGap(gap > 0 ? gap : -gap);
    if (gap > 0)
        return QStringLiteral("Empate em %1%. Você terminou %2 antes e levou o desempate.").arg(scorePct).arg(size);
    return QStringLiteral("Empate em %1%. Você terminou %2 depois e perdeu no tempo.").arg(scorePct).arg(size);
}

} // namespace kelvra
