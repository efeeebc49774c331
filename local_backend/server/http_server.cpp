/*
 * Serves HTTP over local TCP sockets, with one connection object for each accepted socket.
 * Arriving bytes gather in a buffer, from which one request at a time is cut, handed to the
 * server's handler and answered. While a reply is delayed, deferred or streaming, m_busy stops the
 * parsing, and whatever ends that reply clears it and calls processBuffer() again. Once m_closing
 * is set, nothing more is read or answered. The server owns its connections as child objects, and
 * a connection deletes itself when its socket disconnects.
 */
#include "local_backend/server/http_server.h"

#include "local_backend/server/deferred_response.h"
#include "local_backend/server/log_categories.h"
#include "local_backend/server/response_stream.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

namespace kelvra::backend {

// One accepted socket. Requests are parsed from a growing buffer and answered one at a
// time, so a pipelining client gets its replies in order even when one is held back.
class HttpConnection : public QObject {
public:
    // The server owns the connection and the connection owns the socket, so deleting a connection
    // also ends its socket.
    HttpConnection(HttpServer *server, QTcpSocket *socket)
        : QObject(server), m_server(server), m_socket(socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::onDisconnected);
    }

    ~HttpConnection() override
    {
        // Reached with these still set when the server deletes a live connection. After a
        // disconnect onDisconnected() has emptied them, so the producer is not told twice.
        if (m_stream)
            m_stream->clientWentAway();
        if (m_deferred)
            m_deferred->clientWentAway();
    }

private:
    // NeedMore keeps what has arrived and waits for the next readyRead; Refused means that the
    // error reply is already sent and the connection is closing.
    enum class Parse { NeedMore, Ready, Refused };
    enum class Offer { NeedMore, Taken, Declined };

