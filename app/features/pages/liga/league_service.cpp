#include "features/pages/liga/league_service.h"

namespace kelvra {

QCoro::Task<> LeagueService::clearCache()
{
    co_return;
}

} // namespace kelvra
