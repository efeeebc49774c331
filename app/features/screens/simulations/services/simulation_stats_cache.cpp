#include "features/screens/simulations/services/simulation_stats_cache.h"

#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"

#include <QDebug>
#include <exception>

namespace kelvra {

namespace {
const bool kSimulationStatsWipeRegistered = AccountDataResets::addLocalWipe(
    LocalWipeStep::simulationStats, "SimulationStatsCache", []() -> QCoro::Task<> {
        SimulationStatsCache::instance().clearMemory();
        co_return;
    });
} // namespace

SimulationStatsCache &SimulationStatsCache::instance()
{
    static SimulationStatsCache cache;
    return cache;
}

QCoro::Task<> SimulationStatsCache::clear()
{
    m_memory.clear();
    try {
        SettingsStore &settings = AppStorage::settings();
        const QString prefix = QString::fromLatin1(kKeyPrefix);
        const QString index = QString::fromLatin1(kIndexKey);
        const QStringList keys = settings.keys();
        for (const QString &key : keys)
            if (key.startsWith(prefix) && key != index)
                settings.remove(key);
        // Whatever the index listed is gone now.
        settings.setStringList(index, {});
    } catch (const std::exception &e) {
        qWarning() << "SimulationStatsCache.clear:" << e.what();
    }
    co_return;
}

} // namespace kelvra
