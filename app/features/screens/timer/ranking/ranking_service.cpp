/*
 * An awaitable cache-clearing step that completes without doing any work.
 */
#include "features/screens/timer/ranking/ranking_service.h"

namespace kelvra {

QCoro::Task<> RankingService::clearCache()
{
    co_return;
}

} // namespace kelvra
