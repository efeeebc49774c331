/*
 * Runs the shared cache over one box, where every operation first obtains the box through the same
 * opening step. The first opening moves old entries in from the settings store and then prunes, so
 * later calls find a ready box. Reads judge an entry by its write time and the caller's maximum
 * age; the stored lifetime matters only to pruning. A sign-out empties the box and blocks writes
 * through a process-wide flag, which the next claim by an account lifts. Exceptions are caught
 * inside each operation, and reads then report a miss.
 */
#include "core/services/cache_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "platform/async/clock.h"

#include <QCryptographicHash>
#include <QDebug>

namespace kelvra {

namespace {
const QString kEntryPrefix = QStringLiteral("cache_");
const QString kRefreshPrefix = QStringLiteral("last_refresh_");
const QString kTimestampSuffix = QStringLiteral("_timestamp");
const QString kOwnerKey = QStringLiteral("owner_uid");
const QString kTime = QStringLiteral("t");
const QString kLife = QStringLiteral("l");
const QString kData = QStringLiteral("d");
const QString kJsonText = QStringLiteral("j");

// Null stands for both a missing field and one that is not an integer, so callers need a single
// check.
const qint64 *intField(const BoxMap &entry, const QString &name)
{
    const BoxValue *v = entry.find(name);
    return v ? v->asInt() : nullptr;
}

// Set by a sign-out's wipe until the next sign-in claims the box: replies to requests
// still in flight at the wipe are not kept, so nothing of the account that left
// outlives it. A new process starts with no such request, so the flag is not stored.
bool heldForNoOne = false;

// The entry map with the value itself, or with its JSON text when the box store cannot
// hold the value natively.
BoxMap makeEntry(const Json &value, qint64 writtenMs, qint64 lifeMs, bool timeFirst = true)
{
    BoxValue data;
    bool asText = false;
    try {
        // Some JSON values have no native form in the box. Those are kept as text under another
        // field name, and the reader tells the two forms apart by which field is present.
        data = BoxValue::fromJson(value);
    } catch (const BoxEncodeError &) {
        data = toJsonText(value);
        asText = true;
    }
    const QString &dataKey = asText ? kJsonText : kData;
    if (timeFirst)
        return BoxMap{{kTime, writtenMs}, {kLife, lifeMs}, {dataKey, std::move(data)}};
    return BoxMap{{dataKey, std::move(data)}, {kTime, writtenMs}, {kLife, lifeMs}};
}
} // namespace

Box &CacheService::openBox()
{
    BoxStore &store = AppStorage::boxes();
    const QString name = QLatin1String(kBoxName);
    // An open box is returned untouched, so moving and pruning run only at an opening and the
    // block set by a wipe stays in force.
    if (Box *box = store.box(name))
        return *box;
    store.init();
    Box &box = store.openBox(name);
    heldForNoOne = false; // a store opened afresh has no wipe behind it
    migrateFromPrefs(box);
    // Pruning comes after the move, so old entries that arrive already expired are removed in the
    // same opening.
    prune(box);
    return box;
}

void CacheService::migrateFromPrefs(Box &box)
{
    try {
        SettingsStore &prefs = AppStorage::settings();
        if (prefs.getBool(QLatin1String(kMigratedFlag)) == true)
            return;
        // Every entry is read before any key is removed, so an entry's timestamp key is
        // never gone before the entry itself is moved, whatever the order of the keys.
        std::vector<std::pair<QString, BoxValue>> moved;
        QStringList toRemove;
        const QStringList keys = prefs.keys();
        for (const QString &key : keys) {
            if (key == QLatin1String(kMigratedFlag))
                continue;
            if (key.startsWith(kRefreshPrefix)) {
                // A stamp that is not an integer is not moved, but its key is still removed from
                // the settings.
                if (const auto stamp = prefs.getInt(key))
                    moved.emplace_back(key, *stamp);
                toRemove << key;
            } else if (key.startsWith(kEntryPrefix) && key.endsWith(kTimestampSuffix)) {
                // Timestamp keys share the entries' prefix, so this test must come before the next
                // one, or they would be taken for entries.
                toRemove << key;
            } else if (key.startsWith(kEntryPrefix)) {
                const auto text = prefs.getString(key);
                const auto stamp = prefs.getInt(key + kTimestampSuffix);
                toRemove << key << key + kTimestampSuffix;
                // An entry without its text or its write time cannot be aged, so it is dropped:
                // its keys are already on the removal list.
                if (!text || !stamp)
                    continue;
                if (const auto decoded = parseJson(*text))
                    moved.emplace_back(key, makeEntry(*decoded, *stamp, kDefaultTimeToLive.count(), false));
            }
        }
        // The box is written before the settings are cleared and the flag is set last. If the
        // write throws, the old keys remain and the next opening tries again.
        box.putAll(moved);
        for (const QString &key : std::as_const(toRemove))
            prefs.remove(key);
        prefs.setBool(QLatin1String(kMigratedFlag), true);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Old cache entries not moved:" << e.what();
    }
}

void CacheService::prune(Box &box)
{
    try {
        const qint64 now = Clock::nowMs();
        QStringList expired;
        const QStringList keys = box.keys();
        for (const QString &key : keys) {
            // Refresh stamps and the owner id live in the same box and must survive pruning.
            if (!key.startsWith(kEntryPrefix))
                continue;
            std::optional<BoxValue> value;
            try {
                value = box.get(key);
            } catch (const BoxStoreError &) {
                expired << key; // a value that no longer decodes is as good as gone
                continue;
            }
            const BoxMap *entry = value ? value->asMap() : nullptr;
            if (!entry) {
                expired << key;
                continue;
            }
            const qint64 *t = intField(*entry, kTime);
            const qint64 *l = intField(*entry, kLife);
            // Expired means strictly older than the lifetime: written at 1000 with a lifetime of
            // 500, an entry stays at 1500 and goes at 1501. One that lacks either number is left
            // in place here.
            if (t && l && *l < now - *t)
                expired << key;
        }
        box.removeAll(expired);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Cache prune failed:" << e.what();
    }
}

QCoro::Task<> CacheService::set(QString key, Json value, std::chrono::milliseconds duration)
{
    try {
        Box &box = openBox();
        // The flag is tested after the box is obtained, because a fresh opening resets it. While
        // it is set, the write is dropped silently.
        if (heldForNoOne)
            co_return;
        box.put(kEntryPrefix + key, makeEntry(value, Clock::nowMs(), duration.count()));
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Cache write dropped:" << e.what();
    }
    co_return;
}

std::optional<Json> CacheService::readEntry(const QString &key, std::chrono::milliseconds maxAge)
{
    try {
        Box &box = openBox();
        const QString entryKey = kEntryPrefix + key;
        const auto value = box.get(entryKey);
        const BoxMap *entry = value ? value->asMap() : nullptr;
        if (!entry)
            return std::nullopt;
        const qint64 *t = intField(*entry, kTime);
        // An entry exactly as old as the limit still counts: with a limit of 60000 ms, an age of
        // 60000 is served and 60001 is removed. An entry without a write time is treated as too
        // old.
        if (!t || maxAge.count() < Clock::nowMs() - *t) {
            box.remove(entryKey);
            return std::nullopt;
        }
        // The text form is looked for first. Text that does not parse gives none, which the caller
        // sees as a miss.
        if (const BoxValue *text = entry->find(kJsonText)) {
            if (!text->isString())
                return std::nullopt;
            return parseJson(*text->asString());
        }
        const BoxValue *data = entry->find(kData);
        // An entry with neither field yields a default Json rather than a miss, and the caller's
        // converter decides what to make of it.
        return data ? data->toJson() : Json();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QCoro::Task<> CacheService::clear(QString key)
{
    try {
        openBox().remove(kEntryPrefix + key);
    } catch (const std::exception &) {
    }
    co_return;
}

QCoro::Task<> CacheService::clearAll()
{
    try {
        Box &box = openBox();
        QStringList entries;
        for (const QString &key : box.keys()) {
            if (key.startsWith(kEntryPrefix))
                entries << key;
        }
        // The keys are gathered first and removed in one call, so the box is not changed while its
        // keys are being walked.
        box.removeAll(entries);
    } catch (const std::exception &) {
    }
    co_return;
}

QCoro::Task<QSet<QString>> CacheService::getAllKeys()
{
    QSet<QString> keys;
    try {
        const QStringList all = openBox().keys();
        keys = QSet<QString>(all.begin(), all.end());
    } catch (const std::exception &) {
        keys.clear();
    }
    co_return keys;
}

QCoro::Task<bool> CacheService::canRefresh(QString key)
{
    bool allowed = true;
    try {
        const auto stamp = openBox().get(kRefreshPrefix + key);
        // Without a usable stamp the refresh stays allowed. With one, it is allowed from 30000 ms
        // on: 29999 ms after the stamp is still too early.
        if (const qint64 *ms = stamp ? stamp->asInt() : nullptr)
            allowed = Clock::nowMs() - *ms >= kRefreshThrottle.count();
    } catch (const std::exception &) {
        allowed = true;
    }
    co_return allowed;
}

QCoro::Task<> CacheService::markRefreshed(QString key)
{
    try {
        Box &box = openBox();
        // Stamps obey the same block as entries, so a refresh that finishes after a sign-out
        // leaves no trace in the emptied box.
        if (heldForNoOne)
            co_return;
        box.put(kRefreshPrefix + key, Clock::nowMs());
    } catch (const std::exception &) {
    }
    co_return;
}

QCoro::Task<qint64> CacheService::getSecondsUntilNextRefresh(QString key)
{
    qint64 seconds = 0;
    try {
        const auto stamp = openBox().get(kRefreshPrefix + key);
        if (const qint64 *ms = stamp ? stamp->asInt() : nullptr) {
            const qint64 remaining = *ms + kRefreshThrottle.count() - Clock::nowMs();
            // Milliseconds are cut down to whole seconds: 10000 ms after the stamp, 20000 remain
            // and the result is 20. A wait that is over gives 0, not a negative number.
            seconds = remaining > 0 ? remaining / 1000 : 0;
        }
    } catch (const std::exception &) {
        seconds = 0;
    }
    co_return seconds;
}

QCoro::Task<std::optional<qint64>> CacheService::getAgeInMinutes(QString key)
{
    std::optional<qint64> minutes;
    try {
        const auto value = openBox().get(kEntryPrefix + key);
        const BoxMap *entry = value ? value->asMap() : nullptr;
        if (const qint64 *t = entry ? intField(*entry, kTime) : nullptr)
            minutes = (Clock::nowMs() - *t) / 60000;
    } catch (const std::exception &) {
        minutes.reset();
    }
    co_return minutes;
}

QCoro::Task<> CacheService::warmUp()
{
    try {
        (void)openBox();
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Cache box could not be opened:" << e.what();
    }
    co_return;
}

QCoro::Task<> CacheService::wipeAll()
{
    try {
        openBox().clear();
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Cache wipe failed:" << e.what();
    }
    // This stands after the try block for two reasons: obtaining the box may open it afresh and
    // reset the flag, and writes must be blocked even when the clearing failed.
    heldForNoOne = true;
    co_return;
}

QCoro::Task<> CacheService::ensureOwner(QString uid)
{
    if (uid.isEmpty())
        co_return;
    // An empty id returns above without lifting the block, so only a real account reopens the box
    // for writes.
    heldForNoOne = false;
    try {
        Box &box = openBox();
        const auto owner = box.get(kOwnerKey);
        const QString *stored = owner ? owner->asString() : nullptr;
        if (stored && *stored == uid)
            co_return;
        // A box with no recorded owner is claimed with its contents, for instance entries just
        // moved from the settings. Only a different stored id empties it.
        if (stored)
            box.clear();
        // The owner is written after the clearing, which would otherwise erase it along with the
        // entries.
        box.put(kOwnerKey, uid);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Cache owner check failed:" << e.what();
    }
}

QString CacheService::digest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace kelvra
