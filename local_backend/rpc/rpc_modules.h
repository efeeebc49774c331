#pragma once
// Each subsystem registers its tables, procedures and seed steps from its own file
// here; registerAllModules calls every one of them once per backend.

namespace kelvra::backend {

class ApiCatalogue;

void registerSystemRpc(ApiCatalogue &catalogue);
void registerSessionServicesRpc(ApiCatalogue &catalogue);
void registerUserCoreRpc(ApiCatalogue &catalogue);
void registerGuardianRpc(ApiCatalogue &catalogue);
void registerAchievementsRpc(ApiCatalogue &catalogue);
// The achievements each student's stored history reaches, held once every seed has run.
void registerAchievementHoldings(ApiCatalogue &catalogue);
void registerModerationRpc(ApiCatalogue &catalogue);
void registerAdminDialogsRpc(ApiCatalogue &catalogue);
void registerAnnouncementsRpc(ApiCatalogue &catalogue);
void registerReportsRpc(ApiCatalogue &catalogue);
void registerOnboardingRpc(ApiCatalogue &catalogue);
void registerStudyCycleRpc(ApiCatalogue &catalogue);
void registerQuestionBankRpc(ApiCatalogue &catalogue);
void registerEnemRpc(ApiCatalogue &catalogue);
void registerSimulationsRpc(ApiCatalogue &catalogue);
void registerSimulationPracticeRpc(ApiCatalogue &catalogue);
void registerSimulationCatalogueRpc(ApiCatalogue &catalogue);
void registerSimulationListRpc(ApiCatalogue &catalogue);
void registerSimulationLobbyRpc(ApiCatalogue &catalogue);
void registerSimulationStatsRpc(ApiCatalogue &catalogue);
void registerSimulationAnalyticsRpc(ApiCatalogue &catalogue);
void registerSimulationWeeklyRpc(ApiCatalogue &catalogue);
void registerSimulationInvitesRpc(ApiCatalogue &catalogue);
void registerTimerRpc(ApiCatalogue &catalogue);
void registerTimerActivitiesRpc(ApiCatalogue &catalogue);
void registerLeagueRpc(ApiCatalogue &catalogue);
void registerProfileRpc(ApiCatalogue &catalogue);
void registerAiHostRpc(ApiCatalogue &catalogue);
void registerTodayRpc(ApiCatalogue &catalogue);

void registerAllModules(ApiCatalogue &catalogue);

} // namespace kelvra::backend
