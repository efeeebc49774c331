// Study cycle: the engine that owns a student's cycle. Its tables, the reads and writes
// of each concern (study_cycle_reads, _writes, _schedule, _blocks, _credits), the demo
// cycle and the test fixtures are registered here; the rules are in docs/local_backend.md.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/study_cycle_procedures.h"
#include "local_backend/rpc/study_cycle_seed.h"
#include "local_backend/rpc/study_cycle_store.h"
#include "local_backend/rpc/study_cycle_tables.h"

namespace kelvra::backend {

namespace cycle {

RpcHandler cycleRead(CycleBody body)
{
    return [body](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        consumePendingDemo(call.db, uid, call.now);
        return body(call, uid);
    };
}

RpcHandler cycleWrite(CycleBody body)
{
    return [body](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        consumePendingDemo(call.db, uid, call.now);
        ensurePrefs(call.db, uid);
        Json reply = body(call, uid);
        bumpVersion(call.db, uid);
        return reply;
    };
}

} // namespace cycle

void registerStudyCycleRpc(ApiCatalogue &catalogue)
{
    cycle::declareCycleTables(catalogue);
    cycle::registerCycleReads(catalogue);
    cycle::registerCycleStructure(catalogue);
    cycle::registerCycleSchedule(catalogue);
    cycle::registerCycleBlocks(catalogue);
    cycle::registerCycleCredits(catalogue);
    cycle::registerCycleFixtures(catalogue);
    cycle::registerCycleDashboard(catalogue);
    cycle::registerCycleExchange(catalogue);
    cycle::registerCycleLibrary(catalogue);
}

} // namespace kelvra::backend
