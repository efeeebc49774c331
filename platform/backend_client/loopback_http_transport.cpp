#include "platform/backend_client/loopback_http_transport.h"

#include "platform/async/async.h"
#include "platform/backend_client/http_reply_reader.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QTcpSocket>
#include <QThreadStorage>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra::backend_client {

namespace {

constexpr int kMaxRedirects = 50; // QtNetwork's own limit

QString originKey(const QUrl &url)
{
    return url.host(QUrl::FullyEncoded) + QLatin1Char(':') + QString::number(url.port(80));
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(80) == b.port(80);
}

// The language QtNetwork names when the request names none: the system locale, then any.
QByteArray acceptLanguage()
{
    QString locale = QLocale::system().name();
    if (locale == QLatin1String("C"))
        locale = QStringLiteral("en");
    else
        locale.replace(QLatin1Char('_'), QLatin1Char('-'));
    return (locale.startsWith(QLatin1String("en")) ? locale + QStringLiteral(",*") : locale + QStringLiteral(",en,*")).toLatin1();
}

// One kept-alive connection and the exchange under way on it. Its socket's signals feed
// the reader; the notifier given to begin() fires once the reply is read or cannot be.
class LoopbackConnection : public QObject {
public:
    LoopbackConnection(QString key, QString host, quint16 port)
        : m_key(std::move(key))
        , m_host(std::move(host))
        , m_port(port)
        , m_socket(new QTcpSocket(this))
    {
        connect(m_socket, &QTcpSocket::connected, this,
                [this] { m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(m_socket, &QTcpSocket::bytesWritten, this, [this](qint64 n) { m_unwritten -= n; });
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { onEnded(m_socket->errorString()); });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { onEnded({}); });
    }

    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] bool isIdleAndOpen() const
    {
        return !m_ended && !m_reader && m_socket->state() == QAbstractSocket::ConnectedState;
    }

    // Opens the connection the first time and writes the request (queued until it is
    // open). A failure met at once settles the exchange before anyone waits for it.
    void begin(const QByteArray &bytes, bool headRequest, AsyncNotifier *done)
    {
        m_reader.emplace(headRequest);
        m_done = done;
        m_settled = false;
        m_received = 0;
        m_unwritten = bytes.size();
        m_failure.clear();
        if (!m_opened) {
            m_opened = true;
            m_socket->connectToHost(m_host, m_port);
        }
        if (m_ended)
            return;
        m_socket->write(bytes);
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->flush();
    }

    [[nodiscard]] bool settled() const { return m_settled; }
    [[nodiscard]] bool replied() const { return m_reader && m_reader->isDone(); }
    [[nodiscard]] qint64 received() const { return m_received; }
    // Whether every byte of the request left for the server: from then on it may act on it.
    [[nodiscard]] bool wroteAll() const { return m_unwritten <= 0; }
    [[nodiscard]] QString failure() const { return m_failure; }
    [[nodiscard]] HttpReplyReader &reader() { return *m_reader; }

    // Ends the exchange; true when the connection can carry another request.
    bool release()
    {
        const bool reusable = !m_ended && m_reader && m_reader->isDone() && m_reader->keepsConnection()
            && m_socket->bytesAvailable() == 0;
        m_reader.reset();
        m_done = nullptr;
        return reusable;
    }

    // Drops the connection, whatever it was doing; nothing is notified any more.
    void abandon()
    {
        m_done = nullptr;
        m_ended = true;
        m_socket->abort();
    }

private:
    void onReadyRead()
    {
        const QByteArray bytes = m_socket->readAll();
        if (!m_reader) {
            // Bytes nobody asked for: the connection can no longer be framed.
            abandon();
            deleteLater();
            return;
        }
        m_received += bytes.size();
        m_reader->feed(bytes);
        if (m_reader->isInvalid())
            m_failure = QStringLiteral("the server's reply could not be read");
        if (m_reader->isDone() || m_reader->isInvalid())
            notify();
    }

    void onEnded(const QString &error)
    {
        if (m_ended && !m_done)
            return;
        m_ended = true;
        if (!m_reader) {
            deleteLater(); // an idle connection the server closed
            return;
        }
        if (!m_reader->isDone() && !m_reader->isInvalid()) {
            const QByteArray rest = m_socket->readAll();
            m_received += rest.size();
            if (!rest.isEmpty())
                m_reader->feed(rest);
            if (!m_reader->isDone())
                m_reader->closed();
        }
        if (m_failure.isEmpty())
            m_failure = error.isEmpty() ? QStringLiteral("the server closed the connection") : error;
        notify();
    }

    void notify()
    {
        m_settled = true;
        if (AsyncNotifier *done = std::exchange(m_done, nullptr))
            Q_EMIT done->finished();
    }

