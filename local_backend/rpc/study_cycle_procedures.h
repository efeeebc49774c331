#pragma once
// How the cycle engine's procedures run (defined in study_cycle_rpc.cpp): each one for a
// signed-in student, whose waiting demo cycle is made first; a write counts a new cycle
// version afterwards, so the state's fingerprint moves with every change. Each file below
// registers the procedures of its concern.

#include "local_backend/server/api_catalogue.h"

namespace kelvra::backend::cycle {

using CycleBody = Json (*)(RpcCall &call, const QString &uid);
[[nodiscard]] RpcHandler cycleRead(CycleBody body);
[[nodiscard]] RpcHandler cycleWrite(CycleBody body);

void registerCycleReads(ApiCatalogue &catalogue);      // study_cycle_reads.cpp
void registerCycleStructure(ApiCatalogue &catalogue);  // study_cycle_writes.cpp
void registerCycleSchedule(ApiCatalogue &catalogue);   // study_cycle_schedule.cpp
void registerCycleBlocks(ApiCatalogue &catalogue);     // study_cycle_blocks.cpp
void registerCycleCredits(ApiCatalogue &catalogue);    // study_cycle_credits.cpp
void registerCycleFixtures(ApiCatalogue &catalogue);   // study_cycle_seed.cpp
void registerCycleDashboard(ApiCatalogue &catalogue);  // study_cycle_dashboard_rpc.cpp
void registerCycleExchange(ApiCatalogue &catalogue);   // study_cycle_exchange_rpc.cpp
void registerCycleLibrary(ApiCatalogue &catalogue);    // study_cycle_library_rpc.cpp

} // namespace kelvra::backend::cycle
