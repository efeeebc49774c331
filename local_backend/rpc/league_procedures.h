#pragma once
// The league module's parts, registered together by registerLeagueRpc: the private
// leagues' tables and procedures, and the seeded students with their daily XP.

namespace kelvra::backend {

class ApiCatalogue;

void registerPrivateLeagueRpc(ApiCatalogue &catalogue);
void registerLeagueSeed(ApiCatalogue &catalogue);

} // namespace kelvra::backend
