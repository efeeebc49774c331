#pragma once
// Every avatar configuration of the application comes from here. Others' configurations
// are fetched in batches through "get_public_avatars" (ids gathered for 25 ms, at most
// 200 per call, one pending request per id) and kept in memory for 30 minutes (at most
// 200 other users, least recently used out first; the own entry is never pushed out)
// and in the settings store for 7 days ("avatar_cfg_v2_<id>": {"c": config, "t": ms}).
// The own configuration is written to the profile row. Nothing is cleared at sign-out:
// every entry is keyed by a user id.

#include "platform/async/async.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace kelvra {

class AvatarCacheService : public QObject {
    Q_OBJECT
public:
    static constexpr char kStoreKeyPrefix[] = "avatar_cfg_v2_";
    static constexpr int kBatchWindowMs = 25;
    static constexpr int kMaxBatch = 200;
    static constexpr int kMaxOthers = 200;
    static constexpr qint64 kMemoryLifetimeMs = 30 * 60 * 1000;
    static constexpr qint64 kStoreLifetimeMs = 7LL * 24 * 3600 * 1000;

    static AvatarCacheService &instance();

    // {} stands for no avatar and for a configuration that cannot be had now; never fails.
    QCoro::Task<Json> getConfigForUser(QString userId);
    // {} when nobody is signed in.
    QCoro::Task<Json> getOwnConfig();
    // True once the own profile row holds the configuration (false signed out or when
    // no row changed); only then are the local copies replaced.
    QCoro::Task<bool> saveOwnConfig(Json config);
    QCoro::Task<bool> removeOwnAvatar();

    // Tests: forgets every memory entry and pending request.
    void resetForTests();
    [[nodiscard]] bool holdsInMemory(const QString &userId) const { return m_memory.contains(userId); }

private:
    struct Entry {
        Json config;
        qint64 storedAtMs = 0;
        [[nodiscard]] bool isExpired() const;
    };
    using Pending = detail::Outcome<std::optional<Json>>;

    AvatarCacheService();
    QCoro::Task<Json> fetchAndCache(QString userId, bool own);
    std::shared_ptr<Pending> enqueue(const QString &userId);
    void flushNow();
    QCoro::Task<> runBatch(QStringList ids, QHash<QString, std::shared_ptr<Pending>> pending);
    static void settle(const QStringList &ids, const QHash<QString, std::shared_ptr<Pending>> &pending,
                       const QHash<QString, Json> *found);
    [[nodiscard]] static std::optional<Json> loadFromStore(const QString &userId);
    static void saveToStore(const QString &userId, const Json &config);
    void storeOther(const QString &userId, const Json &config);
    void storeOwn(const QString &userId, const Json &config);
    QCoro::Task<bool> writeOwnRow(QString userId, Json config);

    QHash<QString, Entry> m_memory;
    QStringList m_order; // other users, least recently used first
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    QStringList m_pendingOrder;
    QTimer m_batchTimer;
};

} // namespace kelvra
