#pragma once
// Statistics replies of the simulation screens, kept in memory and as settings-store
// entries "sim_stats_<name>" ({"saved_at": ms, "data": reply}); the per-room entries are
// listed in the string list "sim_stats_index". This form holds the memory side and the
// clears; the reads and writes come with the statistics screens.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

namespace kelvra {

class SimulationStatsCache {
public:
    static constexpr char kKeyPrefix[] = "sim_stats_";
    static constexpr char kIndexKey[] = "sim_stats_index";

    static SimulationStatsCache &instance();

    // Memory and every stored entry; the index remains, empty.
    QCoro::Task<> clear();
    // Memory only; the stored copies stay (the sign-out wipe clears the store itself).
    void clearMemory() { m_memory.clear(); }

    // The memory entry of a name (without the prefix), for the readers and tests.
    void remember(const QString &name, Json entry) { m_memory.insert(name, std::move(entry)); }
    [[nodiscard]] bool holds(const QString &name) const { return m_memory.contains(name); }

private:
    SimulationStatsCache() = default;
    QHash<QString, Json> m_memory;
};

} // namespace kelvra
