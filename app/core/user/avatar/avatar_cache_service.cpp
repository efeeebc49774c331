/*
 * Answers avatar requests from memory first, then from the settings store, and last from the
 * backend. A miss in both joins a pending batch through enqueue; flushNow hands the batch to
 * runBatch, and settle wakes the waiting fetchAndCache calls, which fill both caches. Saving and
 * removing go the other way: the profile row is written first and the local copies follow only if
 * that worked. The memory map is shared by own and other entries, but only ids in m_order can be
 * pushed out.
 */
#include "core/user/avatar/avatar_cache_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

using backend_client::QueryResult;

bool AvatarCacheService::Entry::isExpired() const
{
    // An entry exactly 1,800,000 ms old is still valid; it expires one millisecond later.
    return Clock::nowMs() - storedAtMs > kMemoryLifetimeMs;
}

AvatarCacheService &AvatarCacheService::instance()
{
    static AvatarCacheService service;
    return service;
}

AvatarCacheService::AvatarCacheService()
{
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchWindowMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &AvatarCacheService::flushNow);
}

void AvatarCacheService::resetForTests()
{
    m_batchTimer.stop();
    m_memory.clear();
    m_order.clear();
    m_pending.clear();
    m_pendingOrder.clear();
}

QCoro::Task<Json> AvatarCacheService::getConfigForUser(QString userId)
{
    // The own id takes its own path so that it is not entered in m_order, where it could be
    // evicted.
    if (userId == SupabaseBackend::currentUserId())
        co_return co_await getOwnConfig();
    if (const auto it = m_memory.constFind(userId); it != m_memory.constEnd() && !it->isExpired()) {
        Json config = it->config;
        // Moves the id to the recently used end. An id that was the own one under an earlier
        // sign-in is not in the list yet and enters it here. The entry's age is not renewed by a
        // hit.
        m_order.removeOne(userId);
        m_order.append(userId);
        co_return config;
    }
    // An expired memory entry is refilled from the store while the stored record is within its 7
    // days, so the backend is asked only when neither has a usable copy.
    if (auto stored = loadFromStore(userId)) {
        storeOther(userId, *stored);
        co_return *stored;
    }
    co_return co_await fetchAndCache(userId, false);
}

QCoro::Task<Json> AvatarCacheService::getOwnConfig()
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return Json::object();
    if (const auto it = m_memory.constFind(uid); it != m_memory.constEnd() && !it->isExpired()) {
        Json config = it->config;
        co_return config;
    }
    if (auto stored = loadFromStore(uid)) {
        storeOwn(uid, *stored);
        co_return *stored;
    }
    co_return co_await fetchAndCache(uid, true);
}

QCoro::Task<Json> AvatarCacheService::fetchAndCache(QString userId, bool own)
{
    // The shared pointer keeps the outcome alive after flushNow has emptied m_pending.
    const std::shared_ptr<Pending> pending = enqueue(userId);
    // If the batch has already been settled, its signal is gone and waiting for it would never
    // end.
    if (!pending->done)
        (void)co_await waitForSignal(&pending->notifier, &AsyncNotifier::finished);
    // Two levels of optional: the outer one says whether the batch answered, the inner one is
    // empty when it failed.
    if (!pending->value || !*pending->value)
        co_return Json::object(); // the batch failed: nothing kept, the next request asks again
    // A user without a row arrives here as {} and is cached like any other, so a missing avatar is
    // not asked for on each view.
    Json config = **pending->value;
    if (own)
        storeOwn(userId, config);
    else
        storeOther(userId, config);
    saveToStore(userId, config);
    co_return config;
}

std::shared_ptr<AvatarCacheService::Pending> AvatarCacheService::enqueue(const QString &userId)
{
    // A second request for an id still waiting to be sent shares the first one's outcome and adds
    // nothing to the batch.
    if (auto it = m_pending.constFind(userId); it != m_pending.constEnd())
        return *it;
    auto pending = std::make_shared<Pending>();
    m_pending.insert(userId, pending);
    m_pendingOrder.append(userId);
    // The 200th id sends the batch at once. The local pointer stays valid although flushNow clears
    // the map.
    if (m_pendingOrder.size() >= kMaxBatch)
        flushNow();
    else if (!m_batchTimer.isActive())
        m_batchTimer.start(); // later ids do not restart it: a batch leaves 25 ms after its first
    return pending;
}

void AvatarCacheService::flushNow()
{
    // Also reached when the batch is full; a timer left running would cut the next batch's 25 ms
    // short.
    m_batchTimer.stop();
    if (m_pendingOrder.isEmpty())
        return;
    // Both containers are emptied before the call starts, so ids that arrive during it gather in a
    // new batch. They must be taken together, since settle finds each id's outcome in the map.
    QStringList ids = std::exchange(m_pendingOrder, {});
    QHash<QString, std::shared_ptr<Pending>> pending = std::exchange(m_pending, {});
    fireAndForget(runBatch(std::move(ids), std::move(pending)), "avatar batch");
}