    // The first request of the connection, peeked at without reading it: an upgrade goes
    // to the server's upgrade handler with every byte still in the socket.
    Offer offerUpgrade()
    {
        if (!m_server->m_upgrade)
            return Offer::Declined;
        // The 4 extra bytes make room for the blank line after a head of the greatest allowed
        // size. A longer head is declined here, and the ordinary parser then answers it with 431.
        const QByteArray peeked = m_socket->peek(HttpServer::kMaxHeadBytes + 4);
        const qsizetype end = peeked.indexOf("\r\n\r\n");
        if (end < 0)
            return peeked.size() > HttpServer::kMaxHeadBytes ? Offer::Declined : Offer::NeedMore;
        HttpRequest head;
        bool http10 = false;
        if (!parseHeadInto(peeked.left(end), head, http10) || head.method != "GET"
            || !head.header("upgrade").toLower().contains("websocket"))
            return Offer::Declined;
        QTcpSocket *socket = m_socket;
        // The socket is cut loose before the handler sees it, so that its signals no longer reach
        // this object and its life no longer depends on it. If the handler declines, parent and
        // signals are put back as the constructor set them.
        disconnect(socket, nullptr, this, nullptr);
        socket->setParent(nullptr);
        if (!m_server->m_upgrade(head, socket)) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
            connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::onDisconnected);
            return Offer::Declined;
        }
        // The socket now belongs to the upgrade handler; with the pointer cleared and m_closing
        // set, nothing that runs before the deferred deletion can touch it.
        m_socket = nullptr;
        m_closing = true;
        deleteLater();
        return Offer::Taken;
    }

    void onDisconnected()
    {
        if (auto stream = std::exchange(m_stream, nullptr))
            stream->clientWentAway();
        if (auto deferred = std::exchange(m_deferred, nullptr))
            deferred->clientWentAway();
        deleteLater();
    }

    void onReadyRead()
    {
        if (m_closing)
            return;
        if (m_offerUpgrade) {
            switch (offerUpgrade()) {
            case Offer::NeedMore:
            // On NeedMore the bytes stay in the socket, and the next readyRead peeks at them again
            // from the start.
            case Offer::Taken:
                return;
            case Offer::Declined:
                // Decided once for each connection: later requests on it are not offered for an
                // upgrade.
                m_offerUpgrade = false;
                break;
            }
        }
        const QByteArray bytes = m_socket->readAll();
        m_server->m_bytesReceived += bytes.size();
        m_buffer.append(bytes);
        processBuffer();
    }

    void processBuffer()
    {
        while (!m_busy && !m_closing) {
            const Parse state = parseNext();
            if (state != Parse::Ready)
                return;
            // Moved out and reset before the handler runs, so that the next parse starts with an
            // empty request and looks for a head again.
            HttpRequest request = std::move(m_request);
            m_request = {};
            m_headDone = false;
            HttpResponse response;
            try {
                response = m_server->m_handler ? m_server->m_handler(request) : HttpResponse::empty(404);
            } catch (const std::exception &e) {
                qCWarning(lcBackend) << "❌ backend: a handler failed:" << e.what();
                // The request was read to its end, so the next one can still be found and the
                // connection may stay open after this 500.
                response = refusal(request, 500, QStringLiteral("Internal server error"));
            }
            // Taken now, while the request is at hand: a deferred or delayed reply is sent after
            // this function has returned.
            const bool keepAlive = wantsKeepAlive(request);
            const bool head = request.isHead();
            if (response.deferred) {
                // Both are set before attach(), which calls the sink at once if the reply is
                // already there. The sink clears m_deferred, while response still holds the object
                // during the call.
                m_busy = true;
                m_deferred = response.deferred;
                m_deferred->attach([self = QPointer<HttpConnection>(this), keepAlive, head](const HttpResponse &later) {
                    // The connection may be gone by the time the reply comes, hence the guarded
                    // pointer, checked here and again in the queued call. That call takes a copy
                    // of the reply, since the reference is good only during this one.
                    if (!self)
                        return;
                    self->m_deferred = nullptr;
                    // Not from inside the resolver's call: the next request runs a handler.
                    QMetaObject::invokeMethod(self, [self, later, keepAlive, head] {
                        if (!self)
                            return;
                        // Cleared before answer(), which may set it again for a delay or a stream;
                        // processBuffer() then returns at once.
                        self->m_busy = false;
                        self->answer(later, keepAlive, head);
                        self->processBuffer();
                    }, Qt::QueuedConnection);
                });
                return;
            }
            answer(response, keepAlive, head);
        }
    }

    // Sends the handler's reply, or holds it back as long as it asks to.
    void answer(const HttpResponse &response, bool keepAliveAsked, bool head)
    {
        const bool keepAlive = keepAliveAsked && !response.closeConnection;
        if (response.delayMs > 0) {
            m_busy = true;
            // With this object as the timer's context, the callback is dropped if the connection
            // is deleted during the delay. m_busy is cleared before send(), because a streamed
            // reply sets it again.
            QTimer::singleShot(response.delayMs, this, [this, response, keepAlive, head] {
                m_busy = false;
                send(response, keepAlive, head);
                processBuffer();
            });
            return;
        }
        send(response, keepAlive, head);
    }

    // Reads the head and then the body of the next request from the buffer.
    Parse parseNext()
    {
        // The head is parsed once; while the body is still arriving, later calls skip straight to
        // the length check below.
        if (!m_headDone) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > HttpServer::kMaxHeadBytes)
                    return refuse(431, QStringLiteral("Request head too large"));
                return Parse::NeedMore;
            }
            // The check above covers a head still without its end; this one covers an oversized
            // head that arrived complete.
            if (end > HttpServer::kMaxHeadBytes)
                return refuse(431, QStringLiteral("Request head too large"));
            const QByteArray head = m_buffer.left(end);
            // Removes the head and its blank line: for "GET / HTTP/1.1\r\nHost: a\r\n\r\n" end is
            // 23, so 27 bytes go and the buffer starts at the body.
            m_buffer.remove(0, end + 4);
            if (!parseHead(head))
                return refuse(400, QStringLiteral("Malformed request"));
            m_headDone = true;
            // Chunked request bodies are not decoded, so without a plain length the end of the
            // body could not be found.
            if (!m_request.header("transfer-encoding").isEmpty())
                return refuse(411, QStringLiteral("A Content-Length is required"));
            const QList<QByteArray> lengths = m_request.headerValues("content-length");
            m_bodyLength = 0;
            if (!lengths.isEmpty()) {
                bool ok = false;
                m_bodyLength = lengths.first().trimmed().toLongLong(&ok);
                // Repeated lengths must agree as text: "5" and "5" pass, "5" and "6" are refused
                // with 400, and so are "5" and "05". With no such header the body is taken as
                // empty.
                for (const QByteArray &l : lengths)
                    ok = ok && l.trimmed() == lengths.first().trimmed();
                if (!ok || m_bodyLength < 0)
                    return refuse(400, QStringLiteral("Invalid Content-Length"));
            }
            // Judged from the head alone, before waiting for the body; without a limit function it
            // is 1,048,576 bytes.
            const qint64 limit = m_server->m_bodyLimit ? m_server->m_bodyLimit(m_request) : (1 << 20);
            if (m_bodyLength > limit)
                return refuse(413, QStringLiteral("Request body too large"));
        }
        if (m_buffer.size() < m_bodyLength)
            return Parse::NeedMore;
        m_request.body = m_buffer.left(m_bodyLength);
        // Bytes after the body stay in the buffer as the start of the next pipelined request.
        m_buffer.remove(0, m_bodyLength);
        return Parse::Ready;
    }

    bool parseHead(const QByteArray &head)
    {
        if (!parseHeadInto(head, m_request, m_http10))
            return false;
        m_request.peerPort = m_socket->peerPort();
        m_request.peerAddress = m_socket->peerAddress().toString();
        return true;
    }

    static bool parseHeadInto(const QByteArray &head, HttpRequest &request, bool &http10)
    {
        const QList<QByteArray> lines = head.split('\n');
        if (lines.isEmpty())
            return false;
        const QList<QByteArray> parts = lines.first().trimmed().split(' ');
        if (parts.size() != 3 || parts[0].isEmpty() || !parts[1].startsWith('/'))
            return false;
        if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")
            return false;
        request.method = parts[0];
        request.target = parts[1];
        http10 = parts[2] == "HTTP/1.0";
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            const qsizetype colon = line.indexOf(':');
            // Refuses a line without a colon as well as one with nothing before it.
            if (colon <= 0)
                return false;
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name.contains(' ') || name.isEmpty())
                return false;
            request.headers.append({name, line.mid(colon + 1).trimmed()});
        }
        // Split before decoding, so that an encoded "%3F" stays part of the path: "/a%20b?x=1"
        // gives the path "/a b" and the query x=1.
        const qsizetype q = request.target.indexOf('?');
        const QByteArray rawPath = q < 0 ? request.target : request.target.left(q);
        request.path = QUrl::fromPercentEncoding(rawPath);
        if (q >= 0)
            request.query = QUrlQuery(QString::fromUtf8(request.target.mid(q + 1)));
        return true;
    }

    [[nodiscard]] bool wantsKeepAlive(const HttpRequest &request) const
    {
        // HTTP/1.0 closes unless the client asks to keep the connection, HTTP/1.1 keeps it unless
        // the client asks to close.
        const QByteArray connection = request.header("connection").toLower();
        if (m_http10)
            return connection.contains("keep-alive");
        return !connection.contains("close");
    }

    HttpResponse refusal(const HttpRequest &request, int status, const QString &reason) const
    {
        if (m_server->m_refusal)
            return m_server->m_refusal(request, status, reason);
        return serviceError(status, reason);
    }

    // A request that cannot be read to its end: answer and close, since the rest of the
    // stream can no longer be framed.
    Parse refuse(int status, const QString &reason)
    {
        // The request may be only partly filled here, as far as parsing got, so a refusal function
        // must not count on its path or headers.
        HttpResponse response = refusal(m_request, status, reason);
        send(response, false, false);
        m_buffer.clear();
        return Parse::Refused;
    }

    void send(const HttpResponse &response, bool keepAlive, bool headOnly)
    {
        // Delayed and deferred replies can come after the socket has gone or the connection has
        // begun to close; they are dropped here.
        if (!m_socket || m_closing)
            return;
        QByteArray out;
        out.reserve(256 + response.body.size());
        out += "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        for (const auto &h : response.headers)
            out += h.first + ": " + h.second + "\r\n";
        // Statuses below 200, 204 and 304 have no body by the standard, so they get neither a
        // length nor chunks. A HEAD reply with a plain body states that body's length without
        // sending it.
        const bool bodyless = response.status == 204 || response.status == 304 || response.status < 200;
        const bool streamed = response.stream && !bodyless && !headOnly;
        if (streamed)
            out += "Transfer-Encoding: chunked\r\n";
        else if (!bodyless)
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        // Persistent is the default of HTTP/1.1; only the exceptions are said. Short heads
        // matter: the client library reads a reply's head a byte at a time.
        if (!keepAlive)
            out += "Connection: close\r\n";
        else if (m_http10)
            out += "Connection: keep-alive\r\n";
        out += "\r\n";
        if (!headOnly && !bodyless && !streamed)
            out += response.body;
        m_socket->write(out);
        if (streamed) {
            startStream(response.stream, keepAlive);
            return;
        }
        if (response.stream)
            response.stream->clientWentAway(); // nothing of it can be sent
        if (!keepAlive) {
            // Stops further requests at once, while disconnectFromHost() still lets the bytes
            // already written go out before the socket closes.
            m_closing = true;
            m_socket->disconnectFromHost();
        }
    }

    // Pieces go out as chunks while the stream runs; requests pipelined behind it wait
    // for its end, since their replies must follow it on this connection.
    void startStream(const std::shared_ptr<ResponseStream> &stream, bool keepAlive)
    {
        m_busy = true;
        m_stream = stream;
        stream->attach(
            [this](const QByteArray &bytes) {
                // Each chunk carries its size in hexadecimal: 26 bytes go out as "1a", a line
                // break, the bytes and another line break.
                if (m_socket)
                    m_socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
            },
            [this, keepAlive] {
                m_stream = nullptr;
                if (!m_socket || m_closing)
                    return;
                // The chunk of size zero ends the body, which tells the client where the next
                // reply begins.
                m_socket->write("0\r\n\r\n");
                if (!keepAlive) {
                    m_closing = true;
                    m_socket->disconnectFromHost();
                    return;
                }
                // Not from inside the producer's call: the next request runs a handler.
                QMetaObject::invokeMethod(this, [this] {
                    m_busy = false;
                    processBuffer();
                }, Qt::QueuedConnection);
            });
    }

    HttpServer *m_server;
    // Becomes null by itself when the socket is deleted, which the write paths check.
    QPointer<QTcpSocket> m_socket;
    std::shared_ptr<ResponseStream> m_stream;
    std::shared_ptr<DeferredResponse> m_deferred;
    QByteArray m_buffer;
    HttpRequest m_request;
    // Valid only while m_headDone is set; worked out anew for each head.
    qint64 m_bodyLength = 0;
    bool m_headDone = false;
    // The version of the request last parsed. It still fits the reply being sent, since no other
    // head is parsed while m_busy is set.
    bool m_http10 = false;
    bool m_busy = false;
    bool m_closing = false;
    bool m_offerUpgrade = true; // until the first request is known not to be an upgrade
};

