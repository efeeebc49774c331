/*
 * Keeps each statistics reply in a hash in memory and, when its text is short enough, in the
 * settings store, so that repeated screens can do without a new request. The get methods build a
 * key and go through read, which tries memory, then the store, and copies a stored hit back into
 * memory. The put methods go through write, which stamps both copies with one time. Only room and
 * insights entries are indexed and limited in number; the other kinds end by age or invalidation.
 * The coroutines await nothing slow: the work is done synchronously inside them.
 */
#include "features/screens/simulations/services/simulation_stats_cache.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <exception>

namespace kelvra {

namespace {
// The constant exists for its initialiser, which registers the wipe during static initialisation.
// The cache itself is not built then: instance() is reached only when the step runs.
const bool kSimulationStatsWipeRegistered = AccountDataResets::addLocalWipe(
    LocalWipeStep::simulationStats, "SimulationStatsCache", []() -> QCoro::Task<> {
        SimulationStatsCache::instance().clearMemory();
        co_return;
    });

// Diagnostics of the cache, in debug builds only.
void statsLog(const QString &line)
{
#ifndef NDEBUG
    // Callers build their text before this call, so the cost of formatting remains in builds where
    // the line is dropped.
    qCDebug(lcSimulations).noquote() << line;
#else
    Q_UNUSED(line);
#endif
}

QString statsKey(const char *name)
{
    return QString::fromLatin1(SimulationStatsCache::kKeyPrefix) + QLatin1String(name);
}

// Matches by prefix because analytics and rivals have one entry per period or source, whose full
// keys are not known here.
bool isIndividualKind(const QString &key)
{
    return key.startsWith(statsKey("individual_")) || key.startsWith(statsKey("analytics_")) || key.startsWith(statsKey("rivals_"));
}
} // namespace

SimulationStatsCache &SimulationStatsCache::instance()
{
    // Built on first use. The language makes that construction thread-safe, but m_memory has no
    // lock, so calls must not overlap across threads.
    static SimulationStatsCache cache;
    return cache;
}

QString SimulationStatsCache::individualKey()
{
    return statsKey("individual_30");
}

// A missing part is spelled "all", so each combination gets its own entry: 30 days of source
// "enem" gives "sim_stats_analytics_30_enem", and neither gives "sim_stats_analytics_all_all".
QString SimulationStatsCache::analyticsKey(std::optional<qint64> days, const std::optional<QString> &source)
{
    return statsKey("analytics_") + (days ? QString::number(*days) : QStringLiteral("all")) + u'_'
        + source.value_or(QStringLiteral("all"));
}

QString SimulationStatsCache::rivalsKey(std::optional<qint64> days)
{
    return statsKey("rivals_10_") + (days ? QString::number(*days) : QStringLiteral("all"));
}

QString SimulationStatsCache::insightsKey(const QString &roomId)
{
    return statsKey("insights_") + roomId;
}

QString SimulationStatsCache::roomKey(const QString &roomId)
{
    return statsKey("room_") + roomId;
}

// Fills memory only, with the current time as the save time; the store and the index are not
// touched. The name "room_7" lands under "sim_stats_room_7", the key that roomKey("7") gives.
void SimulationStatsCache::remember(const QString &name, Json reply)
{
    m_memory.insert(QString::fromLatin1(kKeyPrefix) + name, Entry{std::move(reply), Clock::nowMs()});
}

std::optional<Json> SimulationStatsCache::read(const QString &key, std::chrono::seconds freshFor)
{
    const qint64 now = Clock::nowMs();
    const qint64 lifetimeMs = std::chrono::milliseconds(freshFor).count();
    if (auto it = m_memory.find(key); it != m_memory.end()) {
        // With a lifetime of 300 s the limit is 300000 ms: an age of 300000 is a hit, 300001
        // erases the entry and goes on to the store.
        if (now - it->savedAtMs <= lifetimeMs)
            return it->data;
        m_memory.erase(it);
    }
    try {
        SettingsStore &settings = AppStorage::settings();
        const auto text = settings.getString(key);
        if (!text)
            return std::nullopt;
        const auto decoded = parseJson(*text);
        // Thrown to reach the catch below, which logs it and reports a miss.
        if (!decoded)
            throw std::runtime_error("texto que não é JSON");
        // An entry of the wrong shape can never become a hit, so it is removed instead of being
        // parsed again at each read.
        if (!decoded->is_object()) {
            settings.remove(key);
            return std::nullopt;
        }
        // value() returns a temporary; binding it to a const reference keeps it alive to the end
        // of the block.
        const Json &savedAt = decoded->value("saved_at", Json());
        const Json &data = decoded->value("data", Json());
        if (!savedAt.is_number_integer() || !data.is_object()) {
            settings.remove(key);
            return std::nullopt;
        }
        const qint64 savedAtMs = savedAt.get<qint64>();
        if (now - savedAtMs > lifetimeMs) {
            settings.remove(key);
            return std::nullopt;
        }
        // The original save time goes into memory, not the time of this read. An entry stored 200
        // s ago with a lifetime of 300 s therefore has 100 s left, however often it is read.
        m_memory.insert(key, Entry{data, savedAtMs});
        statsLog(QStringLiteral("💾 hit (disco) ") + key);
        return data;
    } catch (const std::exception &e) {
        statsLog(QStringLiteral("⚠️ leitura falhou (%1): %2").arg(key, QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

void SimulationStatsCache::write(const QString &key, Json reply, bool indexed)
{
    const qint64 now = Clock::nowMs();
    // Memory comes first and takes a copy, since the reply is moved into the stored text below. If
    // storing fails or the text is too long, this entry still serves reads.
    m_memory.insert(key, Entry{reply, now});
    try {
        const QString text = toJsonText(Json{{"saved_at", now}, {"data", std::move(reply)}});
        // The length is that of the whole text, with the "saved_at" wrapper, in UTF-16 units.
        // Returning here also skips the index.
        if (text.size() > kStoredTextLimit) {
            statsLog(QStringLiteral("⚠️ entrada grande demais, só em memória (%1)").arg(key));
            return;
        }
        AppStorage::settings().setString(key, text);
        if (indexed)
            touchIndex(key);
    } catch (const std::exception &e) {
        statsLog(QStringLiteral("⚠️ escrita falhou (%1): %2").arg(key, QString::fromUtf8(e.what())));
    }
}

// Moves the key to the end of the index and evicts from the front. With 24 keys listed, a new one
// makes 25 and the first is dropped; rewriting a listed key leaves 24 and drops none. Reads do not
// change the order. Failures of the store are left to the catch in write.
void SimulationStatsCache::touchIndex(const QString &key)
{
    SettingsStore &settings = AppStorage::settings();
    const QString indexKey = QString::fromLatin1(kIndexKey);
    QStringList index = settings.getStringList(indexKey).value_or(QStringList());
    // Removing before appending keeps each key in the list once, which is why removeOne is enough
    // here and in removeKeys.
    index.removeOne(key);
    index.append(key);
    while (index.size() > kIndexLimit) {
        const QString oldest = index.takeFirst();
        m_memory.remove(oldest);
        settings.remove(oldest);
    }
    settings.setStringList(indexKey, index);
}

void SimulationStatsCache::removeWhere(const std::function<bool(const QString &)> &matches, bool wholeMemory)
{
    if (wholeMemory) {
        m_memory.clear();
    } else {
        // erase returns the next valid iterator, so the loop must not advance again after a
        // removal.
        for (auto it = m_memory.begin(); it != m_memory.end();)
            it = matches(it.key()) ? m_memory.erase(it) : std::next(it);
    }
    try {
        SettingsStore &settings = AppStorage::settings();
        const QString indexKey = QString::fromLatin1(kIndexKey);
        for (const QString &key : settings.keys())
            if (key != indexKey && matches(key))
                settings.remove(key);
        QStringList index = settings.getStringList(indexKey).value_or(QStringList());
        index.removeIf(matches);
        settings.setStringList(indexKey, index);
    } catch (const std::exception &e) {
        statsLog(QStringLiteral("⚠️ limpeza falhou: %1").arg(QString::fromUtf8(e.what())));
    }
}

// For keys known in advance: it avoids the scan over all stored keys that removeWhere makes, and
// writes the index once after the loop.
void SimulationStatsCache::removeKeys(const QStringList &keys)
{
    for (const QString &key : keys)
        m_memory.remove(key);
    try {
        SettingsStore &settings = AppStorage::settings();
        const QString indexKey = QString::fromLatin1(kIndexKey);
        QStringList index = settings.getStringList(indexKey).value_or(QStringList());
        for (const QString &key : keys) {
            settings.remove(key);
            index.removeOne(key);
        }
        settings.setStringList(indexKey, index);
    } catch (const std::exception &e) {
        statsLog(QStringLiteral("⚠️ remoção falhou: %1").arg(QString::fromUtf8(e.what())));
    }
}

QCoro::Task<std::optional<Json>> SimulationStatsCache::getIndividual()
{
    co_return read(individualKey(), kIndividualFreshFor);
}

QCoro::Task<> SimulationStatsCache::putIndividual(Json reply)
{
    write(individualKey(), std::move(reply), false);
    co_return;
}

QCoro::Task<std::optional<Json>> SimulationStatsCache::getAnalytics(std::optional<qint64> days, std::optional<QString> source)
{
    co_return read(analyticsKey(days, source), kAnalyticsFreshFor);
}

QCoro::Task<> SimulationStatsCache::putAnalytics(std::optional<qint64> days, std::optional<QString> source, Json reply)
{
    write(analyticsKey(days, source), std::move(reply), false);
    co_return;
}

QCoro::Task<std::optional<Json>> SimulationStatsCache::getRivals(std::optional<qint64> days)
{
    co_return read(rivalsKey(days), kRivalsFreshFor);
}

QCoro::Task<> SimulationStatsCache::putRivals(std::optional<qint64> days, Json reply)
{
    write(rivalsKey(days), std::move(reply), false);
    co_return;
}

QCoro::Task<std::optional<Json>> SimulationStatsCache::getInsights(QString roomId)
{
    co_return read(insightsKey(roomId), kRoomFreshFor);
}

QCoro::Task<> SimulationStatsCache::putInsights(QString roomId, Json reply)
{
    write(insightsKey(roomId), std::move(reply), true);
    co_return;
}

QCoro::Task<std::optional<Json>> SimulationStatsCache::getRoom(QString roomId)
{
    co_return read(roomKey(roomId), kRoomFreshFor);
}

QCoro::Task<> SimulationStatsCache::putRoom(QString roomId, Json reply)
{
    write(roomKey(roomId), std::move(reply), true);
    co_return;
}

QCoro::Task<> SimulationStatsCache::invalidateIndividual()
{
    // These kinds are written unindexed, so only their entries go and the room keys in the index
    // stay.
    removeWhere(isIndividualKind, false);
    co_return;
}

QCoro::Task<> SimulationStatsCache::invalidateRoom(QString roomId)
{
    removeKeys({roomKey(roomId), insightsKey(roomId)});
    co_return;
}

QCoro::Task<> SimulationStatsCache::onSimulationDeleted(std::optional<QString> roomId)
{
    if (roomId)
        co_await invalidateRoom(*roomId);
    co_await invalidateIndividual();
}

QCoro::Task<> SimulationStatsCache::clear()
{
    const QString prefix = QString::fromLatin1(kKeyPrefix);
    // Capturing the local prefix by reference is sound because removeWhere finishes before this
    // coroutine returns.
    removeWhere([&prefix](const QString &key) { return key.startsWith(prefix); }, true);
    co_return;
}

} // namespace kelvra
