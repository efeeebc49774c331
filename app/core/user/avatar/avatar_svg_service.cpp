/*
 * Looks a document up in memory, then on disk, then over HTTP, and feeds each find back into the
 * faster layers. load answers from memory or refuses during a back-off; otherwise it joins or
 * starts the single flight for the key, which runs resolve and, if the disk has nothing
 * acceptable, fetch. The fully encoded request text is the key of the memory index, the back-off
 * table and the flights. These are plain members without a lock, so calls belong on one thread.
 */
#include "core/user/avatar/avatar_svg_service.h"

#include "core/supabase/supabase_backend.h"
#include "core/user/avatar/avatar_svg_check.h"
#include "platform/async/clock.h"
#include "platform/net/http_client.h"

#include <QCryptographicHash>

namespace kelvra {

namespace {

// UTF-8 takes at most four bytes for a character, so a body above this is too long
// whatever it holds; the character count is checked once it has arrived.
constexpr qint64 kMaxBodyBytes = avatar::kMaxSvgChars * 4;

std::unique_ptr<net::HttpClient> defaultClient()
{
    net::HttpClientOptions options;
    options.connectTimeout = std::chrono::milliseconds(AvatarSvgService::kTimeoutMs);
    options.receiveTimeout = std::chrono::milliseconds(AvatarSvgService::kTimeoutMs);
    options.maxBodyBytes = kMaxBodyBytes;
    return std::make_unique<net::HttpClient>(options);
}

} // namespace

// Allocated once and not deleted, so no static destructor takes the service away while a request
// is still suspended at exit.
AvatarSvgService &AvatarSvgService::instance()
{
    static AvatarSvgService *service = new AvatarSvgService(nullptr, nullptr, nullptr, nullptr);
    return *service;
}

std::unique_ptr<AvatarSvgService> AvatarSvgService::custom(std::unique_ptr<net::HttpClient> client, TokenProvider tokens,
                                                           AvatarDiskStore *store, NowMs now)
{
    return std::unique_ptr<AvatarSvgService>(new AvatarSvgService(std::move(client), std::move(tokens), store, std::move(now)));
}

AvatarSvgService::AvatarSvgService(std::unique_ptr<net::HttpClient> client, TokenProvider tokens, AvatarDiskStore *store,
                                   NowMs now)
    : m_client(client ? std::move(client) : defaultClient()),
      m_tokens(tokens ? std::move(tokens) : TokenProvider(&AvatarSvgService::sessionToken)),
      m_store(store ? store : &AvatarDiskStore::instance()),
      m_now(now ? std::move(now) : NowMs(&Clock::nowMs))
{
}

AvatarSvgService::~AvatarSvgService()
{
    *m_alive = false;
}

QString AvatarSvgService::diskKey(const QString &requestText)
{
    return QString::fromLatin1(QCryptographicHash::hash(requestText.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

std::optional<QString> AvatarSvgService::peek(const QUrl &request)
{
    const auto it = m_index.constFind(request.toString(QUrl::FullyEncoded));
    if (it == m_index.constEnd())
        return std::nullopt;
    // splice moves the node without copying it, and the iterators held in m_index stay valid.
    m_lru.splice(m_lru.end(), m_lru, *it);
    return (*it)->second;
}

// The parameter is taken by value because the coroutine may outlive the caller's object; resolve
// and fetch do the same with their key.
QCoro::Task<std::optional<QString>> AvatarSvgService::load(QUrl request)
{
    const QString key = request.toString(QUrl::FullyEncoded);
    if (auto hit = peek(request))
        co_return hit;
    if (const auto until = m_retryAfter.constFind(key); until != m_retryAfter.constEnd()) {
        // A back-off blocks the disk as well as the network, but not a document already in memory.
        // A failure at 100,000 ms with the short wait refuses until 119,999 and lets the call at
        // 120,000 through.
        if (m_now() < *until)
            co_return std::nullopt;
        m_retryAfter.erase(until);
    }
    AvatarSvgService *self = this;
    SingleFlight<std::optional<QString>>::Factory factory = [self, key] { return self->resolve(key); };
    co_return co_await m_inFlight.run(key, std::move(factory));
}

QCoro::Task<std::optional<QString>> AvatarSvgService::resolve(QString key)
{
    // The service holds the owning pointer, so expired() turns true once it is destroyed. The test
    // must follow each co_await before a member is touched.
    const std::weak_ptr<bool> alive = m_alive;
    const QString fileKey = diskKey(key);
    const std::optional<QString> stored = co_await m_store->read(fileKey);
    if (alive.expired())
        co_return std::nullopt;
    // Stored text is checked again, so a damaged file counts as a miss and is fetched anew.
    if (stored && avatar::isAcceptableSvg(*stored)) {
        remember(key, *stored);
        co_return stored;
    }
    std::optional<QString> fetched = co_await fetch(key);
    if (!fetched || alive.expired())
        co_return std::nullopt;
    remember(key, *fetched);
    const QString text = *fetched;
    // The write is not awaited: the caller gets its document without waiting for the disk.
    fireAndForget(m_store->write(fileKey, text), "avatar store write");
    co_return fetched;
}

QCoro::Task<std::optional<QString>> AvatarSvgService::fetch(QString key)
{
    const std::weak_ptr<bool> alive = m_alive;
    co_await takeSlot();
    if (alive.expired())
        co_return std::nullopt;
    net::NetReply reply;
    bool answered = false;
    // The second attempt runs only after a 401, with a forced renewal of the session. If that
    // gives no token, the first 401 is still the reply judged below and leads to the short
    // back-off.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool force = attempt > 0;
        const QString token = co_await m_tokens(force);
        if (alive.expired())
            co_return std::nullopt;
        if (token.isEmpty())
            break;
        net::GetRequest get;
        get.url = QUrl(key, QUrl::StrictMode);
        get.headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"Accept", "image/svg+xml"}};
        // The request carries the user's token, which must not follow a redirect to another
        // origin.
        get.sameOriginRedirectsOnly = true;
        reply = co_await m_client->get(std::move(get));
        if (alive.expired())
            co_return std::nullopt;
        answered = true;
        if (reply.status != 401)
            break;
    }
    std::optional<QString> result;
    if (!answered) {
        backOff(key, kShortBackOffMs);
    } else if (reply.ok() && reply.status == 200) {
        const QString body = QString::fromUtf8(reply.body);
        if (avatar::isAcceptableSvg(body))
            result = body;
        else
            backOff(key, kLongBackOffMs);
    } else if (reply.tooLarge || reply.status == 400 || reply.status == 404) {
        backOff(key, kLongBackOffMs);
    } else {
        backOff(key, kShortBackOffMs);
    }
    // The early returns above skip this only when the service is gone, and its slot count with it.
    releaseSlot();
    co_return result;
}

void AvatarSvgService::backOff(const QString &key, qint64 ms)
{
    m_retryAfter.insert(key, m_now() + ms);
}

// Accepts text that its callers have already checked. At two bytes a character, a document of
// 200,000 characters counts 400,000 bytes: fifteen fit in the 6,291,456 allowed, and a sixteenth
// pushes out the oldest.
void AvatarSvgService::remember(const QString &key, const QString &svg)
{
    const qint64 size = 2 * svg.size();
    if (size > kMaxBytes)
        return;
    // An entry under the same key is removed first, otherwise its size would stay in m_bytes for
    // good.
    if (const auto it = m_index.constFind(key); it != m_index.constEnd()) {
        m_bytes -= 2 * (*it)->second.size();
        m_lru.erase(*it);
        m_index.erase(it);
    }
    m_lru.emplace_back(key, svg);
    m_index.insert(key, std::prev(m_lru.end()));
    m_bytes += size;
    // The new entry sits at the back and fits the limit alone, so the loop ends before reaching
    // it.
    while (m_lru.size() > std::size_t(kMaxEntries) || m_bytes > kMaxBytes) {
        m_bytes -= 2 * m_lru.front().second.size();
        // The index entry goes before the node, because the key passed here lives in that node.
        m_index.remove(m_lru.front().first);
        m_lru.pop_front();
    }
}

// A waiter does not raise m_running when it wakes, since releaseSlot hands it a slot that is still
// counted. With six running and one queued, the count stays at six when the first finishes.
QCoro::Task<> AvatarSvgService::takeSlot()
{
    if (m_running < kSlots) {
        ++m_running;
        co_return;
    }
    auto turn = std::make_shared<AsyncNotifier>();
    m_waiting.push_back(turn);
    (void)co_await waitForSignal(turn.get(), &AsyncNotifier::finished);
}

void AvatarSvgService::releaseSlot()
{
    if (m_waiting.empty()) {
        --m_running;
        return;
    }
    // The first waiter takes this slot over; the count stays.
    const auto next = m_waiting.front();
    // Removed before the signal, so a waiter that resumes at once finds the queue without itself;
    // the local pointer keeps the notifier alive meanwhile.
    m_waiting.pop_front();
    Q_EMIT next->finished();
}

QCoro::Task<QString> AvatarSvgService::sessionToken(bool forceRefresh)
{
    if (!SupabaseBackend::isInitialized())
        co_return QString();
    auto *auth = SupabaseBackend::client().auth();
    if (!auth)
        co_return QString();
    const auto session = auth->currentSession();
    if (!session || session->accessToken.isEmpty())
        co_return QString();
    // An expiry of 0 or less counts as fresh. For a token expiring at 100,000 ms, 70,000 is still
    // fresh and 70,001 renews.
    const bool fresh = session->expiresAtMs <= 0 || Clock::nowMs() + kRefreshLeadMs <= session->expiresAtMs;
    if (!forceRefresh && fresh)
        co_return session->accessToken;
    try {
        const auto renewed = co_await auth->refreshSession();
        co_return renewed.accessToken.isEmpty() ? session->accessToken : renewed.accessToken;
    } catch (...) {
        // A failed renewal becomes an empty token, which fetch treats as having nothing to send.
        co_return QString();
    }
}

} // namespace kelvra