HttpServer::HttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(quint16 port)
{
    // Also drops the connections of an earlier listen, so the server can be moved to another port.
    // Only the loopback address is bound, and port 0 lets the system choose a free one.
    close();
    return m_server.listen(QHostAddress::LocalHost, port);
}

void HttpServer::close()
{
    m_server.close();
    // Cleared so that a later listen() serves connections again after refuseConnections().
    m_refusing = false;
    // Deleted at once, so each open stream or deferred reply is told before this returns. It must
    // not be called from inside a handler, whose connection is still running processBuffer().
    for (HttpConnection *c : findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly))
        delete c;
}

void HttpServer::refuseConnections()
{
    if (!m_server.isListening())
        return;
    // The port stays bound and listening, unlike after close(): clients can still connect, but
    // onNewConnection() drops them at once.
    m_refusing = true;
    for (HttpConnection *c : findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly))
        delete c;
}

void HttpServer::onNewConnection()
{
    // One signal may stand for several waiting sockets, so the queue is emptied each time.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_refusing) {
            socket->abort();
            delete socket;
            continue;
        }
        // Counts only connections that are served, not those dropped while refusing.
        ++m_accepted;
        // Replies go out in one write; waiting to coalesce them only adds latency.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        new HttpConnection(this, socket);
    }
}

} // namespace kelvra::backend

#include "moc_http_server.cpp"
