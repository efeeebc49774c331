/*
 * Reads the focus sessions saved on the device and returns them ordered by start, newest first.
 */
#include "features/screens/timer/services/timer_cache_service.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"

#include <QDebug>
#include <algorithm>

namespace kelvra {

std::vector<TimerSessionEntry> TimerCacheService::getSessions() const
{
    std::vector<TimerSessionEntry> sessions;
    try {
        sessions = HiveDB::instance().sessions().records<TimerSessionEntry>();
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ the saved focus sessions cannot be read:" << e.what();
        return {};
    }
    // The strict > is what std::sort requires. Sessions with equal starts may come out in either
    // order, since the sort is not stable.
    std::sort(sessions.begin(), sessions.end(),
              [](const TimerSessionEntry &a, const TimerSessionEntry &b) { return a.startedAt > b.startedAt; });
    return sessions;
}

} // namespace kelvra
