#pragma once
// Raw profile replies kept in the settings store so that a profile opens at once from disk:
// the showcase and the performance breakdown of a user, each under the lower-cased username.
// Other users' showcases are bounded by a recency list of five usernames (the signed-in
// user's own entries never enter it). Freshness is the caller's: every read takes a policy.
// Nothing here reports an error; a damaged entry is removed by the read that finds it.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

enum class CacheFreshness { fresh, stale, expired };

class CachePolicy {
public:
    constexpr CachePolicy(std::chrono::seconds freshAge, std::chrono::seconds staleAge)
        : m_fresh(freshAge), m_stale(staleAge) {}
    // Age on the app's clock; both bounds are strict (an age equal to the fresh age is stale).
    [[nodiscard]] CacheFreshness evaluate(const QDateTime &cachedAt) const;
    [[nodiscard]] std::chrono::seconds freshAge() const { return m_fresh; }
    [[nodiscard]] std::chrono::seconds staleAge() const { return m_stale; }

private:
    std::chrono::seconds m_fresh;
    std::chrono::seconds m_stale;
};

struct CachedPayload {
    Json data;
    QDateTime cachedAt;
    CacheFreshness freshness = CacheFreshness::fresh;
};

class ProfileCacheService {
public:
    static constexpr char kKeyPrefix[] = "profile_cache_";
    static constexpr char kEntryPrefix[] = "profile_cache_v2_";
    static constexpr char kRecencyKey[] = "profile_cache_v2_lru_others";
    static constexpr int kOtherProfilesKept = 5;
    static inline const QString kShowcase = QStringLiteral("showcase");
    static inline const QString kBreakdown = QStringLiteral("breakdown");

    static ProfileCacheService &instance();

    [[nodiscard]] static QString entryKey(const QString &kind, const QString &key);
    // False for {}, for a "found" that is not true and for any "error" member.
    [[nodiscard]] static bool isCacheable(const Json &reply);

    void write(const QString &kind, const QString &key, const Json &reply);
    // A showcase of another user: written, then moved to the end of the recency list; the
    // oldest names beyond five lose both their entries.
    void writeOtherProfile(const QString &key, const Json &reply);
    [[nodiscard]] std::optional<CachedPayload> read(const QString &kind, const QString &key, const CachePolicy &policy);
    void invalidateUser(const QString &key);
    // Every key beginning "profile_cache_", of any format version, and the recency list.
    void clearAll();

private:
    ProfileCacheService() = default;
    void removeEntry(const QString &kind, const QString &key);
};

} // namespace kelvra
