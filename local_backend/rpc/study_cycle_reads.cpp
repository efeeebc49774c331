// The cycle engine's reads: the state (or "unchanged" for a known fingerprint), the
// round's blocks, today's agenda, the top priority and the library's access flags.

#include "local_backend/rpc/study_cycle_procedures.h"
#include "local_backend/rpc/study_cycle_replies.h"
#include "local_backend/rpc/study_cycle_today.h"

namespace kelvra::backend::cycle {

namespace {

// The unchanged answer needs only the version and the day: no cycle is loaded for it.
Json stateProc(RpcCall &call, const QString &uid)
{
    const auto known = textParam(call.params, "p_known_fp");
    ensureRound(call.db, uid, call.now);
    if (known) {
        Cycle probe;
        probe.uid = uid;
        probe.clock = StudyClock::at(call.now);
        probe.prefs = loadPrefs(call.db, uid);
        const QString fp = stateFingerprint(probe);
        if (*known == fp)
            return Json{{"unchanged", true}, {"fp", fp}};
    }
    PlanFlags flags;
    const Cycle c = readyCycle(call.db, uid, call.now, &flags);
    return stateJson(c, flags, stateFingerprint(c));
}

Json roundBlocksProc(RpcCall &call, const QString &uid)
{
    Cycle c = readyCycle(call.db, uid, call.now);
    return roundBlocksJson(c);
}

// The agenda needs no targets: the round made ready, then only the rows it shows.
Json todayProc(RpcCall &call, const QString &uid)
{
    ensureRound(call.db, uid, call.now);
    return todayJson(call.db, loadAgendaCycle(call.db, uid, call.now));
}

Json topPriorityProc(RpcCall &call, const QString &uid)
{
    return topPriorityJson(readyCycle(call.db, uid, call.now));
}

} // namespace

void registerCycleReads(ApiCatalogue &catalogue)
{
    catalogue.addProcedure(QStringLiteral("get_study_cycle_state"), {{QStringLiteral("p_known_fp"), false}}, cycleRead(stateProc));
    catalogue.addProcedure(QStringLiteral("get_study_cycle_round_blocks"), {}, cycleRead(roundBlocksProc));
    catalogue.addProcedure(QStringLiteral("get_study_cycle_today"), {}, cycleRead(todayProc));
    catalogue.addProcedure(QStringLiteral("get_study_cycle_top_priority"), {}, cycleRead(topPriorityProc));
}

} // namespace kelvra::backend::cycle
