#pragma once
// Leagues. This form only owns the cache that the root clears.

#include <QCoroTask>

namespace kelvra {

class LeagueService {
public:
    static QCoro::Task<> clearCache();
};

} // namespace kelvra
