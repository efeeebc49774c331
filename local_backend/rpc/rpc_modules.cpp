/*
 * Passes one shared catalogue through each subsystem's registration function in a fixed sequence,
 * so that tables, procedures and seed steps all end up in the same object.
 */
#include "local_backend/rpc/rpc_modules.h"

#include "local_backend/rpc/xp_ledger.h"

namespace kelvra::backend {

void registerAllModules(ApiCatalogue &catalogue)
{
    registerSystemRpc(catalogue);
    registerSessionServicesRpc(catalogue);
    registerUserCoreRpc(catalogue);
    registerXpLedgerRpc(catalogue);
    registerGuardianRpc(catalogue);
    registerAchievementsRpc(catalogue);
    registerModerationRpc(catalogue);
    registerAdminDialogsRpc(catalogue);
    registerAnnouncementsRpc(catalogue);
    registerReportsRpc(catalogue);
    registerOnboardingRpc(catalogue);
    registerStudyCycleRpc(catalogue);
    registerTimerRpc(catalogue);
    registerQuestionBankRpc(catalogue);
    registerEnemRpc(catalogue);
    registerSimulationsRpc(catalogue);
    registerSimulationPracticeRpc(catalogue);
    registerSimulationCatalogueRpc(catalogue);
    registerSimulationListRpc(catalogue);
    registerSimulationLobbyRpc(catalogue);
    registerSimulationStatsRpc(catalogue);
    registerSimulationAnalyticsRpc(catalogue);
    registerSimulationWeeklyRpc(catalogue);
    registerSimulationInvitesRpc(catalogue);
    registerTimerActivitiesRpc(catalogue);
    registerLeagueRpc(catalogue);
    registerProfileRpc(catalogue);
    registerAiHostRpc(catalogue);
    registerTodayRpc(catalogue);
    // Kept at the end because the holdings are worked out from seeded history: the modules above
    // have already added their tables and seeds by now. A new module's call goes above this line.
    registerAchievementHoldings(catalogue);
}

} // namespace kelvra::backend