    QString m_key;
    QString m_host;
    quint16 m_port;
    QTcpSocket *m_socket;
    std::optional<HttpReplyReader> m_reader;
    AsyncNotifier *m_done = nullptr;
    qint64 m_received = 0;
    qint64 m_unwritten = 0;
    QString m_failure;
    bool m_opened = false;
    bool m_settled = false;
    bool m_ended = false;
};

// The calling thread's idle connections, by origin, and its requests under way.
struct ConnectionPool {
    QHash<QString, QList<QPointer<LoopbackConnection>>> idle;
    int running = 0;

    ~ConnectionPool()
    {
        for (const auto &connections : std::as_const(idle)) {
            for (const QPointer<LoopbackConnection> &c : connections)
                delete c.data();
        }
    }

    LoopbackConnection *take(const QString &key)
    {
        const auto it = idle.find(key);
        if (it == idle.end())
            return nullptr;
        while (!it->isEmpty()) {
            const QPointer<LoopbackConnection> c = it->takeFirst(); // the longest idle first, as QtNetwork
            if (c && c->isIdleAndOpen())
                return c.data();
            if (c)
                c->deleteLater();
        }
        return nullptr;
    }

    void putBack(LoopbackConnection *c)
    {
        auto &connections = idle[c->key()];
        connections.removeIf([](const QPointer<LoopbackConnection> &p) { return p.isNull(); });
        if (connections.size() >= LoopbackHttpTransport::kMaxIdlePerOrigin)
            c->deleteLater();
        else
            connections.append(c);
    }
};

ConnectionPool &poolForCurrentThread()
{
    static QThreadStorage<ConnectionPool *> pools;
    if (!pools.hasLocalData())
        pools.setLocalData(new ConnectionPool);
    return *pools.localData();
}

class RunningScope {
public:
    RunningScope() : m_count(poolForCurrentThread().running) { ++m_count; }
    ~RunningScope() { --m_count; }
    RunningScope(const RunningScope &) = delete;
    RunningScope &operator=(const RunningScope &) = delete;

private:
    int &m_count;
};

struct Exchange {
    TransportFailure failure = TransportFailure::None;
    QString failureText;
    int status = 0;
    QList<HttpHeader> headers;
    QByteArray body;
};

// Methods whose effect is the same done once or twice (RFC 9110, 9.2.2).
bool isIdempotent(const QByteArray &method)
{
    return method == "GET" || method == "HEAD" || method == "PUT" || method == "DELETE" || method == "OPTIONS"
        || method == "TRACE";
}

// Drops a connection whose exchange did not come to its end: a wait ended with the
// background work unwinds the exchange while its socket may still signal.
class ConnectionInUse {
public:
    explicit ConnectionInUse(LoopbackConnection *c) : m_connection(c) {}
    ~ConnectionInUse()
    {
        if (m_connection) {
            m_connection->abandon();
            m_connection->deleteLater();
        }
    }
    ConnectionInUse(const ConnectionInUse &) = delete;
    ConnectionInUse &operator=(const ConnectionInUse &) = delete;
    [[nodiscard]] LoopbackConnection *operator->() const { return m_connection.data(); }
    [[nodiscard]] explicit operator bool() const { return !m_connection.isNull(); }
    // The exchange is over and the connection goes back to the pool.
    LoopbackConnection *handOver() { return std::exchange(m_connection, nullptr).data(); }

private:
    QPointer<LoopbackConnection> m_connection;
};

// One request and its reply on a kept connection, else a new one. A reused connection
// that ends before a byte of the reply is tried once more on a new one (the server closed
// it while idle) only when the server cannot have acted on the request: it did not get all
// of it, or doing it twice means the same. A procedure call it did get is not sent again.
QCoro::Task<Exchange> exchangeOnce(QByteArray bytes, QUrl url, QByteArray method, QDeadlineTimer deadline)
{
    const QString key = originKey(url);
    const bool headRequest = method == "HEAD";
    for (int attempt = 0;; ++attempt) {
        LoopbackConnection *taken = poolForCurrentThread().take(key);
        const bool reused = taken != nullptr;
        if (!taken)
            taken = new LoopbackConnection(key, url.host(), quint16(url.port(80)));
        ConnectionInUse connection(taken);
        const auto done = std::make_unique<AsyncNotifier>();
        connection->begin(bytes, headRequest, done.get());
        const std::optional<std::chrono::milliseconds> limit(std::max<qint64>(0, deadline.remainingTime()));
        bool ended = true;
        if (!connection->settled())
            ended = co_await waitForSignal(done.get(), &AsyncNotifier::finished, limit);
        Exchange out;
        if (!connection) {
            out.failure = TransportFailure::Network;
            out.failureText = QStringLiteral("the connection was dropped");
            co_return out;
        }
        if (!ended) {
            out.failure = TransportFailure::Timeout;
            out.failureText = QStringLiteral("request timed out");
            co_return out;
        }
        if (!connection->replied()) {
            const bool again = reused && attempt == 0 && connection->received() == 0
                && (isIdempotent(method) || !connection->wroteAll());
            out.failure = TransportFailure::Network;
            out.failureText = connection->failure();
            if (again)
                continue;
            co_return out;
        }
        HttpReplyReader &reader = connection->reader();
        out.status = reader.status();
        out.headers = reader.headers();
        out.body = reader.takeBody();
        if (connection->release())
            poolForCurrentThread().putBack(connection.handOver());
        co_return out;
    }
}

