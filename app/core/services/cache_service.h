#pragma once
// The shared second cache layer: JSON values kept in the box "app_cache" with their
// write time and time-to-live, a per-key throttle for forced refreshes and an owner
// guard that empties the box when another account signs in.
//
// Keys of the box: "cache_" + key → {"t": written (ms since the epoch), "l": time-to-live
// (ms), then "d": the value, or "j": its JSON text when the box cannot hold the value};
// "last_refresh_" + key → ms of the last forced refresh; "owner_uid" → the account id.
//
// CacheService objects carry no state: every instance works on the one shared box,
// which the first operation (or warmUp at start-up) opens, moves the cache older
// versions kept in the settings store into, and prunes of expired entries. The box
// store is synchronous, so an opening completes within the first call and concurrent
// first uses cannot start two openings. No operation fails its caller: a broken cache
// behaves as an empty one.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <chrono>
#include <optional>
#include <type_traits>

namespace kelvra {

class Box;

class CacheService {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeToLive{86'400'000};
    static constexpr std::chrono::milliseconds kRefreshThrottle{30'000};
    static constexpr char kBoxName[] = "app_cache";
    static constexpr char kMigratedFlag[] = "cache_migrated_hive_v1";

    QCoro::Task<> set(QString key, Json value, std::chrono::milliseconds duration = kDefaultTimeToLive);

    // The value stored under key, converted by fromJson, or none when it is absent,
    // malformed, older than maxAge (then it is removed) or fromJson throws. The stored
    // time-to-live plays no part here: the caller's maximum age decides.
    template<typename FromJson>
    auto get(QString key, FromJson fromJson, std::chrono::milliseconds maxAge)
        -> QCoro::Task<std::optional<std::invoke_result_t<FromJson &, const Json &>>>
    {
        using T = std::invoke_result_t<FromJson &, const Json &>;
        const std::optional<Json> json = readEntry(key, maxAge);
        if (!json)
            co_return std::nullopt;
        try {
            co_return std::optional<T>(fromJson(*json));
        } catch (...) {
            co_return std::nullopt;
        }
    }

    QCoro::Task<> clear(QString key);
    // Removes every entry; refresh stamps and the owner stay.
    QCoro::Task<> clearAll();
    // Every key of the box, prefixes included; empty on error.
    QCoro::Task<QSet<QString>> getAllKeys();

    QCoro::Task<bool> canRefresh(QString key);
    QCoro::Task<> markRefreshed(QString key);
    QCoro::Task<qint64> getSecondsUntilNextRefresh(QString key);
    QCoro::Task<std::optional<qint64>> getAgeInMinutes(QString key);

    // Opens the box at start-up; errors are ignored (the next use tries again).
    static QCoro::Task<> warmUp();
    // Empties the whole box: entries, refresh stamps and owner (sign-out). Until the next
    // ensureOwner the box takes no writes.
    static QCoro::Task<> wipeAll();
    // Claims the box for uid, emptying it first when it held another account's data.
    static QCoro::Task<> ensureOwner(QString uid);
    // First 16 hexadecimal digits of the SHA-1 of the text's UTF-8: keys from long inputs.
    [[nodiscard]] static QString digest(const QString &text);

private:
    static Box &openBox();
    static void migrateFromPrefs(Box &box);
    static void prune(Box &box);
    static std::optional<Json> readEntry(const QString &key, std::chrono::milliseconds maxAge);
};

} // namespace kelvra
