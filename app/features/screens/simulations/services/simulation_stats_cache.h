#pragma once
// Statistics replies of the simulation screens kept as they came, in memory over the
// settings store, where each is the text {"saved_at": ms, "data": reply} under its key
// "sim_stats_<name>". Each kind has its lifetime, counted from the first save (an age
// equal to it is still fresh). Per-room entries are listed in "sim_stats_index", oldest
// write first, at most 24; writing a 25th drops the oldest everywhere. A reply whose
// stored text would pass 196608 characters lives in memory only. Nothing here fails
// towards the caller: a failure is a miss, or a memory-only entry.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace kelvra {

class SimulationStatsCache {
public:
    static constexpr char kKeyPrefix[] = "sim_stats_";
    static constexpr char kIndexKey[] = "sim_stats_index";
    static constexpr int kIndexLimit = 24;
    static constexpr qsizetype kStoredTextLimit = 196608;
    static constexpr std::chrono::seconds kIndividualFreshFor{300};
    static constexpr std::chrono::seconds kAnalyticsFreshFor{900};
    static constexpr std::chrono::seconds kRivalsFreshFor{900};
    static constexpr std::chrono::seconds kRoomFreshFor{21600};

    static SimulationStatsCache &instance();

    QCoro::Task<std::optional<Json>> getIndividual();
    QCoro::Task<> putIndividual(Json reply);
    QCoro::Task<std::optional<Json>> getAnalytics(std::optional<qint64> days, std::optional<QString> source);
    QCoro::Task<> putAnalytics(std::optional<qint64> days, std::optional<QString> source, Json reply);
    QCoro::Task<std::optional<Json>> getRivals(std::optional<qint64> days);
    QCoro::Task<> putRivals(std::optional<qint64> days, Json reply);
    QCoro::Task<std::optional<Json>> getInsights(QString roomId);
    QCoro::Task<> putInsights(QString roomId, Json reply);
    QCoro::Task<std::optional<Json>> getRoom(QString roomId);
    QCoro::Task<> putRoom(QString roomId, Json reply);

    // The individual, analytics and rivals entries, everywhere (an exam was handed in or
    // closed, a results screen loaded).
    QCoro::Task<> invalidateIndividual();
    // One room's statistics and insights, everywhere and from the index.
    QCoro::Task<> invalidateRoom(QString roomId);
    // A deleted simulation: its room's entries when known, then the individual ones.
    QCoro::Task<> onSimulationDeleted(std::optional<QString> roomId);
    // Memory and every stored entry; the index remains, empty.
    QCoro::Task<> clear();
    // Memory only; the sign-out wipe clears the settings store itself.
    void clearMemory() { m_memory.clear(); }

    // Keys, for the tests and the readers above.
    [[nodiscard]] static QString individualKey();
    [[nodiscard]] static QString analyticsKey(std::optional<qint64> days, const std::optional<QString> &source);
    [[nodiscard]] static QString rivalsKey(std::optional<qint64> days);
    [[nodiscard]] static QString insightsKey(const QString &roomId);
    [[nodiscard]] static QString roomKey(const QString &roomId);

    // The memory entry of a name (the key without its prefix).
    void remember(const QString &name, Json reply);
    [[nodiscard]] bool holds(const QString &name) const { return m_memory.contains(QString::fromLatin1(kKeyPrefix) + name); }

private:
    SimulationStatsCache() = default;

    struct Entry {
        Json data;
        qint64 savedAtMs = 0;
    };

    std::optional<Json> read(const QString &key, std::chrono::seconds freshFor);
    void write(const QString &key, Json reply, bool indexed);
    void touchIndex(const QString &key);
    void removeWhere(const std::function<bool(const QString &)> &matches, bool wholeMemory);
    void removeKeys(const QStringList &keys);

    QHash<QString, Entry> m_memory;
};

} // namespace kelvra
