#include "features/screens/simulations/models/discipline_score.h"

namespace kelvra {

int DisciplineScore::pct() const
{
    if (total < 1)
        return 0;
    // In integers, so that an exact half (1 of 8 is 12.5) always rounds up.
    const long long num = 200LL * correct;
    const long long den = 2LL * total;
    return int(num >= 0 ? (num + total) / den : -((-num + total) / den));
}

} // namespace kelvra