namespace {
// user_id → configuration of a reply (null reads as no rows); a reply of another shape
// throws, failing the whole batch.
QHash<QString, Json> rowsOf(const Json &reply)
{
    QHash<QString, Json> found;
    if (reply.is_null())
        return found;
    if (!reply.is_array())
        throw std::runtime_error("get_public_avatars: the reply is not a list");
    for (const Json &row : reply) {
        if (!row.is_object() || !row.contains("user_id") || !row["user_id"].is_string())
            throw std::runtime_error("get_public_avatars: a row without user_id");
        // A missing avatar_config reads as null and so becomes {}. If a user_id occurs twice, the
        // later row wins.
        const Json config = row.value("avatar_config", Json());
        if (config.is_object())
            found.insert(row["user_id"].get<QString>(), config);
        else if (config.is_null())
            found.insert(row["user_id"].get<QString>(), Json::object());
        else
            throw std::runtime_error("get_public_avatars: avatar_config is not an object");
    }
    return found;
}
} // namespace

QCoro::Task<> AvatarCacheService::runBatch(QStringList ids, QHash<QString, std::shared_ptr<Pending>> pending)
{
    QHash<QString, Json> found;
    bool failed = false;
    try {
        Json params = Json::object();
        params["p_user_ids"] = ids;
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_public_avatars"), std::move(params));
        found = rowsOf(reply);
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ avatar configurations not fetched:" << e.what();
        failed = true;
    }
    // Settling follows the try block on both paths, because waiters left without a signal after a
    // failure would hang.
    if (failed)
        settle(ids, pending, nullptr);
    else
        settle(ids, pending, &found);
}

// Every id of the batch gets its row's configuration ({} without a row), or none when
// the batch failed (found null).
void AvatarCacheService::settle(const QStringList &ids, const QHash<QString, std::shared_ptr<Pending>> &pending,
                                const QHash<QString, Json> *found)
{
    for (const QString &id : ids) {
        const auto p = pending.value(id);
        if (!p)
            continue;
        if (found)
            p->value.emplace(found->value(id, Json::object()));
        else
            p->value.emplace(std::nullopt);
        // Set before the signal, so a caller that looks only afterwards sees the result instead of
        // waiting.
        p->done = true;
        Q_EMIT p->notifier.finished();
    }
}

std::optional<Json> AvatarCacheService::loadFromStore(const QString &userId)
{
    const QString key = QLatin1String(kStoreKeyPrefix) + userId;
    const auto text = AppStorage::settings().getString(key);
    if (!text)
        return std::nullopt;
    // Text that does not parse, or a record without an integer time, counts as not stored; it
    // stays until the next save overwrites it.
    const auto record = parseJson(*text);
    if (!record || !record->is_object() || !record->contains("t") || !(*record)["t"].is_number_integer())
        return std::nullopt;
    // Age is counted from the save: beyond 604,800,000 ms the record is deleted, and the caller
    // goes on to the backend.
    if (Clock::nowMs() - (*record)["t"].get<qint64>() > kStoreLifetimeMs) {
        AppStorage::settings().remove(key);
        return std::nullopt;
    }
    const Json &config = record->value("c", Json());
    if (!config.is_object())
        return std::nullopt;
    return config;
}

void AvatarCacheService::saveToStore(const QString &userId, const Json &config)
{
    Json record = Json::object();
    record["c"] = config;
    record["t"] = Clock::nowMs();
    AppStorage::settings().setString(QLatin1String(kStoreKeyPrefix) + userId, toJsonText(record));
}

void AvatarCacheService::storeOther(const QString &userId, const Json &config)
{
    // Without this a repeated id would stand in the list twice, and its older position would evict
    // the fresh entry early.
    m_order.removeOne(userId);
    m_memory.remove(userId);
    m_order.append(userId);
    m_memory.insert(userId, Entry{config, Clock::nowMs()});
    // With 200 ids held, a new one makes 201 and the first, least recently used, is dropped.
    while (m_order.size() > kMaxOthers)
        m_memory.remove(m_order.takeFirst());
}

void AvatarCacheService::storeOwn(const QString &userId, const Json &config)
{
    // The id may be listed from a time when another account was signed in; left there, it could be
    // evicted.
    m_order.removeOne(userId); // the own entry lives outside the order list
    m_memory.insert(userId, Entry{config, Clock::nowMs()});
}

// The update asks for the row back: a filter that matched nothing (no row, or a policy)
// changes nothing and must not read as saved.
QCoro::Task<bool> AvatarCacheService::writeOwnRow(QString userId, Json config)
{
    try {
        Json values = Json::object();
        values["avatar_config"] = std::move(config);
        auto query = SupabaseBackend::client().from(QStringLiteral("user_profiles"));
        query.update(values).eq(QStringLiteral("user_id"), userId).select(QStringLiteral("user_id"));
        const QueryResult result = co_await query.execute();
        co_return result.data.is_array() && !result.data.empty();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ avatar configuration not saved:" << e.what();
    }
    co_return false;
}

QCoro::Task<bool> AvatarCacheService::saveOwnConfig(Json config)
{
    // Read once before the await, so the row and the local copies belong to the same account even
    // if the session changes meanwhile.
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty() || !config.is_object())
        co_return false;
    if (!co_await writeOwnRow(uid, config))
        co_return false;
    storeOwn(uid, config);
    saveToStore(uid, config);
    co_return true;
}

QCoro::Task<bool> AvatarCacheService::removeOwnAvatar()
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return false;
    // The row stays and gets an empty object, the same value that stands for no avatar elsewhere.
    if (!co_await writeOwnRow(uid, Json::object()))
        co_return false;
    // Dropping both copies makes the next getOwnConfig ask the backend again.
    m_memory.remove(uid);
    AppStorage::settings().remove(QLatin1String(kStoreKeyPrefix) + uid);
    co_return true;
}

} // namespace kelvra

#include "moc_avatar_cache_service.cpp"
