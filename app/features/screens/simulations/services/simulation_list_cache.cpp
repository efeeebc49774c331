/*
 * Keeps list pages in one hash, each with the moment it was stored, which get compares with the
 * clock. The methods that report a change remove their keys before emitting pagesDropped, so a
 * listener that reads again at once misses the cache. The account wipe is registered during static
 * initialisation and uses the silent forgetAll.
 */
#include "features/screens/simulations/services/simulation_list_cache.h"

#include "core/supabase/account_data_resets.h"
#include "core/user/services/own_numbers.h"
#include "platform/async/clock.h"

namespace kelvra {

namespace {
// The next account on this run must not see the previous one's lists.
const bool kSimulationListWipeRegistered = AccountDataResets::addLocalWipe(
    LocalWipeStep::simulationLists, "SimulationListCache", []() -> QCoro::Task<> {
        SimulationListCache::instance().forgetAll();
        co_return;
    });
} // namespace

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
    // An ongoing page read after exactly 30000 ms is still served; at 30001 ms it is removed.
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

void SimulationListCache::onSimulationFinished()
{
    m_entries.remove(QStringLiteral("ongoing"));
    m_entries.remove(QStringLiteral("finished"));
    Q_EMIT pagesDropped();
    OwnNumbers::noteActivity(); // the week's exams on the Today and practice pages
}

void SimulationListCache::onAnswersSaved()
{
    // The finished page stays, since saving answers does not finish an exam.
    m_entries.remove(QStringLiteral("ongoing"));
    Q_EMIT pagesDropped();
}

void SimulationListCache::clearMemory()
{
    m_entries.clear();
    Q_EMIT pagesDropped();
}

} // namespace kelvra

#include "moc_simulation_list_cache.cpp"
