#pragma once
// Weekly rankings. This form only owns the cache that the root clears.

#include <QCoroTask>

namespace kelvra {

class RankingService {
public:
    static QCoro::Task<> clearCache();
};

} // namespace kelvra
