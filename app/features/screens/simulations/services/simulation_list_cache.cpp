#include "features/screens/simulations/services/simulation_list_cache.h"

#include "platform/async/clock.h"

namespace kelvra {

SimulationListCache &SimulationListCache::instance()
{
    static SimulationListCache cache;
    return cache;
}

std::optional<SimulationListResult> SimulationListCache::get(const QString &key)
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return std::nullopt;
    const auto lifetime = key == QLatin1String("ongoing") ? kOngoingFreshFor : kFreshFor;
    if (it->storedAt.msecsTo(Clock::now()) > std::chrono::milliseconds(lifetime).count()) {
        m_entries.remove(key);
        return std::nullopt;
    }
    return it->result;
}

void SimulationListCache::put(const QString &key, SimulationListResult result)
{
    m_entries.insert(key, Entry{std::move(result), Clock::now()});
}

} // namespace kelvra
