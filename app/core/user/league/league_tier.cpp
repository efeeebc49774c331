/*
 * Turns a level into a league by testing rising upper bounds, so the first match wins; zero and
 * negative levels give bronze.
 */
#include "core/user/league/league_tier.h"

namespace kelvra {

LeagueTier tierForLevel(int level)
{
    if (level < 5)
        return LeagueTier::bronze;
    if (level < 10)
        return LeagueTier::prata;
    if (level < 18)
        return LeagueTier::ouro;
    if (level < 30)
        return LeagueTier::platina;
    if (level < 50)
        return LeagueTier::diamante;
    return LeagueTier::mestre;
}

} // namespace kelvra