// Where a redirect leads when it is followed: within the request's origin only.
QUrl followedRedirect(const QUrl &from, const Exchange &reply)
{
    if (reply.status != 301 && reply.status != 302 && reply.status != 303 && reply.status != 307 && reply.status != 308)
        return {};
    QByteArray location;
    for (const auto &[name, value] : reply.headers) {
        if (name.compare("location", Qt::CaseInsensitive) == 0)
            location = value;
    }
    if (location.isEmpty())
        return {};
    const QUrl to = from.resolved(QUrl::fromEncoded(location));
    return sameOrigin(from, to) ? to : QUrl();
}

} // namespace

LoopbackHttpTransport::LoopbackHttpTransport(std::chrono::milliseconds defaultTimeout)
    : m_defaultTimeout(defaultTimeout)
{
}

int LoopbackHttpTransport::runningForCurrentThread()
{
    return poolForCurrentThread().running;
}

QByteArray LoopbackHttpTransport::wireBytes(const HttpRequest &request)
{
    QByteArray target = request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty() || target.startsWith('?'))
        target.prepend('/');
    // As the default transport sends them: a GET without a body through get(), every other
    // request with its body, so with a length even when empty.
    const bool withBody = !(request.method == "GET" && request.body.isEmpty());
    QByteArray out;
    out.reserve(256 + request.body.size());
    out += request.method + ' ' + target + " HTTP/1.1\r\n";
    if (request.header("Host").isEmpty()) {
        QByteArray host = request.url.host(QUrl::FullyEncoded).toLatin1();
        if (host.contains(':'))
            host = '[' + host + ']';
        const int port = request.url.port();
        if (port != -1 && port != 80)
            host += ':' + QByteArray::number(port);
        out += "Host: " + host + "\r\n";
    }
    for (const auto &[name, value] : request.headers)
        out += name + ": " + value + "\r\n";
    if (withBody && request.header("Content-Length").isEmpty())
        out += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    if (request.header("Connection").isEmpty())
        out += "Connection: Keep-Alive\r\n";
    if (request.header("Accept-Language").isEmpty())
        out += "Accept-Language: " + acceptLanguage() + "\r\n";
    if (request.header("User-Agent").isEmpty())
        out += "User-Agent: Mozilla/5.0\r\n";
    out += "\r\n";
    if (withBody)
        out += request.body;
    return out;
}

QCoro::Task<HttpResponse> LoopbackHttpTransport::send(HttpRequest request)
{
    const RunningScope running;
    const std::chrono::milliseconds limit = request.timeout.count() > 0 ? request.timeout : m_defaultTimeout;
    const QDeadlineTimer deadline(limit);
    const QUrl original = request.url;
    for (int hop = 0;; ++hop) {
        const QByteArray bytes = wireBytes(request);
        Exchange reply = co_await exchangeOnce(bytes, request.url, request.method, deadline);
        if (reply.failure != TransportFailure::None)
            co_return HttpResponse::transportFailure(reply.failure, reply.failureText, original);
        const QUrl next = followedRedirect(request.url, reply);
        if (next.isEmpty()) {
            HttpResponse response;
            response.status = reply.status;
            response.headers = std::move(reply.headers);
            response.body = std::move(reply.body);
            response.url = original;
            co_return response;
        }
        if (hop == kMaxRedirects)
            co_return HttpResponse::transportFailure(TransportFailure::Network, QStringLiteral("too many redirects"), original);
        // A 303, and a 301 or 302 after a POST, go on as a GET without the body.
        if (reply.status == 303 || ((reply.status == 301 || reply.status == 302) && request.method == "POST")) {
            request.method = QByteArrayLiteral("GET");
            request.body.clear();
            request.headers.removeIf([](const HttpHeader &h) {
                return h.first.compare("content-type", Qt::CaseInsensitive) == 0
                    || h.first.compare("content-length", Qt::CaseInsensitive) == 0;
            });
        }
        request.url = next;
    }
}

} // namespace kelvra::backend_client
