#pragma once
// Turns an avatar request into the text of its SVG document: from memory (at most 500
// documents and 6 MiB, counted at two bytes a character, least recently used out
// first), else from the SVG store on disk, else from the avatar service with the
// student's session. One request per text is in flight, at most six go out at once
// (the rest wait their turn in arrival order), and a request that failed is not sent
// again for 20 s (service or network trouble) or 600 s (refused, or not an acceptable
// SVG). Nothing here fails: no document is an empty result, and the views fall back.

#include "core/user/avatar/avatar_disk_store.h"
#include "platform/async/single_flight.h"
#include "platform/net/http_client.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace kelvra {

class AsyncNotifier;

class AvatarSvgService {
public:
    static constexpr int kMaxEntries = 500;
    static constexpr qint64 kMaxBytes = 6 * 1024 * 1024;
    static constexpr int kSlots = 6;
    static constexpr qint64 kShortBackOffMs = 20'000;
    static constexpr qint64 kLongBackOffMs = 600'000;
    static constexpr qint64 kRefreshLeadMs = 30'000;
    static constexpr int kTimeoutMs = 12'000;
    static constexpr int kPictureCacheSize = 300;

    // The access token to send; forceRefresh renews the session first. Empty: none.
    using TokenProvider = std::function<QCoro::Task<QString>(bool forceRefresh)>;
    using NowMs = std::function<qint64()>;

    // The one service: its own HTTP client, the signed-in session, the application's SVG
    // store and the application clock.
    static AvatarSvgService &instance();
    // A service over the given parts (tests); null parts take the defaults above.
    static std::unique_ptr<AvatarSvgService> custom(std::unique_ptr<net::HttpClient> client, TokenProvider tokens,
                                                    AvatarDiskStore *store, NowMs now);
    ~AvatarSvgService();

    // The document when it is in memory (it becomes the most recent), at once.
    [[nodiscard]] std::optional<QString> peek(const QUrl &request);
    QCoro::Task<std::optional<QString>> load(QUrl request);

    // The disk store's key: the first 32 hex digits of SHA-256 of the request text.
    [[nodiscard]] static QString diskKey(const QString &requestText);
    // The token of the signed-in session, renewed when less than 30 s remain (or forced).
    static QCoro::Task<QString> sessionToken(bool forceRefresh);

    [[nodiscard]] int memoryEntries() const { return int(m_lru.size()); }
    [[nodiscard]] qint64 memoryBytes() const { return m_bytes; }
    [[nodiscard]] int runningRequests() const { return m_running; }

private:
    AvatarSvgService(std::unique_ptr<net::HttpClient> client, TokenProvider tokens, AvatarDiskStore *store, NowMs now);
    QCoro::Task<std::optional<QString>> resolve(QString key);
    QCoro::Task<std::optional<QString>> fetch(QString key);
    void remember(const QString &key, const QString &svg);
    void backOff(const QString &key, qint64 ms);
    QCoro::Task<> takeSlot();
    void releaseSlot();

    std::unique_ptr<net::HttpClient> m_client;
    TokenProvider m_tokens;
    AvatarDiskStore *m_store;
    NowMs m_now;

    std::list<std::pair<QString, QString>> m_lru; // least recently used first
    QHash<QString, std::list<std::pair<QString, QString>>::iterator> m_index;
    qint64 m_bytes = 0;
    QHash<QString, qint64> m_retryAfter;
    SingleFlight<std::optional<QString>> m_inFlight;
    int m_running = 0;
    std::deque<std::shared_ptr<AsyncNotifier>> m_waiting;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
