/*
 * Keeps profile replies as JSON text in the settings store, each wrapped in an object that holds
 * the reply under "data" and its time under "cached_at". Writes pass through isCacheable, which
 * refuses replies that carry no profile; reads unwrap the entry, judge its age by the caller's
 * policy and remove what is expired or damaged. The class has no state of its own, so the store is
 * the single copy.
 */
#include "features/user/profile/services/profile_cache_service.h"

#include "core/db/app_storage.h"
#include "platform/async/clock.h"

namespace kelvra {

CacheFreshness CachePolicy::evaluate(const QDateTime &cachedAt) const
{
    // With bounds of 60 s and 3600 s, 59999 ms is fresh, 60000 ms is stale and 3600000 ms is
    // expired. A stamp later than the clock gives a negative age and counts as fresh.
    const qint64 ageMs = cachedAt.msecsTo(Clock::now());
    if (ageMs < std::chrono::milliseconds(m_fresh).count())
        return CacheFreshness::fresh;
    if (ageMs < std::chrono::milliseconds(m_stale).count())
        return CacheFreshness::stale;
    return CacheFreshness::expired;
}

ProfileCacheService &ProfileCacheService::instance()
{
    static ProfileCacheService service;
    return service;
}

QString ProfileCacheService::entryKey(const QString &kind, const QString &key)
{
    // "showcase" and "ana" give "profile_cache_v2_showcase_ana". The key is used as passed, so
    // callers must lower-case it first or the same user gets two entries.
    return QString::fromLatin1(kEntryPrefix) + kind + QLatin1Char('_') + key;
}

bool ProfileCacheService::isCacheable(const Json &reply)
{
    if (!reply.is_object() || reply.empty())
        return false;
    if (reply.contains("found") && !(reply["found"].is_boolean() && reply["found"].get<bool>()))
        return false;
    return !reply.contains("error");
}

void ProfileCacheService::write(const QString &kind, const QString &key, const Json &reply)
{
    if (!isCacheable(reply))
        return;
    Json entry = Json::object();
    // Local time in this format carries no offset, and read parses it back as local time, so the
    // two must change together.
    entry["cached_at"] = Clock::now().toLocalTime().toString(Qt::ISODateWithMs);
    entry["data"] = reply;
    AppStorage::settings().setString(entryKey(kind, key), toJsonText(entry));
}

void ProfileCacheService::writeOtherProfile(const QString &key, const Json &reply)
{
    write(kShowcase, key, reply);
    SettingsStore &store = AppStorage::settings();
    const QString listKey = QString::fromLatin1(kRecencyKey);
    QStringList names = store.getStringList(listKey).value_or(QStringList());
    // Taking the name out before appending keeps it unique and makes the list run from oldest to
    // newest. From a, b, c, d, e, writing b gives a, c, d, e, b and removes nothing; writing f
    // instead makes six names, so a goes with both its entries.
    names.removeAll(key);
    names.append(key);
    while (names.size() > kOtherProfilesKept) {
        const QString oldest = names.takeFirst();
        removeEntry(kShowcase, oldest);
        removeEntry(kBreakdown, oldest);
    }
    store.setStringList(listKey, names);
}

std::optional<CachedPayload> ProfileCacheService::read(const QString &kind, const QString &key, const CachePolicy &policy)
{
    SettingsStore &store = AppStorage::settings();
    const QString storeKey = entryKey(kind, key);
    if (!store.contains(storeKey))
        return std::nullopt;
    const std::optional<QString> text = store.getString(storeKey);
    const std::optional<Json> entry = text ? parseJson(*text) : std::nullopt;
    // A key whose value is no string, doesn't parse or isn't an object ends up here alike, and is
    // removed so that later reads find nothing.
    if (!entry || !entry->is_object()) {
        store.remove(storeKey);
        return std::nullopt;
    }
    const auto stamp = entry->find("cached_at");
    if (stamp == entry->end() || stamp->is_null())
        return std::nullopt; // kept: only its time is unreadable
    if (!stamp->is_string()) {
        store.remove(storeKey);
        return std::nullopt;
    }
    const QDateTime cachedAt = QDateTime::fromString(stamp->get<QString>(), Qt::ISODateWithMs);
    if (!cachedAt.isValid())
        return std::nullopt;
    const CacheFreshness freshness = policy.evaluate(cachedAt);
    if (freshness == CacheFreshness::expired) {
        store.remove(storeKey);
        return std::nullopt;
    }
    const auto data = entry->find("data");
    if (data == entry->end() || !data->is_object()) {
        store.remove(storeKey);
        return std::nullopt;
    }
    return CachedPayload{*data, cachedAt, freshness};
}

void ProfileCacheService::invalidateUser(const QString &key)
{
    removeEntry(kShowcase, key);
    removeEntry(kBreakdown, key);
}

void ProfileCacheService::clearAll()
{
    SettingsStore &store = AppStorage::settings();
    const QString prefix = QString::fromLatin1(kKeyPrefix);
    // The keys are taken as a list first, so removing entries doesn't disturb the loop.
    const QStringList keys = store.keys();
    for (const QString &k : keys)
        if (k.startsWith(prefix))
            store.remove(k);
}

void ProfileCacheService::removeEntry(const QString &kind, const QString &key)
{
    AppStorage::settings().remove(entryKey(kind, key));
}

} // namespace kelvra
