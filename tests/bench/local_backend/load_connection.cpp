/*
 * Sends one HTTP request at a time over a TCP socket and hands the reply, or the reason none came,
 * to the request's callback. send() queues the bytes and opens a socket when there is none;
 * onReadyRead() feeds what arrives to the reply reader, and onClosed() deals with a connection
 * that ends. Both finish a request through complete(). m_done is set just while a request is out,
 * and that is how the handlers tell a reply from a stray event.
 */
#include "load_connection.h"

#include "platform/backend_client/http_reply_reader.h"

namespace kelvra::bench {

using backend_client::HttpReplyReader;

LoadConnection::LoadConnection(QUrl base, QByteArray key) : m_base(std::move(base)), m_key(std::move(key))
{
    m_hostHeader = m_base.host().toLatin1() + ':' + QByteArray::number(m_base.port(80));
}

LoadConnection::~LoadConnection() = default;

void LoadConnection::dropSocket()
{
    if (!m_socket)
        return;
    // Its signals may be on the way out: it is deleted once they are.
    QTcpSocket *socket = m_socket.release();
    // Cut off before abort(), whose disconnected signal would otherwise reach onClosed() and fail
    // a request whose reply is already read.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void LoadConnection::open()
{
    dropSocket();
    m_socket = std::make_unique<QTcpSocket>();
    // Replies are small and the next request waits for each: no coalescing of writes.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket.get(), &QTcpSocket::readyRead, this, &LoadConnection::onReadyRead);
    connect(m_socket.get(), &QTcpSocket::disconnected, this, [this] { onClosed(QStringLiteral("connection closed")); });
    // A failing connection can raise both this and disconnected. The first one handled drops the
    // socket and cuts off the other, so a request ends once.
    connect(m_socket.get(), &QTcpSocket::errorOccurred, this, [this] { onClosed(m_socket->errorString()); });
    m_socket->connectToHost(m_base.host(), quint16(m_base.port(80)));
    ++m_opened;
}

void LoadConnection::send(const QByteArray &method, const QByteArray &path, const QByteArray &bearer, const QByteArray &body,
                          std::function<void(LoadReply)> done, const QByteArray &prefer)
{
    Q_ASSERT(!m_done);
    m_done = std::move(done);
    m_reader = std::make_unique<HttpReplyReader>(method == "HEAD");
    QByteArray head;
    head.reserve(320 + bearer.size());
    head += method + ' ' + path + " HTTP/1.1\r\nHost: " + m_hostHeader + "\r\napikey: " + m_key + "\r\nAuthorization: Bearer "
          + (bearer.isEmpty() ? m_key : bearer) + "\r\nConnection: keep-alive\r\n";
    if (!prefer.isEmpty())
        head += "Prefer: " + prefer + "\r\n";
    // A POST without a body still states a length of 0; a GET without one sends neither field.
    if (!body.isEmpty() || method != "GET")
        head += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "\r\n";
    // Started before open(), so a request that needs a new connection counts the connecting in its
    // time.
    m_clock.start();
    if (!m_socket)
        open();
    // Written into the socket's buffer; it leaves once the connection is up.
    m_socket->write(head + body);
}

void LoadConnection::onReadyRead()
{
    if (!m_reader || !m_done) {
        dropSocket(); // nothing was asked for: a stray byte ends the connection
        return;
    }
    m_reader->feed(m_socket->readAll());
    if (m_reader->isInvalid()) {
        dropSocket();
        complete({0, {}, m_clock.nsecsElapsed(), QStringLiteral("unreadable reply")});
        return;
    }
    if (!m_reader->isDone())
        return;
    LoadReply reply{m_reader->status(), m_reader->takeBody(), m_clock.nsecsElapsed(), {}};
    if (!m_reader->keepsConnection())
        dropSocket();
    complete(std::move(reply));
}

void LoadConnection::onClosed(const QString &why)
{
    dropSocket();
    if (!m_done)
        return;
    // With the head in, the close itself may be the end of the body, as for a reply that gives no
    // length. The reader decides; if it is still not done, the request fails with status 0.
    if (m_reader && m_reader->state() != HttpReplyReader::State::Head) {
        m_reader->closed();
        if (m_reader->isDone()) {
            complete({m_reader->status(), m_reader->takeBody(), m_clock.nsecsElapsed(), {}});
            return;
        }
    }
    complete({0, {}, m_clock.nsecsElapsed(), why});
}

void LoadConnection::complete(LoadReply reply)
{
    m_reader.reset();
    // The callback may send the next request on this connection at once.
    auto done = std::move(m_done);
    // A moved-from std::function has no specified state, and the handlers test m_done.
    m_done = nullptr;
    done(std::move(reply));
}

} // namespace kelvra::bench
