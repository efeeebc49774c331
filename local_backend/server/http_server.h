#pragma once
// A small HTTP/1.1 server on the IPv4 loopback: persistent connections, pipelined
// requests answered in order, bodies by Content-Length under a cap. Handlers run on the
// thread of the server and answer synchronously; a reply may ask to be held back, or come
// later (DeferredResponse) while the thread serves other connections. A
// connection that opens with an upgrade request (a websocket) may be handed over whole,
// its handshake still unread, so that one port serves both.

#include "local_backend/server/http_message.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

namespace kelvra::backend {

class HttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;
    // The largest body accepted for a request whose head (no body yet) is given.
    using BodyLimit = std::function<qint64(const HttpRequest &head)>;
    // The reply to a request refused before its handler ran (too large, unreadable).
    using Refusal = std::function<HttpResponse(const HttpRequest &head, int status, const QString &reason)>;
    // Offered the socket of a connection whose first request asks for an upgrade; true when
    // it took the socket (and its ownership), false to answer the request as HTTP.
    using Upgrade = std::function<bool(const HttpRequest &head, QTcpSocket *socket)>;

    static constexpr qint64 kMaxHeadBytes = 64 * 1024;

    explicit HttpServer(QObject *parent = nullptr);
    ~HttpServer() override;

    bool listen(quint16 port);
    void close();
    // Ends every connection and refuses each new one at once, keeping the port until
    // listen or close: a stopped backend's clients meet a closed connection, never another
    // program that took the port (backends of tests side by side start many times a second).
    void refuseConnections();
    [[nodiscard]] bool isListening() const { return m_server.isListening() && !m_refusing; }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    [[nodiscard]] QString errorString() const { return m_server.errorString(); }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setBodyLimit(BodyLimit limit) { m_bodyLimit = std::move(limit); }
    void setRefusal(Refusal refusal) { m_refusal = std::move(refusal); }
    void setUpgrade(Upgrade upgrade) { m_upgrade = std::move(upgrade); }

    [[nodiscard]] int acceptedConnections() const { return m_accepted; }
    [[nodiscard]] qint64 bytesReceived() const { return m_bytesReceived; }

private:
    friend class HttpConnection;
    void onNewConnection();

    QTcpServer m_server;
    Handler m_handler;
    BodyLimit m_bodyLimit;
    Refusal m_refusal;
    Upgrade m_upgrade;
    int m_accepted = 0;
    qint64 m_bytesReceived = 0;
    bool m_refusing = false;
};

} // namespace kelvra::backend
