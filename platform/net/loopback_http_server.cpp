/*
 * Runs a one-request-per-connection HTTP exchange on top of QTcpServer. A new socket is tracked in
 * m_sockets, its bytes gather in a dynamic property until the blank line that ends the head, and
 * then the request line alone is parsed and passed to the handler. Headers and body of the request
 * are not handed on. Whatever the outcome, answer() writes one response, marks the socket as
 * answered and starts closing it; that mark steers both later reads and closeNow().
 */
#include "platform/net/loopback_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace kelvra::net {

namespace {
constexpr char kHeadEnd[] = "\r\n\r\n";
constexpr char kSocketBuffer[] = "kelvraLoopbackBuffer";
constexpr char kAnswered[] = "kelvraAnswered";
} // namespace

QByteArray reasonPhrase(int status)
{
    // A status not listed still gets a well-formed status line: 302 goes out as "302 Status".
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    // An accept failure (too many open files) leaves the server listening; nothing to do.
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    closeNow();
}

LoopbackHttpServer::Listen LoopbackHttpServer::listen(const QHostAddress &address, quint16 port)
{
    m_error.clear();
    if (!address.isLoopback()) {
        m_error = QStringLiteral("only loopback addresses may be bound");
        return Listen::failed;
    }
    if (m_server->listen(address, port))
        return Listen::listening;
    m_error = m_server->errorString();
    return m_server->serverError() == QAbstractSocket::AddressInUseError ? Listen::addressInUse : Listen::failed;
}

bool LoopbackHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

void LoopbackHttpServer::closeNow()
{
    m_server->close();
    // The list is emptied before the loop, and each socket's signals to this object are cut before
    // abort(), so the disconnected handler cannot change the list or schedule a second deletion in
    // the middle of the closing.
    const auto sockets = std::exchange(m_sockets, {});
    for (const QPointer<QTcpSocket> &socket : sockets) {
        if (socket) {
            socket->disconnect(this);
            // An answer already given still reaches the browser; the rest is dropped.
            if (socket->property(kAnswered).toBool())
                socket->flush();
            socket->abort();
            socket->deleteLater();
        }
    }
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_sockets.removeAll(socket);
            socket->deleteLater();
        });
        // Socket errors (a browser that gives up) end only that connection.
        connect(socket, &QTcpSocket::errorOccurred, socket, &QTcpSocket::abort);
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket *socket)
{
    if (socket->property(kAnswered).toBool()) {
        socket->readAll(); // anything after the one request is not read
        return;
    }
    // A head may arrive in several reads, so the earlier bytes are put in front and the search
    // runs over the whole; this also finds an end mark split between two reads.
    QByteArray buffer = socket->property(kSocketBuffer).toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf(kHeadEnd);
    if (end < 0) {
        if (buffer.size() > kMaxHeadBytes)
            answer(socket, {431, {}, {}});
        else
            socket->setProperty(kSocketBuffer, buffer);
        return;
    }
    // The limit is checked again here because one read can bring an oversized head together with
    // its end. A head of exactly 16384 bytes passes.
    if (end > kMaxHeadBytes) {
        answer(socket, {431, {}, {}});
        return;
    }
    const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    // "GET /cb HTTP/1.1" splits into three parts; a doubled space yields a fourth, empty one and
    // is refused, as is a target that does not begin with a slash.
    if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/1.") || !parts.at(1).startsWith('/')) {
        answer(socket, {400, {}, {}});
        return;
    }
    LoopbackRequest request;
    request.method = parts.at(0);
    request.target = parts.at(1);
    request.url = QUrl(QStringLiteral("http://localhost:%1").arg(port()) + QString::fromLatin1(request.target),
                       QUrl::StrictMode);
    if (!request.url.isValid()) {
        answer(socket, {400, {}, {}});
        return;
    }
    answer(socket, m_handler ? m_handler(request) : LoopbackResponse{});
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const LoopbackResponse &response)
{
    // Set before writing, so that bytes arriving while the socket closes are discarded, not parsed
    // as another request.
    socket->setProperty(kAnswered, true);
    socket->setProperty(kSocketBuffer, QVariant());
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "content-length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    socket->disconnectFromHost(); // after the bytes written have gone
}

} // namespace kelvra::net

#include "moc_loopback_http_server.cpp"
