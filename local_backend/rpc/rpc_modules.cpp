#include "local_backend/rpc/rpc_modules.h"

namespace kelvra::backend {

void registerAllModules(ApiCatalogue &catalogue)
{
    registerSystemRpc(catalogue);
    registerSessionServicesRpc(catalogue);
    registerUserCoreRpc(catalogue);
    registerGuardianRpc(catalogue);
    registerAchievementsRpc(catalogue);
    registerModerationRpc(catalogue);
    registerOnboardingRpc(catalogue);
    registerStudyCycleRpc(catalogue);
    registerQuestionBankRpc(catalogue);
    registerEnemRpc(catalogue);
    registerSimulationsRpc(catalogue);
    registerSimulationPracticeRpc(catalogue);
    registerSimulationCatalogueRpc(catalogue);
    registerSimulationListRpc(catalogue);
    registerSimulationLobbyRpc(catalogue);
    registerSimulationWeeklyRpc(catalogue);
    registerSimulationInvitesRpc(catalogue);
}

} // namespace kelvra::backend
